#!/usr/bin/env bash
# The scripts' look at JACK's registry of servers: full when every entry is taken (by a live
# server or by one killed outright), not full with a free entry; a file that is not a registry,
# or none, is never taken for a full one; and the registry is only read, never written.
set -uo pipefail
. "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
entry() { # pid name
  { le32 "$1"; printf '%s' "$2"; head -c $((260 - ${#2})) /dev/zero; }
}
# A registry of eight entries, $1 of them taken (header: magic, protocol, type, size, header
# length, entry length), followed by JACK's segment table.
registry() {
  local taken=$1 i
  printf 'KCAJ'; le32 0; le32 1; le32 70744; le32 $((24 + 8 * 264)); le32 268
  for ((i = 0; i < 8; i++)); do
    if [ "$i" -lt "$taken" ]; then entry $((100000 + i)) "jack-0:server$i:"; else head -c 264 /dev/zero; fi
  done
  printf 'SEGMENTS'
}

# taken entries   full?
cases="8 yes
7 no
0 no"
while read -r taken full; do
  registry "$taken" >"$work/registry"
  cp "$work/registry" "$work/before"
  if jack_registry_full "$work/registry"; then said=yes; else said=no; fi
  [ "$said" = "$full" ] || fail "$taken of 8 taken: full is $said"
  cmp -s "$work/registry" "$work/before" || fail "$taken of 8 taken: the registry was written"
done <<<"$cases"

# Not a registry, or none: not full, and left alone.
printf 'not a JACK registry, only text' >"$work/other"
jack_registry_full "$work/other" && fail "a foreign file taken for a full registry"
[ "$(cat "$work/other")" = 'not a JACK registry, only text' ] || fail "a foreign file was changed"
jack_registry_full "$work/missing" && fail "a missing registry taken for a full one"
[ -e "$work/missing" ] && fail "a missing registry was made"

# The process id of a server by its name: this user's entry of exactly that name; nothing for
# another user's entry, a name not there, a file that is not a registry, or none.
uid=$(id -u)
{
  printf 'KCAJ'; le32 0; le32 1; le32 70744; le32 $((24 + 4 * 264)); le32 268
  entry 100001 "jack-$uid:alpha:"
  entry 100002 "jack-$((uid + 1)):beta:"
  entry 100003 "jack-$uid:alphabet:"
  head -c 264 /dev/zero
  printf 'SEGMENTS'
} >"$work/named"
cp "$work/named" "$work/before"
# name      registry  pid
cases="alpha     named     100001
alphabet  named     100003
beta      named     -
alph      named     -
alpha     other     -
alpha     missing   -"
while read -r name file expected; do
  pid=$(jack_registry_pid "$name" "$work/$file") || pid=-
  [ "$pid" = "$expected" ] || fail "$name in $file: process id $pid, not $expected"
done <<<"$cases"
cmp -s "$work/named" "$work/before" || fail "looking up a name wrote the registry"

# JACK's own registry is some 70 KB (the segment table after the servers'), more than a pipe
# holds: a lookup from a caller that ignores SIGPIPE (as a service manager may start the scripts)
# finds the server and says nothing else.
{ cat "$work/named"; head -c 70000 /dev/zero; } >"$work/large"
pid=$( (trap '' PIPE; jack_registry_pid alpha "$work/large") 2>"$work/said") || pid=-
[ "$pid" = 100001 ] || fail "alpha in a registry of 70 KB, SIGPIPE ignored: process id $pid, not 100001"
[ -s "$work/said" ] && fail "a lookup with SIGPIPE ignored said: $(cat "$work/said")"

# The advice is one line.
[ "$(jack_registry_full_advice | wc -l)" -eq 1 ] || fail "the advice is not one line"

# No script writes JACK's registry (no dd, no redirection into it).
scripts=$(dirname "$1")
grep -nE 'dd .*of=|>+ *"?\$?\{?(RIR5_JACK_REGISTRY|registry)' "$scripts"/*.sh && fail "a script writes the registry"

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
