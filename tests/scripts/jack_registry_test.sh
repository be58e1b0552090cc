#!/usr/bin/env bash
# The JACK registry clean-up: entries of servers whose process is gone are freed, a live server's
# entry and the header stay byte for byte, and a file that is not a registry is never touched.
set -uo pipefail
. "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A registry of eight entries: header (magic, protocol, type, size, header length, entry length).
registry=$work/registry
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
entry() { # pid name
  { le32 "$1"; printf '%s' "$2"; head -c $((260 - ${#2})) /dev/zero; }
}
# A process id no process has: one past the kernel's highest.
dead=$(($(cat /proc/sys/kernel/pid_max) + 1))
# A live process that is not a JACK server (its id reused) counts as gone; a live jackd is kept.
sleep 30 &
not_jack=$!
mkdir -p "$work/bin"
cp "$(command -v sleep)" "$work/bin/jackd"
"$work/bin/jackd" 30 &
live=$!
{
  printf 'KCAJ'; le32 0; le32 1; le32 70744; le32 $((24 + 8 * 264)); le32 268
  entry "$dead" 'jack-0:gone:'
  entry "$live" 'jack-0:live:'
  entry "$not_jack" 'jack-0:reused:'
  for _ in 1 2 3 4 5; do head -c 264 /dev/zero; done
  printf 'SEGMENTS'
} >"$registry"
before=$(xxd "$registry")
jack_reclaim_dead_servers "$registry"
pid_at() { od -An -t d4 -j $((24 + $1 * 264)) -N 4 "$registry" | tr -d ' '; }
[ "$(pid_at 0)" = 0 ] || fail "a dead server's entry is kept (pid $(pid_at 0))"
[ "$(pid_at 1)" = "$live" ] || fail "the live server's entry was freed"
[ "$(pid_at 2)" = 0 ] || fail "an entry whose id now belongs to another program is kept"
cmp -s <(head -c 24 "$registry") <(printf '%s\n' "$before" | xxd -r | head -c 24) || fail "the header changed"
[ "$(tail -c 8 "$registry")" = SEGMENTS ] || fail "what follows the server table changed"
[ "$(wc -c <"$registry")" = $((24 + 8 * 264 + 8)) ] || fail "the registry changed size"
kill "$not_jack" "$live" 2>/dev/null

# Not a registry: left alone.
printf 'not a JACK registry, only text' >"$work/other"
jack_reclaim_dead_servers "$work/other"
[ "$(cat "$work/other")" = 'not a JACK registry, only text' ] || fail "a foreign file was changed"
jack_reclaim_dead_servers "$work/missing" || fail "a missing registry is an error"

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
