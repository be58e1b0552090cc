#!/usr/bin/env bash
# The whole editor (build/bin/rir5-editor) speaking, measured from outside; not part of the tests.
# Everything it starts is its own and ends with it: an X server (Xvfb, the first free display),
# a PulseAudio server whose one output is a null sink (its socket, state and log in the run's
# folder), a JACK dummy server and the simulated instrument on it, and the editor with a data
# home of the run's own (never the user's preferences). Speech is switched on (Ctrl+/), the
# global settings' speech view opened (Ctrl+G), and Down and Up typed in turns, each row spoken.
#
#   tools/voicequit/run.sh quits [N]   N runs (60): the editor started, made to speak, ended by
#                                      SIGTERM (its quit, as a logout) while it speaks; each run's
#                                      end told (exit code, an abort or assertion on stderr)
#   tools/voicequit/run.sh losses [N]  N starts (60), each with five losses of the sound server
#                                      while it speaks (ended, started again GONE_S (3) s later),
#                                      each time listened to once the editor speaks on; the quit
#   tools/voicequit/run.sh holds       one run: the GUI thread's answers to the window manager's
#                                      ping every 20 ms while it speaks, the sound server working,
#                                      stuck (SIGSTOP, 10 s), going on, gone, and started again;
#                                      the longest answer per state
#   tools/voicequit/run.sh stuckstart  one run: speech switched on while the sound server is stuck
#                                      (34 s), then going on; the pings' longest answer per state
#
# LOAD=n busy loops (4) pinned with the editor to CORES (6,7); LOAD=0 for none. BUILD_DIR (build)
# holds rir5-editor and rir5-sim; PROBE the probe (BUILD_DIR/bin/rir5-xprobe). JACK_SERVER names
# the JACK server (voicequit-<pid>). SPEECH_KEYS: the keys typed once the window is up (ctrl+slash
# ctrl+g). The run's folder is kept when KEEP=1 (each run's stderr, the first run's window as
# run-1.ppm).
set -uo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=$(cd "${BUILD_DIR:-build}" && pwd) || exit 2
EDITOR=$BUILD_DIR/bin/rir5-editor
SIM=$(find "$BUILD_DIR" -name rir5-sim -type f -perm -u+x | head -1)
PROBE=${PROBE:-$BUILD_DIR/bin/rir5-xprobe}
LOAD=${LOAD:-4}
CORES=${CORES:-6,7}
JACK_SERVER=${JACK_SERVER:-voicequit-$$}
MODE=${1:-quits}
RUNS=${2:-60}
for p in "$EDITOR" "$SIM" "$PROBE"; do
  [ -x "$p" ] || { echo "missing $p: build rir5-editor, rir5-sim and rir5-xprobe first" >&2; exit 2; }
done

WORK=$(mktemp -d /tmp/rir5-voicequit-XXXXXX)
PIDS_LOAD=()
XVFB_PID= PULSE_PID= SIM_PID= EDITOR_PID=
cleanup() {
  set +e
  [ -n "$EDITOR_PID" ] && kill -KILL "$EDITOR_PID" 2>/dev/null
  for p in "${PIDS_LOAD[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "$SIM_PID" ] && kill "$SIM_PID" 2>/dev/null && wait "$SIM_PID" 2>/dev/null
  stop_pulse
  type stop_dummy_jack >/dev/null 2>&1 && stop_dummy_jack
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  if [ "${KEEP:-0}" = 1 ]; then echo "kept: $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

ms() { date +%s%3N; }

# --- the X server -------------------------------------------------------------------------------
start_x() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$WORK/display")"
  [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start" >&2; exit 2; }
}

# --- the sound server: a null sink, everything in the run's folder --------------------------------
PULSE_DIR=$WORK/pulse
start_pulse() {
  mkdir -p "$PULSE_DIR"
  (
    cd "$PULSE_DIR"
    exec env -i HOME="$PULSE_DIR" XDG_RUNTIME_DIR="$PULSE_DIR" XDG_CONFIG_HOME="$PULSE_DIR/config" \
      XDG_STATE_HOME="$PULSE_DIR/state" PULSE_RUNTIME_PATH="$PULSE_DIR/runtime" PULSE_STATE_PATH="$PULSE_DIR/state" \
      PATH="$PATH" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
      -L "module-null-sink sink_name=rir5_null" \
      -L "module-native-protocol-unix auth-anonymous=1 socket=$PULSE_DIR/native"
  ) </dev/null >>"$PULSE_DIR/pulse.log" 2>&1 &
  PULSE_PID=$!
  for _ in $(seq 200); do [ -S "$PULSE_DIR/native" ] && return 0; sleep 0.05; done
  echo "pulseaudio did not open its socket" >&2
  exit 2
}
stop_pulse() {
  [ -n "$PULSE_PID" ] || return 0
  kill -CONT "$PULSE_PID" 2>/dev/null
  kill -TERM "$PULSE_PID" 2>/dev/null
  wait "$PULSE_PID" 2>/dev/null
  PULSE_PID=
  rm -f "$PULSE_DIR/native"
}
export PULSE_SERVER=unix:$PULSE_DIR/native PULSE_COOKIE=$PULSE_DIR/cookie

# True when the null sink played sound (not silence) over the last $1 seconds.
sounding() {
  timeout "$1" parec -d rir5_null.monitor --raw --format=s16le --rate=16000 --channels=1 >"$WORK/heard.raw" 2>/dev/null || true
  [ "$(tr -d '\000' <"$WORK/heard.raw" | wc -c)" -gt 200 ]
}

# --- the MIDI side: a JACK dummy server and the simulated instrument --------------------------------
start_midi() {
  . scripts/midiservice.sh
  start_dummy_jack "$JACK_SERVER" "$WORK/jack.log" || { echo "no JACK server" >&2; exit 2; }
  export JACK_DEFAULT_SERVER=$JACK_SERVER RIR5_JACK_SERVER=$JACK_SERVER JACK_NO_START_SERVER=1
  "$SIM" --module >"$WORK/sim.log" 2>&1 &
  SIM_PID=$!
}

start_load() {
  for ((i = 0; i < LOAD; i++)); do
    taskset -c "$CORES" bash -c 'while :; do :; done' &
    PIDS_LOAD+=($!)
  done
}

# --- the editor -----------------------------------------------------------------------------------
HOME_DIR=$WORK/home
# Starts the editor (pinned beside the load) and waits for its main window; WINDOW is its id.
start_editor() {
  local n=$1
  mkdir -p "$HOME_DIR" "$WORK/xdg-run"
  chmod 700 "$WORK/xdg-run"
  # A crash leaves its core in the run's folder (backtrace() reads it).
  (cd "$WORK" && ulimit -c unlimited && XDG_CONFIG_HOME=$HOME_DIR XDG_RUNTIME_DIR=$WORK/xdg-run QT_QPA_PLATFORM=xcb \
    exec taskset -c "$CORES" "$EDITOR" >"$WORK/editor-$n.out" 2>"$WORK/editor-$n.err") &
  EDITOR_PID=$!
  "$PROBE" window "$EDITOR_PID" 60000 >/dev/null || { echo "run $n: no window" >&2; return 1; }
  # The start settles (the splash gone, its first requests to the instrument) before the keys.
  sleep 2
  WINDOW=$("$PROBE" window "$EDITOR_PID" 10000) || { echo "run $n: no main window" >&2; return 1; }
  # shellcheck disable=SC2086
  "$PROBE" keys "$WINDOW" 150 ${SPEECH_KEYS:-ctrl+slash ctrl+g}
}

# The crash's threads, from its core (kept as core-N, the backtraces in editor-N.bt).
backtrace() {
  local core
  core=$(ls -t "$WORK"/core* 2>/dev/null | grep -v 'core-[0-9]' | head -1)
  [ -n "$core" ] || return 0
  mv "$core" "$WORK/core-$1"
  gdb -q -batch -ex "thread apply all bt 12" "$EDITOR" "$WORK/core-$1" >"$WORK/editor-$1.bt" 2>&1
  echo "run $1: backtraces in $WORK/editor-$1.bt"
}

# Waits (at most 30 s) for the editor's end; RESULT says how it ended.
end_editor() {
  local n=$1 code=0
  for _ in $(seq 300); do kill -0 "$EDITOR_PID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$EDITOR_PID" 2>/dev/null; then
    kill -KILL "$EDITOR_PID"
    RESULT="still running 30 s after SIGTERM (killed)"
  fi
  wait "$EDITOR_PID" || code=$?
  EDITOR_PID=
  if [ -n "${RESULT:-}" ]; then :
  elif [ "$code" -gt 128 ]; then RESULT="ended by signal $((code - 128))"; backtrace "$n"
  elif grep -qiE "assertion|abort|core dumped|terminate called" "$WORK/editor-$n.err"; then RESULT="exit $code, stderr says: $(grep -iE -m1 "assertion|abort|core dumped|terminate called" "$WORK/editor-$n.err")"
  elif [ "$code" -ne 0 ]; then RESULT="exit $code"
  else RESULT=ok
  fi
}

quits() {
  local n crashes=0 spoke=0 talk
  for ((n = 1; n <= RUNS; n++)); do
    RESULT=
    start_editor "$n" || { echo "run $n: not started"; kill -KILL "$EDITOR_PID" 2>/dev/null; wait "$EDITOR_PID" 2>/dev/null; EDITOR_PID=; crashes=$((crashes + 1)); continue; }
    # Speaking for 2 to 4 s, the quit in the middle of it (the last 0.3 s heard first).
    talk=$((2 + n % 3))
    "$PROBE" talk "$WINDOW" 60 "$((talk + 2))" &
    local talker=$!
    sleep "$talk"
    [ "$n" -gt 1 ] || "$PROBE" shot "$WINDOW" "$WORK/run-1.ppm" || true
    local heard=no
    sounding 0.3 && heard=yes && spoke=$((spoke + 1))
    kill -TERM "$EDITOR_PID"
    end_editor "$n"
    kill "$talker" 2>/dev/null; wait "$talker" 2>/dev/null || true
    [ "$RESULT" = ok ] || crashes=$((crashes + 1))
    echo "run $n: speaking at the quit: $heard; $RESULT"
  done
  echo "quits: $RUNS runs, $crashes ended badly, $spoke speaking at the quit (load: $LOAD busy loops on cores $CORES)"
}

# The voice's loss told in a notice takes the keys: the notice answered (Return) and the speech
# view's list given the keys again (a click on its first row).
answer_notices() {
  if "$PROBE" answer "$EDITOR_PID" "$WINDOW" | tee -a "$WORK/answered" | grep -q answered; then
    sleep 0.3
    "$PROBE" click "$WINDOW" 100 380
  fi
}

# N starts; in each, five times: the sound server ended while the editor speaks, started again
# GONE_S (3) seconds later, the editor speaking on; then the quit. The last 2 s of each round
# are listened to: "heard k/5" counts the rounds after which the voice came back.
losses() {
  local n k bad=0 heard
  for ((n = 1; n <= RUNS; n++)); do
    RESULT=
    heard=0
    start_editor "$n" || { echo "run $n: not started"; bad=$((bad + 1)); kill -KILL "$EDITOR_PID" 2>/dev/null; wait "$EDITOR_PID" 2>/dev/null; EDITOR_PID=; continue; }
    for ((k = 1; k <= 5; k++)); do
      kill -0 "$EDITOR_PID" 2>/dev/null || break
      "$PROBE" talk "$WINDOW" 60 3
      stop_pulse
      "$PROBE" talk "$WINDOW" 60 "${GONE_S:-3}"
      start_pulse
      sleep 1
      answer_notices
      "$PROBE" talk "$WINDOW" 60 5 &
      sleep 3
      sounding 2 && heard=$((heard + 1))
      wait $!
    done
    "$PROBE" talk "$WINDOW" 60 3
    kill -TERM "$EDITOR_PID" 2>/dev/null
    end_editor "$n"
    [ "$RESULT" = ok ] || bad=$((bad + 1))
    echo "run $n: heard $heard/5 after the server came back; $RESULT"
  done
  echo "losses (gone ${GONE_S:-3} s): $RUNS runs of 5 server losses each, $bad ended badly (load: $LOAD busy loops on cores $CORES)"
}

holds() {
  local n=1 marks=$WORK/marks pings=$WORK/pings
  start_editor "$n" || exit 1
  "$PROBE" ping "$WINDOW" 20 100 >"$pings" &
  local pinger=$!
  "$PROBE" talk "$WINDOW" 60 100 &
  local talker=$!
  (while kill -0 "$talker" 2>/dev/null; do answer_notices; sleep 1; done) &
  local answerer=$!
  echo "working $(ms)" >"$marks"; sleep 30
  echo "stuck $(ms)" >>"$marks"; kill -STOP "$PULSE_PID"; sleep 10
  echo "going-on $(ms)" >>"$marks"; kill -CONT "$PULSE_PID"; sleep 15
  echo "gone $(ms)" >>"$marks"; stop_pulse; sleep 10
  echo "started-again $(ms)" >>"$marks"; start_pulse; sleep 20
  local heard=no; sounding 1 && heard=yes
  echo "end $(ms)" >>"$marks"
  "$PROBE" shot "$WINDOW" "$WORK/holds-end.ppm" || true
  wait "$talker" 2>/dev/null || true
  wait "$answerer" 2>/dev/null || true
  kill -TERM "$EDITOR_PID"
  end_editor "$n"
  wait "$pinger" || true
  echo "the editor's end: $RESULT; heard after the server was started again: $heard; notices answered: $(cat "$WORK/answered" 2>/dev/null | grep -c answered)"
  per_state "$marks" "$pings"
}

# The pings (sent at, answered after; -1 unanswered) counted per state of the marks (name, from).
per_state() {
  awk 'NR == FNR { name[NR] = $1; at[NR] = $2; n = NR; next }
       $1 == "max" { print "all: " $0; next }
       { for (i = n - 1; i >= 1; --i) if ($1 >= at[i]) { if ($1 < at[i + 1]) { c[i]++; if ($2 < 0) u[i]++; else if ($2 > m[i]) m[i] = $2; if ($2 > 20) over20[i]++; if ($2 > 100) over100[i]++ } break } }
       END { for (i = 1; i < n; ++i) printf "%-14s pings %5d  longest %4d ms  over 20 ms %3d  over 100 ms %3d  unanswered %d\n", name[i], c[i], m[i], over20[i], over100[i], u[i] }' \
    "$1" "$2"
}

# Speech switched on while the sound server is stuck (stopped 1 s before Ctrl+/ and Ctrl+G, for
# 34 s), then going on: the longest ping answer per state, and whether the voice is heard after.
stuckstart() {
  local n=1 marks=$WORK/marks pings=$WORK/pings
  SPEECH_KEYS=Shift_L start_editor "$n" || exit 1
  # The pings go to the main window once the start is over (they end before the quit below).
  sleep 3
  WINDOW=$("$PROBE" window "$EDITOR_PID" 10000) || exit 1
  "$PROBE" ping "$WINDOW" 20 44 >"$pings" &
  local pinger=$!
  echo "stuck $(ms)" >"$marks"; kill -STOP "$PULSE_PID"; sleep 1
  echo "speech-on $(ms)" >>"$marks"
  "$PROBE" keys "$WINDOW" 150 ctrl+slash ctrl+g
  "$PROBE" talk "$WINDOW" 60 45 &
  local talker=$!
  (while kill -0 "$talker" 2>/dev/null; do answer_notices; sleep 1; done) &
  local answerer=$!
  sleep 34
  echo "going-on $(ms)" >>"$marks"; kill -CONT "$PULSE_PID"; sleep 9
  local heard=no; sounding 1 && heard=yes
  echo "end $(ms)" >>"$marks"
  wait "$talker" 2>/dev/null || true
  wait "$answerer" 2>/dev/null || true
  wait "$pinger" || true
  kill -TERM "$EDITOR_PID"
  end_editor "$n"
  echo "the editor's end: $RESULT; heard after the server went on: $heard; notices answered: $(cat "$WORK/answered" 2>/dev/null | grep -c answered)"
  per_state "$marks" "$pings"
}

start_x
start_pulse
start_midi
start_load
echo "display $DISPLAY, sound server $PULSE_SERVER, JACK server $JACK_SERVER, run's folder $WORK"
case "$MODE" in
  quits) quits ;;
  holds) holds ;;
  stuckstart) stuckstart ;;
  losses) losses ;;
  *) echo "unknown mode $MODE" >&2; exit 2 ;;
esac; exit
