#!/usr/bin/env bash
# The editor started again and again on a loaded machine beside the simulated instrument: one busy
# loop on each of the editor's cores, the JACK server (a dummy one of the run's own) and the
# instrument (rir5-sim --log) on another core. Each start is a
# first start in a fresh home folder (the interface search finds the instrument), run by the
# online probe (bench/online_probe.cpp) for 15 s from its main. A start counts when the program the
# instrument holds in its edit buffer is on screen by then. Printed per start: when the editor was
# on line and the instrument's program on screen (ms from main), how many device inquiries and
# edit-buffer requests reached the instrument, how many inquiries came less than 1 ms after the one
# before (left together), and what the editor said. Each probe given is run in turn, in the same
# run (an older build's for a before figure); the run goes in a /dev/shm of its own (root).
#   bench/loaded_starts.sh [starts] [probe ...]        (default: 24 build/bin/rir5-online-probe)
# SIM_ARGS are more of rir5-sim's options ("--lose 25": a quarter of what the editor asks lost on
# the way, the instrument silent to it; those are counted apart, "06 lost", and the requests that
# reached it, "06 asks", are the others). EDITOR_CORES (default 2,3) and OTHER_CORE (default 1)
# choose the cores; JACK_PERIOD (256) and
# JACK_SYNC (1: jackd -S, as the test script starts it; 0: asynchronous) the server; BUSY_PER_CORE
# (1) the busy loops on each of the editor's cores.
set -uo pipefail
if [ -z "${RIR5_OWN_SHM:-}" ]; then
  exec env RIR5_OWN_SHM=1 unshare -m --propagation private \
    bash -c 'mount -t tmpfs -o size=4g tmpfs /dev/shm && exec "$0" "$@"' "$0" "$@"
fi
cd "$(dirname "$0")/.."
STARTS=${1:-24}
shift || true
PROBES=("$@")
[ ${#PROBES[@]} -gt 0 ] || PROBES=(build/bin/rir5-online-probe)
SIM=${SIM:-build/bin/rir5-sim}
EDITOR_CORES=${EDITOR_CORES:-2,3}
OTHER_CORE=${OTHER_CORE:-1}
RUN_MS=15000
for p in "${PROBES[@]}" "$SIM"; do
  [ -x "$p" ] || { echo "build $p first" >&2; exit 1; }
done

work=$(mktemp -d)
name=rir5starts$$
export JACK_DEFAULT_SERVER=$name JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
busy=()
sim_pid=""
JACK_PID=""
finish() {
  [ ${#busy[@]} -gt 0 ] && kill "${busy[@]}" 2>/dev/null
  [ -n "$sim_pid" ] && { kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; }
  [ -n "$JACK_PID" ] && { kill "$JACK_PID" 2>/dev/null; wait "$JACK_PID" 2>/dev/null; }
  rm -rf "$work"
}
trap finish EXIT
# The server: synchronous (-S, as the test script starts it) unless JACK_SYNC=0 (as most studios
# run it), at JACK_PERIOD frames (256).
sync=()
[ "${JACK_SYNC:-1}" = 0 ] || sync=(-S)
taskset -c "$OTHER_CORE" jackd -n "$name" "${sync[@]}" -r -d dummy -r 48000 -p "${JACK_PERIOD:-256}" >"$work/jackd.log" 2>&1 &
JACK_PID=$!
for _ in $(seq 100); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
jack_lsp >/dev/null 2>&1 || { echo "The JACK server $name did not start:"; cat "$work/jackd.log"; exit 1; }
read -r -a sim_args <<<"${SIM_ARGS:-}"
taskset -c "$OTHER_CORE" "$SIM" --log "${sim_args[@]}" >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 1 100); do grep -q "^edit " "$work/sim.log" && break; sleep 0.1; done
wanted=$(awk '/^edit / {sub(/^edit /, ""); print; exit}' "$work/sim.log")
[ -n "$wanted" ] || { echo "rir5-sim did not start:"; cat "$work/sim.log"; exit 1; }
IFS=, read -r -a cores <<<"$EDITOR_CORES"
for c in "${cores[@]}"; do
  for _ in $(seq "${BUSY_PER_CORE:-1}"); do
    taskset -c "$c" sh -c 'while :; do :; done' &
    busy+=($!)
  done
done

INQUIRY=f07e7f0601f7
EDIT_REQUEST=f0105a06f7
us() { local t=${1/./}; echo "$t"; } # EPOCHREALTIME as microseconds
# The SysEx messages of one kind that reached the instrument from a moment (µs) on, one stamp a
# line ($3: "lost" for those it was made to lose).
rx_from() { awk -v from="$1" -v m="$2" -v k="${3:-rx}" '$1 == k && $2 >= from && $3 == m {print $2}' "$work/sim.log"; }

echo "instrument's program: \"$wanted\"; editor cores $EDITOR_CORES with ${BUSY_PER_CORE:-1} busy loop(s) each, server (-p ${JACK_PERIOD:-256}${sync[*]:+ -S}) and instrument${SIM_ARGS:+ ($SIM_ARGS)} on core $OTHER_CORE"
for probe in "${PROBES[@]}"; do
  echo "== $probe"
  printf '%5s %9s %11s %9s %8s %8s %9s  %s\n' start "on line" "program on" inquiries "06 asks" "06 lost" together said
  taken=0
  times=()
  for start in $(seq 1 "$STARTS"); do
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
    rm -rf "$HOME" && mkdir -p "$HOME"
    begin=$(us "$EPOCHREALTIME")
    taskset -c "$EDITOR_CORES" "$probe" "$RUN_MS" >"$work/out" 2>"$work/err"
    main=$(awk '$1 == "main" {print $2; exit}' "$work/out")
    online=$(awk '$1 == "online" {print $2; exit}' "$work/out")
    program=$(awk -v w="$wanted" '$1 == "program" {n = $0; sub(/^program [0-9]+ /, "", n); if (n == w) {print $2; exit}}' "$work/out")
    said=$(awk '$1 == "told" {sub(/^told [0-9]+ /, ""); printf "%s| ", $0}' "$work/out")
    inquiries=$(rx_from "$begin" "$INQUIRY" | wc -l)
    asks=$(rx_from "$begin" "$EDIT_REQUEST" | wc -l)
    lost=$(rx_from "$begin" "$EDIT_REQUEST" lost | wc -l)
    together=$(rx_from "$begin" "$INQUIRY" | awk 'NR > 1 && $1 - last < 1000 {n++} {last = $1} END {print n + 0}')
    ms() { [ -n "$1" ] && [ -n "$main" ] && echo $(( ($1 - main) / 1000 )) || echo "-"; }
    if [ -n "$program" ]; then
      taken=$((taken + 1))
      times+=("$(ms "$program")")
    fi
    printf '%5d %9s %11s %9d %8d %8d %9d  %s\n' "$start" "$(ms "$online")" "$(ms "$program")" "$inquiries" "$asks" "$lost" "$together" "$said"
  done
  median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {if (NR) print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2; else print "-"}')
  echo "$probe: the instrument's program on screen within $((RUN_MS / 1000)) s in $taken of $STARTS starts (median $median ms from main)"
done
