#!/usr/bin/env bash
# Times the editor's start against the least Qt Widgets program, in pairs run one after the
# other (the order turns at every pair), so that both meet the same machine load:
#   whole  process start until its first panel paint is done and the process is gone;
#   inside main() until that paint is done.
# Prints each pair and the median of the pairs' ratios (editor / bare window). Runs bench's
# rir5-start-probe and rir5-bare-window with a throw-away home folder, over a JACK dummy server
# of its own unless JACK_DEFAULT_SERVER names a running one.
#   bench/start_time.sh [build folder] [pairs]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PAIRS=${2:-12}
PROBE=$BUILD/bin/rir5-start-probe
BARE=$BUILD/bin/rir5-bare-window
for p in "$PROBE" "$BARE"; do
  [ -x "$p" ] || { echo "build $p first (cmake --build $BUILD --target $(basename "$p"))" >&2; exit 1; }
done

source bench/probe_env.sh
trap probe_env_cleanup EXIT

# One run: sets whole and inside (microseconds).
run_one() {
  local start end
  start=$(us "$EPOCHREALTIME")
  "$1" >"$work/out" 2>"$work/err" || { echo "$1 failed:"; cat "$work/err"; exit 1; }
  end=$(us "$EPOCHREALTIME")
  local main painted
  main=$(awk '/^main/ {print $2}' "$work/out")
  painted=$(awk '/^painted/ {print $2}' "$work/out")
  [ -n "$painted" ] || { echo "$1 printed no paint:"; cat "$work/out" "$work/err"; exit 1; }
  whole=$((end - start))
  inside=$((painted - main))
}

# One unmeasured run of each first: the files they read are then in the cache for every pair.
run_one "$BARE"
run_one "$PROBE"

printf '%4s %22s %22s %16s\n' pair "bare whole/inside" "editor whole/inside" "ratio whole/inside"
whole_ratios=()
inside_ratios=()
for pair in $(seq 1 "$PAIRS"); do
  if (( pair % 2 )); then
    run_one "$BARE"; bw=$whole; bi=$inside
    run_one "$PROBE"; ew=$whole; ei=$inside
  else
    run_one "$PROBE"; ew=$whole; ei=$inside
    run_one "$BARE"; bw=$whole; bi=$inside
  fi
  rw=$(awk -v a="$ew" -v b="$bw" 'BEGIN {printf "%.2f", a / b}')
  ri=$(awk -v a="$ei" -v b="$bi" 'BEGIN {printf "%.2f", a / b}')
  whole_ratios+=("$rw")
  inside_ratios+=("$ri")
  printf '%4d %10d/%6d ms %10d/%6d ms %10s/%5s\n' "$pair" $((bw / 1000)) $((bi / 1000)) \
    $((ew / 1000)) $((ei / 1000)) "$rw" "$ri"
done
echo "median ratio over $PAIRS pairs: whole process $(printf '%s\n' "${whole_ratios[@]}" | median) ×," \
  "inside main $(printf '%s\n' "${inside_ratios[@]}" | median) ×"
