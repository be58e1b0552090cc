# The MIDI service the editor and the tests talk over. Sourced by run.sh and test.sh.
#
# The editor uses the ALSA sequencer when it can open it, else a JACK server; it starts neither.
# On a machine with neither, run_editor starts a private JACK2 server with the dummy driver for as
# long as the editor runs, so that the editor has its MIDI client and ports.

# The ALSA sequencer's device (a stand-in in the script tests).
RIR5_SEQ_DEVICE=${RIR5_SEQ_DEVICE:-/dev/snd/seq}
# How long a starting server may take to answer (tenths of a second).
JACK_START_WAIT=${JACK_START_WAIT:-100}
JACK_PID=
# JACK's registry of the machine's servers (a stand-in in the script tests).
RIR5_JACK_REGISTRY=${RIR5_JACK_REGISTRY:-/dev/shm/jack-shm-registry}

. "$(dirname "${BASH_SOURCE[0]}")/jack-registry.sh"

# True when the ALSA sequencer exists and this user may open it (the test for existence comes
# first: opening a missing path for writing would create it).
alsa_sequencer_usable() {
  [ -e "$RIR5_SEQ_DEVICE" ] && (exec 3<>"$RIR5_SEQ_DEVICE") 2>/dev/null
}

# True when the JACK server the editor would reach (JACK_DEFAULT_SERVER, else the default one)
# answers. Never starts one.
jack_server_answers() {
  JACK_NO_START_SERVER=1 jack_lsp >/dev/null 2>&1
}

# Starts a JACK2 server named $1 with the dummy driver, its output going to $2, and waits until it
# answers. Sets JACK_PID; false when it did not come up (nothing is left running then).
#
# Synchronous mode: on a busy machine the server waits for a late client instead of going on
# without it, which loses the MIDI events of that cycle (seen as lost dumps under load).
start_dummy_jack() {
  local name=$1 log=$2 i
  # A server killed outright elsewhere on this machine must not keep ours from starting.
  jack_reclaim_dead_servers "$RIR5_JACK_REGISTRY"
  JACK_NO_AUDIO_RESERVATION=1 jackd -n "$name" -S -r -d dummy -r 48000 -p 256 >"$log" 2>&1 &
  JACK_PID=$!
  for ((i = 0; i < JACK_START_WAIT; i++)); do
    JACK_DEFAULT_SERVER=$name jack_server_answers && return 0
    kill -0 "$JACK_PID" 2>/dev/null || break
    sleep 0.1
  done
  stop_dummy_jack
  return 1
}

# Stops the server start_dummy_jack started, and waits until it is gone.
stop_dummy_jack() {
  [ -n "$JACK_PID" ] || return 0
  kill "$JACK_PID" 2>/dev/null || true
  wait "$JACK_PID" 2>/dev/null || true
  JACK_PID=
}

# Runs the editor command "$@" over the machine's MIDI service, starting a private JACK server
# (stopped again when the editor exits) when the machine has no ALSA sequencer and no JACK server
# answers. $RIR5_JACK_LOG receives that server's output.
run_editor() {
  if alsa_sequencer_usable || jack_server_answers; then
    "$@"
    return
  fi
  local name=${RIR5_JACK_NAME:-rir5-editor-$$}
  # Bash runs the EXIT trap also when a signal ends it (its terminal closed, Ctrl-C).
  trap stop_dummy_jack EXIT
  if start_dummy_jack "$name" "${RIR5_JACK_LOG:-/dev/null}"; then
    echo "No ALSA sequencer and no JACK server: a private JACK server \"$name\" (dummy driver) runs while the editor runs."
    export JACK_DEFAULT_SERVER=$name
  else
    echo "No ALSA sequencer and no JACK server, and a private JACK server could not be started (see ${RIR5_JACK_LOG:-the output of jackd}): the editor runs off line."
  fi
  "$@"
}
