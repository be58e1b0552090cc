# Sourced by the probe benches (quit_time.sh, start_time.sh): a throw-away home folder in $work,
# the offscreen platform unless QT_QPA_PLATFORM names another, and a JACK dummy server of the
# bench's own unless JACK_DEFAULT_SERVER names a running one. The caller's EXIT trap must call
# probe_env_cleanup.
work=$(mktemp -d)
jack_pid=""
probe_env_cleanup() {
  [ -n "$jack_pid" ] && { kill "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
export JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
if [ -z "${JACK_DEFAULT_SERVER:-}" ] || ! jack_lsp >/dev/null 2>&1; then
  # One name per user, as run.sh does: a server killed outright leaves its entry in JACK's
  # registry of servers to the next one of that name.
  export JACK_DEFAULT_SERVER=${RIR5_JACK_NAME:-rir5-bench-$(id -un)}
  . scripts/midiservice.sh
  if ! start_dummy_jack "$JACK_DEFAULT_SERVER" "$work/jackd.log"; then
    echo "The bench's JACK server \"$JACK_DEFAULT_SERVER\" did not start. Its log:" >&2
    cat "$work/jackd.log" >&2
    rm -rf "$work"
    exit 1
  fi
  jack_pid=$JACK_PID
fi
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

us() { local t=${1/./}; echo "$t"; } # EPOCHREALTIME as microseconds
# The median of the numbers given one per line on standard input.
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
