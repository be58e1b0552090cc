#!/usr/bin/env bash
# Installs the Debian packages the editor and its tests need (only those missing), then
# configures and builds into build/. Safe to run again: nothing is redone that is up to date.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-speech-dev qt6-declarative-dev qt6-speech-flite-plugin
  librtmidi-dev libasound2-dev libgtest-dev libbenchmark-dev jackd2
  # libFuzzer with AddressSanitizer and UBSan for the protocol fuzz runs
  clang libclang-rt-dev
  # a virtual X display for the desktop screenshots, and a font for the drawn texts
  xvfb xauth fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$BUILD_DIR" --parallel "${RIR5_JOBS:-$(nproc)}"
