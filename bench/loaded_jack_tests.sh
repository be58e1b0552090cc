#!/usr/bin/env bash
# The JACK test programs on a loaded machine: every process pinned to the cores given, with two
# busy loops on them, over a dummy JACK server of the run's own, as the test script starts one.
# Each run goes in a /dev/shm of its own (a mount namespace; root), where JACK keeps its registry of
# servers, its segments and its sockets, so that runs side by side never share them.
#   bench/loaded_jack_tests.sh <cores, e.g. 0-1> <a tag naming the run's server> [more of ctest's options]
# From the top of a built tree (build/); prints CTest's summary.
set -uo pipefail
if [ -z "${RIR5_OWN_SHM:-}" ]; then
  exec env RIR5_OWN_SHM=1 unshare -m --propagation private \
    bash -c 'mount -t tmpfs -o size=4g tmpfs /dev/shm && exec "$0" "$@"' "$0" "$@"
fi
cores=$1
tag=$2
shift 2
cd "$(dirname "$0")/.."
name=rir5loaded$tag
export JACK_DEFAULT_SERVER=$name JACK_NO_START_SERVER=1 RIR5_JACK_SERVER=$name
busy=()
for _ in 1 2; do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  busy+=($!)
done
. ./scripts/midiservice.sh
finish() {
  kill "${busy[@]}" 2>/dev/null
  stop_dummy_jack
}
trap finish EXIT
start_dummy_jack "$name" "build/jackd-$name.log" || echo "The JACK server $name did not start."
[ -n "${JACK_PID:-}" ] && taskset -a -p -c "$cores" "$JACK_PID" >/dev/null
cd build
taskset -c "$cores" ctest --output-on-failure --timeout 900 -R '_jack|jack_|jacktest' "$@"
