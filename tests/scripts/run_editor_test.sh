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
# A JACK server: answers while it runs, records how it was started (JACKD_PID_FILE: where its
# process id goes), and, as JACK does, ends at once when a server of its name answers already.
# SERVER_FAILS makes it die at once. LOSES_RACE: another server of the name (recorded in
# foreign.pid, entered in JACK's registry with its process id) comes up while this one starts,
# which then ends at once, or ("linger") only a second later, or ("late") ends before the other
# answers, half a second later.
cat >"$work/bin/jackd" <<'STUB'
#!/usr/bin/env bash
[ -n "${SERVER_FAILS:-}" ] && exit 1
# JACK's list of servers full: what jackd says then, and it ends.
[ -n "${TOO_MANY:-}" ] && { echo "Too many servers already active" >&2; exit 255; }
name=$2
if [ "${LOSES_RACE:-}" = late ]; then
  JACKD_PID_FILE=$WORK/foreign.pid REGISTERS=1 LOSES_RACE= UP_AFTER=0.5 "$0" "$@" >/dev/null 2>&1 &
  echo "server already active" >&2
  exit 1
fi
if [ -n "${LOSES_RACE:-}" ]; then
  JACKD_PID_FILE=$WORK/foreign.pid REGISTERS=1 LOSES_RACE= "$0" "$@" >/dev/null 2>&1 &
  while [ ! -e "$WORK/up-$name" ]; do sleep 0.01; done
  [ "$LOSES_RACE" = linger ] && sleep 1
  echo "server already active" >&2
  exit 1
fi
[ -e "$WORK/up-$name" ] && { echo "server already active" >&2; exit 1; }
echo "$$" >"${JACKD_PID_FILE:-$WORK/jackd.pid}"
echo "$*" >"$WORK/jackd.args"
if [ -n "${REGISTERS:-}" ]; then
  le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
  entry="jack-$(id -u):$name:"
  { printf 'KCAJ'; le32 0; le32 1; le32 70744; le32 $((24 + 264)); le32 268
    le32 $$; printf '%s' "$entry"; head -c $((260 - ${#entry})) /dev/zero; } >"$WORK/registry"
fi
trap 'rm -f "$WORK/up-$name"; exit 0' TERM
[ -z "${UP_AFTER:-}" ] || sleep "$UP_AFTER"
touch "$WORK/up-$name"
while :; do sleep 0.05; done
STUB
# jack_lsp answers when a server of the asked name is up (JACK_UP: a server of the machine's own);
# each call is counted in lsp-calls.
cat >"$work/bin/jack_lsp" <<'STUB'
#!/usr/bin/env bash
echo >>"$WORK/lsp-calls"
[ "${JACK_NO_START_SERVER:-}" = 1 ] || { echo "jack_lsp may start a server" >>"$WORK/errors"; exit 1; }
[ -n "${JACK_UP:-}" ] && exit 0
[ -e "$WORK/up-${JACK_DEFAULT_SERVER:-default}" ]
STUB
# The editor: records its arguments, its server and whether that server answered while it ran.
# With EDITOR_SAVES it runs until a signal, then saves for a while as the editor does, noting the
# signal and whether its server still answered when it was done.
cat >"$work/build/bin/rir5-editor" <<'STUB'
#!/usr/bin/env bash
server_up() { [ -n "${JACK_DEFAULT_SERVER:-}" ] && [ -e "$WORK/up-$JACK_DEFAULT_SERVER" ]; }
{
  echo "args: $*"
  echo "server: ${JACK_DEFAULT_SERVER:-}"
  echo "advice: ${RIR5_JACK_ADVICE:-}"
  if server_up; then echo "server up"; fi
} >"$WORK/editor"
if [ -n "${EDITOR_SAVES:-}" ]; then
  echo "$$" >"$WORK/editor.pid"
  saved() {
    echo "got $1" >>"$WORK/editor"
    sleep 0.5
    if server_up; then echo "server up after saving" >>"$WORK/editor"; fi
    echo saved >>"$WORK/editor"
    exit 0
  }
  for s in TERM INT HUP; do trap "saved $s" "$s"; done
  touch "$WORK/editor-running"
  while :; do sleep 0.05; done
fi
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

# Runs the start script's MIDI part on the stand-ins; $1 is the sequencer device. NAME is the
# RIR5_JACK_NAME the user gives (none when empty).
clean() { rm -f "$work/lsp-calls" "$work/editor" "$work/jackd.pid" "$work/jackd.args" "$work/errors" "$work/editor-running" "$work/editor.pid"; }
script() {
  # Ctrl+C reaches the script as it reaches one started from a terminal (a shell ignores it in
  # what it runs in the background).
  WORK=$work PATH="$work/bin:$PATH" RIR5_SEQ_DEVICE=$1 JACK_START_WAIT=50 RIR5_JACK_REGISTRY=$work/registry NAME=${NAME:-} \
    RIR5_JACK_LOG=$work/jackd-editor.log \
    env --default-signal=INT bash -c "set -euo pipefail; unset JACK_DEFAULT_SERVER RIR5_JACK_NAME; [ -z \"\$NAME\" ] || export RIR5_JACK_NAME=\$NAME
             . '$root/scripts/midiservice.sh'; run_editor '$work/build/bin/rir5-editor' --first 'two words'" >"$work/out" 2>&1
}
run() {
  # (The subshell keeps the shell's note of a script ended by a signal out of the test's output.)
  clean
  (script "$1"; status=$?; exit "$status") 2>/dev/null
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

# The script told to end while the editor runs (a kill, Ctrl+C, a closed terminal): the editor
# gets the signal and the script waits while it saves; only then is the server stopped, and the
# script ends after both. The same with the machine's own service (no server of the script's).
for machine in "private server:$work/missing:yes" "machine's own service:$work/seq:"; do
  IFS=: read -r what device private <<<"$machine"
  for signal in TERM INT HUP; do
    clean
    (EDITOR_SAVES=1 script "$device") 2>/dev/null &
    runner=$!
    for ((i = 0; i < 600; i++)); do [ -e "$work/editor-running" ] && break; sleep 0.05; done
    if [ ! -e "$work/editor-running" ]; then
      fail "$what, $signal: the editor did not start"
      pkill -P "$runner"; kill "$runner"; wait "$runner"; continue
    fi
    # The script's shell is the runner's one child.
    kill -"$signal" "$(pgrep -P "$runner" | head -1)"
    # Bounded: a script that never ends fails the test instead of hanging it.
    for ((i = 0; i < 600; i++)); do kill -0 "$runner" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$runner" 2>/dev/null; then
      fail "$what, $signal: the script did not end"
      kill -9 "$(cat "$work/editor.pid")" 2>/dev/null
    fi
    wait "$runner"
    editor_saw "got $signal" || fail "$what, $signal: the editor was not told: $(cat "$work/editor")"
    editor_saw saved || fail "$what, $signal: the script did not wait for the editor to save"
    if kill -0 "$(cat "$work/editor.pid")" 2>/dev/null; then
      fail "$what, $signal: the editor outlived the script"
      # Not left running after the test.
      kill -9 "$(cat "$work/editor.pid")" 2>/dev/null
    fi
    if [ -n "$private" ]; then
      editor_saw "server up after saving" || fail "$what, $signal: the server was stopped before the editor ended"
      server_gone || fail "$what, $signal: the server outlived the script"
    fi
  done
done

# One server name per user, the same on every run (the editor's saved ports are found again);
# RIR5_JACK_NAME names another.
run "$work/missing"
first=$(sed -n 's/^server: //p' "$work/editor")
run "$work/missing"
[ "$(sed -n 's/^server: //p' "$work/editor")" = "$first" ] || fail "two runs named two servers"
NAME=rir5-mine run "$work/missing"
editor_saw "server: rir5-mine" || fail "RIR5_JACK_NAME was not taken: $(cat "$work/editor")"

# A server of the private name that this run did not start (another run's, already there or
# coming up while this one's starts): the editor uses it, the script says so in one line and
# leaves it running; the run's own jackd, when it started one, is gone.
for race in "" now linger late; do
  what="a server already there"
  [ -z "$race" ] || what="another server coming up ($race)"
  rm -f "$work/foreign.pid" "$work/registry"
  if [ -z "$race" ]; then
    JACKD_PID_FILE=$work/foreign.pid WORK=$work "$work/bin/jackd" -n rir5-shared -d dummy >/dev/null 2>&1 &
    for ((i = 0; i < 200; i++)); do [ -e "$work/up-rir5-shared" ] && break; sleep 0.05; done
  fi
  LOSES_RACE=$race NAME=rir5-shared run "$work/missing" || fail "$what: the run failed: $(cat "$work/out")"
  editor_saw "server: rir5-shared" || fail "$what: the editor was not pointed at the server: $(cat "$work/editor")"
  editor_saw "server up" || fail "$what: the server did not answer while the editor ran"
  [ "$(wc -l <"$work/out")" -eq 1 ] && grep -q "\"rir5-shared\" already runs, not started here: it is used as it is and left running" "$work/out" \
    || fail "$what: not one line saying the server is another's: $(cat "$work/out")"
  foreign=$(cat "$work/foreign.pid" 2>/dev/null)
  [ -n "$foreign" ] && kill -0 "$foreign" 2>/dev/null && [ -e "$work/up-rir5-shared" ] \
    || fail "$what: the other's server was stopped by this run"
  server_gone || fail "$what: the run's own jackd outlived the run"
  [ -n "$foreign" ] && kill -TERM "$foreign" 2>/dev/null
  for ((i = 0; i < 200; i++)); do [ -e "$work/up-rir5-shared" ] || break; sleep 0.05; done
done
rm -f "$work/registry"

# The stop signals only the process the start started while it still is that one: a process
# given its id after it ended (here: JACK_PID pointed at another process, as when the system
# gives the id again) is left alone.
clean
(
  WORK=$work PATH="$work/bin:$PATH" JACK_START_WAIT=50 RIR5_JACK_REGISTRY=$work/registry
  export WORK PATH
  . "$root/scripts/midiservice.sh"
  start_dummy_jack rir5-reused "$work/reused.log" || { echo "FAIL: the stand-in server did not start"; exit 1; }
  kill -KILL "$JACK_PID"
  wait "$JACK_PID" 2>/dev/null
  rm -f "$work/up-rir5-reused"
  sleep 30 &
  other=$!
  JACK_PID=$other
  stop_dummy_jack
  if kill -0 "$other" 2>/dev/null; then kill "$other"; else echo "FAIL: the stop signalled a process it did not start"; fi
  [ -z "$JACK_PID" ] || echo "FAIL: the stop kept the id of a server that is gone"
) >"$work/out" 2>&1
grep "FAIL" "$work/out" && failures=$((failures + 1))

# JACK's registry of servers full: the server cannot start, the script says so in one line with
# what to do besides its own line, and leaves the registry as it was.
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
{
  printf 'KCAJ'; le32 0; le32 1; le32 70744; le32 $((24 + 8 * 264)); le32 268
  for i in 1 2 3 4 5 6 7 8; do le32 $((100000 + i)); printf 'jack-0:other:'; head -c 247 /dev/zero; done
} >"$work/registry"
cp "$work/registry" "$work/registry.before"
SERVER_FAILS=1 run "$work/missing"
grep -q "list of servers on this machine is full" "$work/out" || fail "a full registry not said: $(cat "$work/out")"
[ "$(wc -l <"$work/out")" -eq 2 ] || fail "a full registry said in more than one line: $(cat "$work/out")"
cmp -s "$work/registry" "$work/registry.before" || fail "the script wrote JACK's registry"
rm -f "$work/registry" "$work/registry.before"

# jackd says "Too many servers already active" (the registry not readable here): no server of
# the name is coming, so the start gives up at once (the server looked for a few times, not for
# the whole wait), says the advice, and hands it to the editor for its notice.
TOO_MANY=1 run "$work/missing" || fail "a full list of servers failed the run: $(cat "$work/out")"
advice=$(. "$root/scripts/jack-registry.sh"; jack_registry_full_advice)
grep -qxF -- "$advice" "$work/out" || fail "too many servers: the advice not said: $(cat "$work/out")"
editor_saw "advice: $advice" || fail "too many servers: the advice not handed to the editor: $(cat "$work/editor")"
looks=$(wc -l <"$work/lsp-calls")
[ "$looks" -le 5 ] || fail "too many servers: the server was looked for $looks times, as if one were coming"
SERVER_FAILS=1 run "$work/missing"
editor_saw "advice: " || fail "a server that failed otherwise handed advice to the editor: $(cat "$work/editor")"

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
# It says what the build cost, as scripts/test.sh does: the step, then its times.
grep -A1 -x 'set-up and editor build:' "$work/out" | grep -qE '^  [0-9]+ s wall, [0-9]+ s user, [0-9]+ s sys$' \
  || fail "run.sh does not say what its build cost: $(cat "$work/out")"

[ "$failures" -eq 0 ] && echo "editor start tests passed"
exit "$failures"
