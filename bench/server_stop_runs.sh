#!/usr/bin/env bash
# Runs the editor again and again through a JACK server that stops under it, as a musician meets
# it: on line with the simulated instrument (rir5-sim), the server stopped, its notice answered
# (Return), then Ctrl+W (the write window's request, which cannot leave: its notice), Return (the
# notice answered: the write window opens), Escape, Ctrl+T (the current program, which cannot
# leave either; its notice answered) and the quit (Ctrl+Q, its question answered Yes), each a
# moment after the one before, the keys typed on a real X server (an Xvfb of the script's own) by
# xdotool. Counts the runs whose editor ended by a signal (a crash), did not end, or ended with
# another code than 0, and keeps each such run's output, the server's and the instrument's, and
# its stack (gdb over its core file, or over the editor that did not end) in the kept folder.
#   bench/server_stop_runs.sh [build folder] [runs] [kept folder]
# Goal: 0 crashes in 50 runs; each run takes some 12 s. Each run has a JACK server of its own, in a
# /dev/shm of the script's own (a mount namespace, as root), so that no other JACK server on the
# machine is touched; a user that is not root runs it inside a namespace of that kind
# (unshare -rm) or alone on the machine. Set in the environment:
#   SAME_HOME=1       one home for every run (the ports the last run saved are opened by name),
#                     else a home of each run's own (a first start: the search finds the instrument)
#   STOP_SIGNAL=KILL  a server that dies (TERM by default: its own orderly stop)
#   LOAD_CORES=2-3    every process of a run pinned to those cores, with two busy loops on them
#   ONLINE_WAIT=600   how long the editor may take to go on line, in tenths of a second (200 by
#                     default; more for a sanitizer's build)
#   KEEP_CORE=1       the core file of a crash kept too
set -uo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
BUILD=${1:-build}
RUNS=${2:-50}
KEPT=${3:-$BUILD/server-stop-runs}
if [ -z "${SERVER_STOP_INNS:-}" ] && [ "$(id -u)" = 0 ] && command -v unshare >/dev/null; then
  exec env SERVER_STOP_INNS=1 unshare -m --propagation private \
    bash -c 'mount -t tmpfs -o size=1g tmpfs /dev/shm && exec "$0" "$@"' "$self" "$@"
fi
EDITOR=$(realpath -m "$BUILD/bin/rir5-editor")
SIM=$(realpath -m "$BUILD/bin/rir5-sim")
for p in "$EDITOR" "$SIM"; do
  [ -x "$p" ] || { echo "build $p first (cmake --build $BUILD --target $(basename "$p"))" >&2; exit 2; }
done
for t in Xvfb xdotool jackd jack_lsp; do
  command -v "$t" >/dev/null || { echo "$t is missing (apt-get install xvfb xdotool jackd2)" >&2; exit 2; }
done
mkdir -p "$KEPT"
KEPT=$(cd "$KEPT" && pwd)
work=$(mktemp -d)
xvfb_pid=""
jack_pid=""
sim_pid=""
editor_pid=""
stop_pid() { [ -n "$1" ] && { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }; }
cleanup() {
  stop_pid "$editor_pid"; stop_pid "$sim_pid"; stop_pid "$jack_pid"; stop_pid "$xvfb_pid"
  for b in "${busy[@]}"; do stop_pid "$b"; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=:$(head -n1 "$work/display")
export JACK_DEFAULT_SERVER=rir5-stop-runs JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
export QT_QPA_PLATFORM=xcb
ulimit -c unlimited

# Waits up to $2 tenths of a second for the command $1 to succeed.
wait_for() { local i; for ((i = 0; i < $2; i++)); do eval "$1" && return 0; sleep 0.1; done; return 1; }
# Types the keys $@ (XTEST, as a keyboard does) into the editor's window that has the focus; with
# no window manager, the focus goes back to the root window when a box closes: the editor's
# topmost window then takes it first.
keys() {
  local ws f
  ws=$(xdotool search --onlyvisible --pid "$editor_pid" 2>/dev/null)
  [ -n "$ws" ] || return 0
  f=$(xdotool getwindowfocus 2>/dev/null)
  grep -qx "$f" <<<"$ws" || xdotool windowfocus "$(tail -n1 <<<"$ws")" 2>/dev/null
  xdotool key --clearmodifiers "$@" 2>/dev/null
}

pin=()
busy=()
if [ -n "${LOAD_CORES:-}" ]; then
  pin=(taskset -c "$LOAD_CORES")
  for _ in 1 2; do
    taskset -c "$LOAD_CORES" sh -c 'while :; do :; done' &
    busy+=($!)
  done
fi

crashes=0
hangs=0
failures=0
offline=0
for run in $(seq 1 "$RUNS"); do
  dir=$work/run$run
  mkdir -p "$dir/runtime"
  chmod 700 "$dir/runtime"
  home=$dir/home
  [ -n "${SAME_HOME:-}" ] && home=$work/home
  mkdir -p "$home/config"
  "${pin[@]}" jackd -n "$JACK_DEFAULT_SERVER" -S -r -d dummy -r 48000 -p 256 >"$dir/jackd.log" 2>&1 &
  jack_pid=$!
  wait_for "jack_lsp >/dev/null 2>&1" 100 || { echo "run $run: the JACK server did not start" >&2; exit 2; }
  "${pin[@]}" "$SIM" --log >"$dir/sim.log" 2>&1 &
  sim_pid=$!
  wait_for "grep -qs ports '$dir/sim.log'" 100 || { echo "run $run: rir5-sim did not start" >&2; exit 2; }
  (
    cd "$dir" || exit
    exec "${pin[@]}" env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$dir/runtime" \
      "$EDITOR" >"$dir/editor.log" 2>&1
  ) &
  editor_pid=$!
  # On line: the instrument was asked for its edit buffer (F0 10 5A 06 F7), and a moment more.
  if ! wait_for "grep -qs 'rx .* f0105a06f7' '$dir/sim.log'" "${ONLINE_WAIT:-200}"; then
    offline=$((offline + 1))
  fi
  sleep 1.5
  # The server stopped under the editor (the instrument's client goes with it).
  kill -"${STOP_SIGNAL:-TERM}" "$jack_pid" 2>/dev/null
  wait "$jack_pid" 2>/dev/null
  jack_pid=""
  sleep 1.5
  # The notice of the loss answered, then the musician's keys.
  keys Return
  sleep 0.5
  keys ctrl+w
  sleep 1
  keys Return
  sleep 1
  keys Escape
  sleep 0.5
  keys ctrl+t
  sleep 1
  keys Return
  sleep 0.5
  keys ctrl+q
  sleep 1
  keys Return
  ended=yes
  wait_for "! kill -0 $editor_pid 2>/dev/null" 150 || ended=no
  if [ "$ended" = no ]; then
    # Where it stands; then asked to end as a logout does (a key lost on a loaded machine leaves
    # a window open): one that does not end then is stuck.
    gdb -p "$editor_pid" -batch -ex "thread apply all bt" >"$dir/hang-stack.log" 2>&1
    kill -TERM "$editor_pid" 2>/dev/null
    if wait_for "! kill -0 $editor_pid 2>/dev/null" 150; then
      ended=signal
    else
      kill -KILL "$editor_pid" 2>/dev/null
    fi
  fi
  wait "$editor_pid" 2>/dev/null
  status=$?
  editor_pid=""
  stop_pid "$sim_pid"
  sim_pid=""
  verdict=ok
  [ "$ended" = signal ] && [ "$status" -eq 0 ] && verdict="ok (the quit's keys missed: ended by SIGTERM)"
  if [ "$ended" = no ]; then
    verdict="did not end"
    hangs=$((hangs + 1))
  elif [ "$status" -gt 128 ]; then
    verdict="crashed (signal $((status - 128)))"
    crashes=$((crashes + 1))
  elif [ "$status" -ne 0 ]; then
    verdict="failed"
    failures=$((failures + 1))
  fi
  printf 'run %3d: exit %3d, %s\n' "$run" "$status" "$verdict"
  if [ "${verdict:0:2}" != ok ]; then
    keep=$KEPT/run$run
    mkdir -p "$keep"
    cp "$dir"/*.log "$dir"/asan.* "$keep/" 2>/dev/null
    core=$(ls "$dir"/core* 2>/dev/null | head -n1)
    [ -n "$core" ] && gdb -batch -ex "thread apply all bt" "$EDITOR" "$core" >"$keep/stack.txt" 2>&1
    [ -n "$core" ] && [ -n "${KEEP_CORE:-}" ] && mv "$core" "$keep/"
  fi
  rm -rf "$dir"
done
echo "runs: $RUNS, crashed: $crashes, did not end: $hangs, ended with another code: $failures, not on line before the stop: $offline"
[ "$crashes" -eq 0 ] && [ "$hangs" -eq 0 ] && [ "$failures" -eq 0 ]
