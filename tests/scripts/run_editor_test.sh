#!/usr/bin/env bash
# The editor's start script against stand-in tools: it builds only the editor; a machine with an
# ALSA sequencer or a running JACK server is used as it is; on a machine with neither, a private
# JACK server with the dummy driver runs exactly as long as the editor, and is gone afterwards
# whatever way the editor ended.
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/bin" "$work/build/bin"
# A JACK server: answers while it runs, records how it was started; SERVER_FAILS makes it die at once.
cat >"$work/bin/jackd" <<'STUB'
#!/usr/bin/env bash
[ -n "${SERVER_FAILS:-}" ] && exit 1
echo "$$" >"$WORK/jackd.pid"
echo "$*" >"$WORK/jackd.args"
name=$2
touch "$WORK/up-$name"
trap 'rm -f "$WORK/up-$name"; exit 0' TERM
while :; do sleep 0.05; done
STUB
# jack_lsp answers when a server of the asked name is up (JACK_UP: a server of the machine's own).
cat >"$work/bin/jack_lsp" <<'STUB'
#!/usr/bin/env bash
[ "${JACK_NO_START_SERVER:-}" = 1 ] || { echo "jack_lsp may start a server" >>"$WORK/errors"; exit 1; }
[ -n "${JACK_UP:-}" ] && exit 0
[ -e "$WORK/up-${JACK_DEFAULT_SERVER:-default}" ]
STUB
# The editor: records its arguments, its server and whether that server answered while it ran.
cat >"$work/build/bin/rir5-editor" <<'STUB'
#!/usr/bin/env bash
{
  echo "args: $*"
  echo "server: ${JACK_DEFAULT_SERVER:-}"
  if [ -n "${JACK_DEFAULT_SERVER:-}" ] && [ -e "$WORK/up-$JACK_DEFAULT_SERVER" ]; then echo "server up"; fi
} >"$WORK/editor"
# The start script stopped from outside (its terminal closed) while the editor runs.
[ -n "${EDITOR_STOPS_SCRIPT:-}" ] && kill -"$EDITOR_STOPS_SCRIPT" "$PPID"
exit "${EDITOR_EXIT:-0}"
STUB
# Every package installed; cmake records what it is asked to build.
printf '#!/usr/bin/env bash\nprintf "install ok installed"\n' >"$work/bin/dpkg-query"
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$WORK/cmake"
if [ "$1" = -S ]; then mkdir -p "$4" && touch "$4/build.ninja"; fi
STUB
chmod +x "$work/bin/"* "$work/build/bin/rir5-editor"
touch "$work/seq"          # an ALSA sequencer that opens
mkdir "$work/seq-refused"  # one that exists but does not open

# Runs the start script's MIDI part on the stand-ins; $1 is the sequencer device.
run() {
  rm -f "$work/editor" "$work/jackd.pid" "$work/jackd.args" "$work/errors"
  # (The subshell keeps the shell's note of a script ended by a signal out of the test's output.)
  (WORK=$work PATH="$work/bin:$PATH" RIR5_SEQ_DEVICE=$1 JACK_START_WAIT=50 RIR5_JACK_REGISTRY=$work/registry \
    bash -c "set -euo pipefail; unset JACK_DEFAULT_SERVER RIR5_JACK_NAME; . '$root/scripts/midiservice.sh'; \
             run_editor '$work/build/bin/rir5-editor' --first 'two words'" >"$work/out" 2>&1
   status=$?; exit "$status") 2>/dev/null
}
server_gone() {
  [ ! -e "$work/jackd.pid" ] || ! kill -0 "$(cat "$work/jackd.pid")" 2>/dev/null
}
editor_saw() { grep -qxF -- "$1" "$work/editor" 2>/dev/null; }

# A machine's own MIDI service is used as it is: no server started, nothing said.
for machine in "ALSA sequencer:$work/seq:" "running JACK server:$work/missing:1" \
               "refused sequencer and running JACK server:$work/seq-refused:1"; do
  IFS=: read -r what device up <<<"$machine"
  JACK_UP=$up run "$device" || fail "$what: editor run failed: $(cat "$work/out")"
  [ -e "$work/jackd.args" ] && fail "$what: a server was started"
  [ -s "$work/out" ] && fail "$what: said $(cat "$work/out")"
  editor_saw "args: --first two words" || fail "$what: editor not started with its arguments"
  editor_saw "server: " || fail "$what: the editor's server changed"
done

# Neither (no sequencer device, or one that does not open): a private dummy server for the run.
for device in "$work/missing" "$work/seq-refused"; do
  EDITOR_EXIT=3 run "$device"
  status=$?
  [ "$status" -eq 3 ] || fail "$device: the editor's exit status $status was not passed on"
  name=$(sed -n 's/^server: //p' "$work/editor" 2>/dev/null)
  [ -n "$name" ] || fail "$device: the editor was not pointed at a server: $(cat "$work/out")"
  editor_saw "server up" || fail "$device: the server did not answer while the editor ran"
  args=(none none)
  [ -e "$work/jackd.args" ] && read -r -a args <"$work/jackd.args"
  [ "${args[0]} ${args[1]}" = "-n $name" ] || fail "$device: server started as ${args[*]}"
  grep -q -- "-d dummy" "$work/jackd.args" || fail "$device: not the dummy driver: ${args[*]}"
  [ "$(wc -l <"$work/out")" -eq 1 ] && grep -q "private JACK server \"$name\"" "$work/out" \
    || fail "$device: not one line naming the server: $(cat "$work/out")"
  server_gone || fail "$device: the server outlived the editor"
done
[ -e "$work/errors" ] && fail "$(cat "$work/errors")"

# The script stopped by a signal while the editor runs: the server goes with it.
for signal in TERM HUP INT; do
  EDITOR_STOPS_SCRIPT=$signal run "$work/missing"
  editor_saw "server up" || fail "$signal: the server did not answer while the editor ran"
  server_gone || fail "$signal: the server outlived the script"
done

# A server killed outright left its entry in JACK's registry of eight: freed before the private
# server starts (a full registry refuses every new server).
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
dead=$(($(cat /proc/sys/kernel/pid_max) + 1))
{
  printf 'KCAJ'; le32 0; le32 1; le32 70744; le32 $((24 + 8 * 264)); le32 268
  for _ in 1 2 3 4 5 6 7 8; do le32 "$dead"; printf 'jack-0:gone:'; head -c 248 /dev/zero; done
} >"$work/registry"
run "$work/missing"
dead_entries=$(for i in 0 1 2 3 4 5 6 7; do od -An -t d4 -j $((24 + i * 264)) -N 4 "$work/registry"; done | grep -c "$dead")
[ "$dead_entries" -eq 0 ] || fail "$dead_entries dead servers' entries kept in the registry"
rm -f "$work/registry"

# A server that does not come up: said so, and the editor still starts (off line).
SERVER_FAILS=1 run "$work/missing" || fail "a failed server failed the run: $(cat "$work/out")"
grep -q "could not be started" "$work/out" || fail "a failed server not said: $(cat "$work/out")"
editor_saw "server: " || fail "the editor was pointed at a server that is not there"

# The whole start script builds the editor and nothing else, then starts it.
rm -f "$work/cmake"
WORK=$work PATH="$work/bin:$PATH" RIR5_SEQ_DEVICE="$work/seq" BUILD_DIR="$work/build" \
  bash "$root/scripts/run.sh" --first >"$work/out" 2>&1 || fail "run.sh failed: $(cat "$work/out")"
build=$(grep -- '--build' "$work/cmake")
[ "$(grep -o -- '--target [^ ]*' <<<"$build")" = "--target rir5-editor" ] \
  || fail "run.sh does not build the editor alone: $build"
editor_saw "args: --first" || fail "run.sh did not start the editor: $(cat "$work/out")"

[ "$failures" -eq 0 ] && echo "editor start tests passed"
exit "$failures"
