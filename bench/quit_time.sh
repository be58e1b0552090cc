#!/usr/bin/env bash
# Times the editor from start to exit over several runs: start until the window shows, the close
# (question answered Yes, stores written), and how long the process lives after its stores are
# written. Runs bench's rir5-quit-probe with a throw-away home folder, over a JACK dummy server
# of its own unless JACK_DEFAULT_SERVER names a running one.
#   bench/quit_time.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-8}
PROBE=$BUILD/bin/rir5-quit-probe
[ -x "$PROBE" ] || { echo "build $PROBE first (cmake --build $BUILD --target rir5-quit-probe)" >&2; exit 1; }

work=$(mktemp -d)
jack_pid=""
cleanup() {
  [ -n "$jack_pid" ] && { kill "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
export JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
if [ -z "${JACK_DEFAULT_SERVER:-}" ] || ! jack_lsp >/dev/null 2>&1; then
  export JACK_DEFAULT_SERVER=rir5-quit-bench-$$
  . scripts/jack-registry.sh
  jack_reclaim_dead_servers
  jackd -n "$JACK_DEFAULT_SERVER" -r -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
  jack_pid=$!
  for _ in $(seq 1 50); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
fi
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

us() { local t=${1/./}; echo "$t"; } # EPOCHREALTIME as microseconds
printf '%4s %12s %12s %14s %12s\n' run "start→shown" "close→stored" "stored→exit" "total"
lingers=()
for run in $(seq 1 "$RUNS"); do
  start=$(us "$EPOCHREALTIME")
  "$PROBE" >"$work/out" 2>"$work/err" || { echo "run $run failed:"; cat "$work/err"; exit 1; }
  end=$(us "$EPOCHREALTIME")
  shown=$(awk '/^shown/ {print $2}' "$work/out")
  close=$(awk '/^close/ {print $2}' "$work/out")
  stored=$(awk '/^stored/ {print $2}' "$work/out")
  linger=$(( (end - stored) / 1000 ))
  lingers+=("$linger")
  printf '%4d %10d ms %10d ms %12d ms %9d ms\n' "$run" $(( (shown - start) / 1000 )) \
    $(( (stored - close) / 1000 )) "$linger" $(( (end - start) / 1000 ))
done
median=$(printf '%s\n' "${lingers[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2] + a[NR/2+1]) / 2)}')
echo "median stored→exit: $median ms over $RUNS runs"
