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
cmake --build "$BUILD_DIR" --parallel "${RIR5_JOBS:-$(nproc)}" "${targets[@]}"
