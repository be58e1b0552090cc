# Sourced by the scripts that start a JACK server of their own.
#
# JACK2 keeps the servers of a machine in a shared registry (/dev/shm/jack-shm-registry) with
# room for eight. A server that is killed outright (SIGKILL, a session that ends) never takes its
# name out, and JACK only reclaims a dead entry when a server of the same name starts again: after
# eight such names every new server fails with "Too many servers already active".
#
# jack_reclaim_dead_servers [registry] frees the entries whose server process is gone, and leaves
# the live ones (other checkouts' servers) alone. The registry header is: magic "KCAJ", protocol, type,
# size, header length, entry length (all 32-bit, little-endian on this machine), then the server
# table, one entry of a 32-bit process id and a name per server, up to the header length.
jack_reclaim_dead_servers() {
  local registry=${1:-/dev/shm/jack-shm-registry}
  [ -f "$registry" ] && [ -w "$registry" ] || return 0
  [ "$(head -c 4 "$registry")" = KCAJ ] || return 0
  local header_length
  header_length=$(od -An -t u4 -j 16 -N 4 "$registry" | tr -d ' ')
  local first=24 entry=264
  [ -n "$header_length" ] && [ "$header_length" -gt "$first" ] || return 0
  local count=$(((header_length - first) / entry))
  [ "$count" -ge 1 ] && [ "$count" -le 64 ] || return 0
  local i offset pid comm
  for ((i = 0; i < count; i++)); do
    offset=$((first + i * entry))
    pid=$(od -An -t d4 -j "$offset" -N 4 "$registry" | tr -d ' ')
    [ -n "$pid" ] && [ "$pid" -gt 0 ] || continue
    comm=$(cat "/proc/$pid/comm" 2>/dev/null || true)
    case "$comm" in jackd | jackdmp) continue ;; esac
    dd if=/dev/zero of="$registry" bs=1 seek="$offset" count="$entry" conv=notrunc status=none
  done
}
