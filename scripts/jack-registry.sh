# Sourced by the scripts that start a JACK server of their own. Only reads JACK's registry.
#
# JACK2 keeps the servers of a machine in a shared registry (/dev/shm/jack-shm-registry) with
# room for eight, which JACK alone writes, under its own lock. A server killed outright leaves its
# entry behind until a server of the same name starts again (JACK then takes the entry back
# itself): the scripts give their server one fixed name per user for that reason.
#
# The registry header is: magic "KCAJ", protocol, type, size, header length, entry length (all
# 32-bit, little-endian on this machine), then the server table, one entry of a 32-bit process id
# and a name per server, up to the header length.

# The server table's first entry and the size of an entry, in bytes.
JACK_REGISTRY_TABLE=24
JACK_REGISTRY_ENTRY=264

# jack_registry_entries registry: the number of server entries in the registry; false for a file
# that is not a registry, or none.
jack_registry_entries() {
  local registry=$1 header_length count
  [ -f "$registry" ] && [ -r "$registry" ] || return 1
  [ "$(head -c 4 "$registry")" = KCAJ ] || return 1
  header_length=$(od -An -t u4 -j 16 -N 4 "$registry" | tr -d ' ')
  [ -n "$header_length" ] && [ "$header_length" -gt "$JACK_REGISTRY_TABLE" ] || return 1
  count=$(((header_length - JACK_REGISTRY_TABLE) / JACK_REGISTRY_ENTRY))
  [ "$count" -ge 1 ] && [ "$count" -le 64 ] || return 1
  echo "$count"
}

# jack_registry_full [registry]: true when every entry of the registry is taken (a new server
# name is then refused with "Too many servers already active").
jack_registry_full() {
  local registry=${1:-/dev/shm/jack-shm-registry} count i pid
  count=$(jack_registry_entries "$registry") || return 1
  for ((i = 0; i < count; i++)); do
    pid=$(od -An -t d4 -j $((JACK_REGISTRY_TABLE + i * JACK_REGISTRY_ENTRY)) -N 4 "$registry" | tr -d ' ')
    [ -n "$pid" ] && [ "$pid" -gt 0 ] || return 1
  done
  return 0
}

# jack_registry_pid name [registry]: the process id the registry gives for this user's server
# `name` (its entry reads "jack-<user id>:<name>:"); nothing, and false, when the registry is not
# there, is not one, or has no such entry.
jack_registry_pid() {
  local name=$1 registry=${2:-/dev/shm/jack-shm-registry} count wanted i pid entry_name
  count=$(jack_registry_entries "$registry") || return 1
  wanted="jack-$(id -u):$name:"
  for ((i = 0; i < count; i++)); do
    # The name's 260 bytes are read exactly (no reader that stops early, whose writer would say
    # "Broken pipe" where the caller ignores SIGPIPE); the name ends at its first NUL.
    entry_name=$(dd if="$registry" iflag=skip_bytes,count_bytes skip=$((JACK_REGISTRY_TABLE + i * JACK_REGISTRY_ENTRY + 4)) \
      count=260 status=none | tr '\0' '\n') || true
    entry_name=${entry_name%%$'\n'*}
    [ "$entry_name" = "$wanted" ] || continue
    pid=$(od -An -t d4 -j $((JACK_REGISTRY_TABLE + i * JACK_REGISTRY_ENTRY)) -N 4 "$registry" | tr -d ' ')
    [ -n "$pid" ] && [ "$pid" -gt 0 ] || return 1
    echo "$pid"
    return 0
  done
  return 1
}

# The one line that says so, and what the user can do.
jack_registry_full_advice() {
  echo "JACK's list of servers on this machine is full (eight names, some of them left by servers that were killed): stop a JACK server you no longer need, or log out and in again, then start again."
}
