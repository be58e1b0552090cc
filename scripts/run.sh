#!/usr/bin/env bash
# Installs what is missing, builds the editor (only the editor and its resources: the tests and
# benchmarks are scripts/test.sh's), and starts it over the machine's MIDI service; on a machine
# without one, over a private JACK server that lives as long as the editor. TERM, INT and HUP go
# on to the editor, which saves and ends; the script ends after it (midiservice.sh, run_editor).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# The set-up and build says what it cost, as in scripts/test.sh (wall, then the CPU time of
# everything it ran).
TIMEFORMAT="  %0R s wall, %0U s user, %0S s sys"
echo "set-up and editor build:"
time BUILD_TARGETS=rir5-editor ./scripts/setup.sh
. scripts/midiservice.sh
RIR5_JACK_LOG=$BUILD_DIR/jackd-editor.log run_editor "$BUILD_DIR/bin/rir5-editor" "$@"
