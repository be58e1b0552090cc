#!/usr/bin/env bash
# Times how soon the editor goes on line after it starts, against the simulated instrument
# (rir5-sim) over a JACK dummy server: when the device inquiry and the first edit-buffer request
# (06) reach the instrument, measured from the moment the window shows and from the splash's
# end. Each round starts the editor twice in a fresh home folder: a first start (no saved MIDI
# ports: the interface search finds the instrument) and a second start (the ports saved by the
# first one's quit). Runs bench's rir5-quit-probe, which closes the editor after SETTLE ms.
#   bench/online_time.sh [build folder] [rounds] [settle ms]
# Goals: inquiry within 1000 ms of the window showing; 06 within 200 ms of the splash's end.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
ROUNDS=${2:-5}
SETTLE=${3:-4000}
PROBE=$BUILD/bin/rir5-quit-probe
SIM=$BUILD/bin/rir5-sim
for p in "$PROBE" "$SIM"; do
  [ -x "$p" ] || { echo "build $p first (cmake --build $BUILD --target $(basename "$p"))" >&2; exit 1; }
done

source bench/probe_env.sh
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && { kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; }
  probe_env_cleanup
}
trap cleanup EXIT

"$SIM" --log >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 1 50); do grep -q "ports" "$work/sim.log" && break; sleep 0.1; done
grep -q "ports" "$work/sim.log" || { echo "rir5-sim did not start:"; cat "$work/sim.log"; exit 1; }

INQUIRY=f07e7f0601f7
EDIT_REQUEST=f0105a06f7
# The first message of a kind that reached the instrument at or after a moment (µs), else empty.
first_rx() { awk -v from="$1" -v m="$2" '$1 == "rx" && $2 >= from && $3 == m {print $2; exit}' "$work/sim.log"; }
ms() { [ -n "$1" ] && echo $(( ($1 - $2) / 1000 )) || echo "-"; }

printf '%5s %6s %12s %16s %16s %14s\n' round start "exec→shown" "shown→inquiry" "shown→splash end" "splash end→06"
declare -A inquiry_ms request_ms
for round in $(seq 1 "$ROUNDS"); do
  rm -rf "$HOME" && mkdir -p "$HOME"
  for start in first second; do
    begin=$(us "$EPOCHREALTIME")
    "$PROBE" "$SETTLE" >"$work/out" 2>"$work/err" || { echo "run failed:"; cat "$work/err"; exit 1; }
    shown=$(awk '/^shown/ {print $2}' "$work/out")
    splash=$(awk '/^splash/ {print $2}' "$work/out")
    inquiry=$(first_rx "$begin" "$INQUIRY")
    request=$(first_rx "$begin" "$EDIT_REQUEST")
    i=$(ms "$inquiry" "$shown")
    r=$(ms "$request" "${splash:-$shown}")
    inquiry_ms[$start]+="$i "
    request_ms[$start]+="$r "
    printf '%5d %6s %9d ms %13s ms %13s ms %11s ms\n' "$round" "$start" $(( (shown - begin) / 1000 )) \
      "$i" "$(ms "$splash" "$shown")" "$r"
  done
done
for start in first second; do
  echo "$start start, median over $ROUNDS: shown→inquiry $(tr ' ' '\n' <<<"${inquiry_ms[$start]}" | grep -v '^-\?$' | median) ms," \
    "splash end→06 $(tr ' ' '\n' <<<"${request_ms[$start]}" | grep -v '^-\?$' | median) ms"
done
