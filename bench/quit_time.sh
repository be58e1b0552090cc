#!/usr/bin/env bash
# Times the editor from start to exit over several runs: start until the window shows, the close
# (question answered Yes, stores written), how long the process lives after its stores are
# written, and the whole quit from the close until the process is gone. Runs bench's rir5-quit-probe with a throw-away home folder, over a JACK dummy server
# of its own unless JACK_DEFAULT_SERVER names a running one.
#   bench/quit_time.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-8}
PROBE=$BUILD/bin/rir5-quit-probe
[ -x "$PROBE" ] || { echo "build $PROBE first (cmake --build $BUILD --target rir5-quit-probe)" >&2; exit 1; }

source bench/probe_env.sh
trap probe_env_cleanup EXIT

printf '%4s %12s %12s %14s %12s %12s\n' run "start→shown" "close→stored" "stored→exit" "close→exit" "total"
lingers=()
quits=()
for run in $(seq 1 "$RUNS"); do
  start=$(us "$EPOCHREALTIME")
  "$PROBE" >"$work/out" 2>"$work/err" || { echo "run $run failed:"; cat "$work/err"; exit 1; }
  end=$(us "$EPOCHREALTIME")
  shown=$(awk '/^shown/ {print $2}' "$work/out")
  close=$(awk '/^close/ {print $2}' "$work/out")
  stored=$(awk '/^stored/ {print $2}' "$work/out")
  linger=$(( (end - stored) / 1000 ))
  quit=$(( (end - close) / 1000 ))
  lingers+=("$linger")
  quits+=("$quit")
  printf '%4d %10d ms %10d ms %12d ms %10d ms %9d ms\n' "$run" $(( (shown - start) / 1000 )) \
    $(( (stored - close) / 1000 )) "$linger" "$quit" $(( (end - start) / 1000 ))
done
echo "median stored→exit: $(printf '%s\n' "${lingers[@]}" | median) ms," \
  "close→exit: $(printf '%s\n' "${quits[@]}" | median) ms over $RUNS runs"
