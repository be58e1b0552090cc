#!/usr/bin/env bash
# The editor beside another client that churns the JACK graph (bench's rir5-jack-churn: ports of
# distinct names registered, connected to the editor's, cut, renamed, unregistered, as fast as it
# can): the editor's main thread's CPU in the second after the churn's end and in the second
# after that, and the time from a SIGTERM to the editor's exit, sent two seconds after the churn's
# end, or amid it (and then whether the editor was gone before the churn's end). With 0 ports: the
# editor's quit alone. Over a
# JACK dummy server of its own at -p 1024 (JACK_PERIOD), a throw-away home folder, offscreen.
# Each editor given is tried in turn, in the same run (an older build's for a before figure).
#   bench/churn_quit.sh [ports] [editor ...]      (default: 4000 build/bin/rir5-editor)
set -euo pipefail
cd "$(dirname "$0")/.."
PORTS=${1:-4000}
shift || true
EDITORS=("$@")
[ ${#EDITORS[@]} -gt 0 ] || EDITORS=(build/bin/rir5-editor)
CHURN=${CHURN:-build/bin/rir5-jack-churn}
[ -x "$CHURN" ] || { echo "build $CHURN first (cmake --build build --target rir5-jack-churn)" >&2; exit 1; }
export JACK_PERIOD=${JACK_PERIOD:-1024}

source bench/probe_env.sh
if [ -n "$jack_pid" ] && [ "$JACK_PERIOD" != 256 ]; then
  # probe_env.sh starts its server at -p 256: one of the period asked for instead.
  kill "$jack_pid"; wait "$jack_pid" 2>/dev/null || true
  JACK_NO_AUDIO_RESERVATION=1 jackd -n "$JACK_DEFAULT_SERVER" -S -r -d dummy -r 48000 -p "$JACK_PERIOD" >"$work/jackd.log" 2>&1 &
  jack_pid=$!
  for _ in $(seq 100); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
fi
editor_pid=""
cleanup() {
  [ -n "$editor_pid" ] && kill -9 "$editor_pid" 2>/dev/null || true
  probe_env_cleanup
}
trap cleanup EXIT

# CPU ticks (user + system) of the process's main thread.
ticks() { awk '{print $14 + $15}' "/proc/$1/task/$1/stat" 2>/dev/null || echo 0; }
hz=$(getconf CLK_TCK)

printf '%-40s %10s %14s %14s %16s\n' editor churn "cpu 0-1s after" "cpu 1-2s after" "SIGTERM→exit"
for editor in "${EDITORS[@]}"; do
  for when in after during; do
    rm -rf "$HOME" && mkdir -p "$HOME"
    "$editor" >"$work/editor.out" 2>&1 &
    editor_pid=$!
    for _ in $(seq 200); do jack_lsp 2>/dev/null | grep -q '^Rir5Editor:outport' && break; sleep 0.05; done
    sleep 2 # its start done
    start=$(us "$EPOCHREALTIME")
    "$CHURN" "$PORTS" Rir5Editor </dev/null >"$work/churn.out" &
    churn_pid=$!
    if [ "$when" = during ]; then
      # Half-way through (by time: the first half of a run of the churn alone takes about this).
      sleep 0.5
    else
      while ! grep -q '^done' "$work/churn.out" 2>/dev/null && kill -0 "$churn_pid" 2>/dev/null; do sleep 0.01; done
    fi
    sent=$(us "$EPOCHREALTIME")
    churned=""
    if [ "$when" = after ]; then
      end=$(awk '/^done/ {print $2}' "$work/churn.out")
      churned="$(( (end - start) / 1000 )) ms"
      t0=$(ticks "$editor_pid"); sleep 1; t1=$(ticks "$editor_pid"); sleep 1; t2=$(ticks "$editor_pid")
      cpu1="$(( (t1 - t0) * 100 / hz )) %"
      cpu2="$(( (t2 - t1) * 100 / hz )) %"
      sent=$(us "$EPOCHREALTIME")
    else
      cpu1="-"; cpu2="-"
    fi
    kill -TERM "$editor_pid"
    exited=""
    for _ in $(seq 3000); do
      if ! kill -0 "$editor_pid" 2>/dev/null; then exited=$(us "$EPOCHREALTIME"); break; fi
      sleep 0.01
    done
    if [ -z "$exited" ]; then
      quit="> 30 s (killed)"
      kill -9 "$editor_pid" 2>/dev/null || true
    else
      quit="$(( (exited - sent) / 1000 )) ms"
      # A SIGTERM sent during the churn: whether the editor was gone before the churn's end.
      if [ "$when" = during ]; then
        while ! grep -q '^done' "$work/churn.out" 2>/dev/null && kill -0 "$churn_pid" 2>/dev/null; do sleep 0.01; done
        end=$(awk '/^done/ {print $2}' "$work/churn.out")
        [ -n "$end" ] && [ "$end" -gt "$exited" ] && quit="$quit (churn on)"
        [ -n "$end" ] && [ "$end" -le "$exited" ] && quit="$quit ($(( (exited - end) / 1000 )) ms after its end)"
      fi
    fi
    wait "$editor_pid" 2>/dev/null || true
    editor_pid=""
    wait "$churn_pid" 2>/dev/null || true
    [ "$when" = during ] && churned="(SIGTERM $when)"
    printf '%-40s %10s %14s %14s %16s\n' "$editor" "$churned" "$cpu1" "$cpu2" "$quit"
  done
done
