#!/usr/bin/env bash
# Installs the Debian packages the editor and its tests need (only those missing), then
# configures and builds into build/ (BUILD_DIR): every target, or only those BUILD_TARGETS names.
# Safe to run again: nothing is redone that is up to date.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/packages.sh
install_missing_packages

BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
targets=()
for t in ${BUILD_TARGETS:-}; do
  targets+=(--target "$t")
done
# Qt's moc, run for every file with Qt classes, hands large blocks of memory back to the system
# and asks for them again for every header it reads, so each page is touched anew each time; on
# a virtual machine that costs it three quarters of its time (one test file: 3.7 s, 0.9 s with
# large blocks kept in the heap). test.sh's fuzz build takes the same setting.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.mmap_threshold=268435456:glibc.malloc.trim_threshold=268435456"
cmake --build "$BUILD_DIR" --parallel "${RIR5_JOBS:-$(nproc)}" "${targets[@]}"
