#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under CTest. The tests that use the
# real MIDI path talk over a JACK server with the dummy driver, started here and stopped on exit.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

# The fuzz targets are built apart, with clang and the sanitizers, and run by CTest.
FUZZ_DIR=build-fuzz
# RIR5_JOBS limits parallel builds and tests (default: every core).
JOBS=${RIR5_JOBS:-$(nproc)}
# Each step says what it cost (wall, then the CPU time of everything it ran).
TIMEFORMAT="  %0R s wall, %0U s user, %0S s sys"
# A CI run (RIR5_CI set, as .ci/run does) builds a fresh build folder without debug information,
# which compiles about a fifth faster; an existing build folder keeps its own settings.
config=()
if [ -n "${RIR5_CI:-}" ]; then
  config=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG")
fi
echo "set-up and editor build:"
time ./scripts/setup.sh "${config[@]}"
echo "fuzz build:"
# Large blocks of memory stay in the heap while moc runs (see setup.sh); the tests run as usual.
time (
  export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.mmap_threshold=268435456:glibc.malloc.trim_threshold=268435456"
  if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DRIR5_FUZZ=ON -DRIR5_BENCH=OFF >/dev/null
  fi
  cmake --build "$FUZZ_DIR" --parallel "$JOBS" --target rir5_fuzzers
  cmake -S . -B build -DRIR5_FUZZ_BIN_DIR="$ROOT/$FUZZ_DIR/bin" >/dev/null
  cmake --build build --parallel "$JOBS"
)

# Several checkouts on one machine each name their own server (RIR5_JACK_NAME).
export JACK_DEFAULT_SERVER=${RIR5_JACK_NAME:-rir5test}
export JACK_NO_START_SERVER=1
jack_log=build/jackd.log
. "$ROOT/scripts/midiservice.sh"
trap stop_dummy_jack EXIT
if ! start_dummy_jack "$JACK_DEFAULT_SERVER" "$jack_log"; then
  echo "The JACK server \"$JACK_DEFAULT_SERVER\" did not start; the JACK tests will fail. Its log:"
  cat "$jack_log"
fi
# The JACK tests fail (they do not skip) when the server is not there.
export RIR5_JACK_SERVER="$JACK_DEFAULT_SERVER"

cd build
echo "tests:"
time ctest --output-on-failure --timeout 600 -j "$JOBS"
