#!/usr/bin/env bash
# Times the editor's start against the least Qt Widgets program, in rounds run one after the
# other (the order turns at every round), so that all meet the same machine load:
#   whole  process start until its first panel paint is done and the process is gone;
#   inside main() until that paint is done.
# Each round also times the same least program with the editor's MIDI client (made, the
# ports listed once, let go at the end, as the editor does it): what that client alone costs
# on this machine and JACK server, a floor no start with MIDI gets below.
# Prints each round and the medians of the rounds' ratios: editor / bare window (the goal),
# bare window with MIDI / bare window (the floor), editor / bare window with MIDI (the editor's
# own part). Runs bench's rir5-start-probe, rir5-bare-window and rir5-bare-midi-window with a
# throw-away home folder, over a JACK dummy server of its own unless JACK_DEFAULT_SERVER names a
# running one.
#   bench/start_time.sh [build folder] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
ROUNDS=${2:-12}
PROBE=$BUILD/bin/rir5-start-probe
BARE=$BUILD/bin/rir5-bare-window
FLOOR=$BUILD/bin/rir5-bare-midi-window
for p in "$PROBE" "$BARE" "$FLOOR"; do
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

# One unmeasured run of each first: the files they read are then in the cache for every round.
run_one "$BARE"
run_one "$FLOOR"
run_one "$PROBE"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

printf '%5s %18s %18s %18s %20s %10s %10s\n' round "bare whole/inside" "midi whole/inside" \
  "editor whole/inside" "editor/bare wh/in" "midi/bare" "editor/midi"
goal_whole=() goal_inside=() floor_whole=() own_whole=()
programs=("$BARE" "$FLOOR" "$PROBE")
for round in $(seq 1 "$ROUNDS"); do
  # The order turns at every round: each program in turn runs first.
  for k in 0 1 2; do
    i=$(( (k + round) % 3 ))
    run_one "${programs[$i]}"
    case $i in
      0) bw=$whole; bi=$inside ;;
      1) mw=$whole; mi=$inside ;;
      2) ew=$whole; ei=$inside ;;
    esac
  done
  goal_whole+=("$(ratio "$ew" "$bw")")
  goal_inside+=("$(ratio "$ei" "$bi")")
  floor_whole+=("$(ratio "$mw" "$bw")")
  own_whole+=("$(ratio "$ew" "$mw")")
  printf '%5d %11d/%3d ms %11d/%3d ms %11d/%3d ms %14s/%5s %10s %10s\n' "$round" \
    $((bw / 1000)) $((bi / 1000)) $((mw / 1000)) $((mi / 1000)) $((ew / 1000)) $((ei / 1000)) \
    "${goal_whole[-1]}" "${goal_inside[-1]}" "${floor_whole[-1]}" "${own_whole[-1]}"
done
med() { printf '%s\n' "$@" | median; }
echo "median ratio over $ROUNDS rounds: editor / bare window: whole process $(med "${goal_whole[@]}") ×," \
  "inside main $(med "${goal_inside[@]}") ×"
echo "  bare window with the MIDI clients / bare window: whole process $(med "${floor_whole[@]}") ×;" \
  "editor / bare window with the MIDI clients: $(med "${own_whole[@]}") ×"
