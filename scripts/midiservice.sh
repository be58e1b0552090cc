# The MIDI service the editor and the tests talk over. Sourced by run.sh and test.sh.
#
# The editor uses the ALSA sequencer when it can open it, else a JACK server; it starts neither.
# On a machine with neither, run_editor starts a private JACK2 server with the dummy driver for as
# long as the editor runs, so that the editor has its MIDI client and ports.

# The ALSA sequencer's device (a stand-in in the script tests).
RIR5_SEQ_DEVICE=${RIR5_SEQ_DEVICE:-/dev/snd/seq}
# How long a starting server may take to answer (tenths of a second).
JACK_START_WAIT=${JACK_START_WAIT:-100}
# How long a server asked to stop may take to end (tenths of a second).
JACK_STOP_WAIT=${JACK_STOP_WAIT:-100}
JACK_PID=
JACK_PID_STARTED=
# Set by start_dummy_jack when JACK's list of servers was full: the advice said, which run_editor
# hands on to the editor (RIR5_JACK_ADVICE) for its notice of a missing server.
JACK_START_ADVICE=
# JACK's registry of the machine's servers, only read (a stand-in in the script tests).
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

# The start time of process $1 (clock ticks since boot, field 22 of /proc/PID/stat): with the
# process id it tells a process from a later one given the same id. False when there is no such
# process, or it has ended and only waits to be reaped.
process_start_time() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  # The fields after the command's name, which may hold spaces and parentheses: the state first.
  read -r -a fields <<<"${stat##*) }"
  [ "${fields[0]:-Z}" != Z ] && [ -n "${fields[19]:-}" ] || return 1
  echo "${fields[19]}"
}

# True while the server start_dummy_jack started still runs: the same process, not another one
# given its id since.
own_jack_running() {
  [ -n "$JACK_PID" ] && [ -n "$JACK_PID_STARTED" ] && [ "$(process_start_time "$JACK_PID")" = "$JACK_PID_STARTED" ]
}

# The one line said when the server of the name is not this script's.
jack_server_not_ours() {
  echo "A JACK server \"$1\" already runs, not started here: it is used as it is and left running."
}

# Starts a JACK2 server named $1 with the dummy driver, its output going to $2, and waits until it
# answers. True when a server of that name answers: JACK_PID is then the process of the server
# this call started, or empty when the server is another's (one that ran before, or that came up
# at the same moment under the same name), which is used as it is, never stopped here, and said
# in one line. False when none came up (nothing is left running then; a full registry of servers
# is said in one line at once, and kept in JACK_START_ADVICE).
#
# Synchronous mode: on a busy machine the server waits for a late client instead of going on
# without it, which loses the MIDI events of that cycle (seen as lost dumps under load).
start_dummy_jack() {
  local name=$1 log=$2 i pid
  JACK_PID=
  JACK_PID_STARTED=
  JACK_START_ADVICE=
  if JACK_DEFAULT_SERVER=$name jack_server_answers; then
    jack_server_not_ours "$name"
    return 0
  fi
  JACK_NO_AUDIO_RESERVATION=1 jackd -n "$name" -S -r -d dummy -r 48000 -p 256 >"$log" 2>&1 &
  JACK_PID=$!
  JACK_PID_STARTED=$(process_start_time "$JACK_PID") || JACK_PID_STARTED=
  for ((i = 0; i < JACK_START_WAIT; i++)); do
    if JACK_DEFAULT_SERVER=$name jack_server_answers; then
      # Ours while our jackd runs, and where JACK's registry names the server's process, it is
      # ours. Without the registry, a jackd that lost the name to another ends at once: it is
      # looked at once more a moment later.
      pid=$(jack_registry_pid "$name" "$RIR5_JACK_REGISTRY") || pid=
      [ -n "$pid" ] || sleep 0.1
      if own_jack_running && { [ -z "$pid" ] || [ "$pid" = "$JACK_PID" ]; }; then
        return 0
      fi
      break
    fi
    # Ours ended: the start failed, unless it lost the name to a server starting at the same
    # moment ("server already active"), which is then waited for; "Too many servers already
    # active" is no such race: no server of the name is coming.
    if ! own_jack_running; then
      grep -q "Too many servers" "$log" 2>/dev/null && break
      grep -q "already active" "$log" 2>/dev/null || break
    fi
    sleep 0.1
  done
  stop_dummy_jack
  if JACK_DEFAULT_SERVER=$name jack_server_answers; then
    jack_server_not_ours "$name"
    return 0
  fi
  if grep -q "Too many servers" "$log" 2>/dev/null || jack_registry_full "$RIR5_JACK_REGISTRY"; then
    JACK_START_ADVICE=$(jack_registry_full_advice)
    echo "$JACK_START_ADVICE"
  fi
  return 1
}

# Stops the server start_dummy_jack started, if it still runs as that same process, and waits
# until it has ended (it takes its entry out of JACK's registry and its files out of /dev/shm as
# it ends), JACK_STOP_WAIT at most, then ends it outright. A server that was not started here, or
# a process that took over the id of ours after it ended, is never signalled.
stop_dummy_jack() {
  [ -n "$JACK_PID" ] || return 0
  local i
  if own_jack_running; then
    kill -TERM "$JACK_PID" 2>/dev/null || true
    for ((i = 0; i < JACK_STOP_WAIT; i++)); do
      own_jack_running || break
      sleep 0.1
    done
    # A server that does not end (stopped, or stuck in its driver) is ended outright.
    if own_jack_running; then
      kill -KILL "$JACK_PID" 2>/dev/null || true
    fi
    # Reaped when it is this shell's child; another process never is waited for here.
    wait "$JACK_PID" 2>/dev/null || true
  fi
  JACK_PID=
  JACK_PID_STARTED=
}

# The server name of this user's editor runs: always the same, so that the ports the editor
# saved are found again on the next run. RIR5_JACK_NAME names another.
editor_jack_name() {
  echo "${RIR5_JACK_NAME:-rir5-editor-$(id -un)}"
}

# Runs the editor "$@" in the background and waits for it; TERM, INT and HUP that reach the
# script go on to the editor (which saves and ends), and the script waits on until it has ended.
# The editor gets a session of its own, so that Ctrl+C and a closed terminal reach it once,
# through the script, and Ctrl+C is not ignored by it as by other commands a script runs in the
# background. The editor's exit status.
run_and_forward() {
  local editor status launch=(setsid)
  env --default-signal=INT true 2>/dev/null && launch+=(env --default-signal=INT,QUIT)
  "${launch[@]}" "$@" &
  editor=$!
  trap 'kill -TERM "$editor" 2>/dev/null' TERM
  trap 'kill -INT "$editor" 2>/dev/null' INT
  trap 'kill -HUP "$editor" 2>/dev/null' HUP
  while :; do
    wait "$editor" && status=0 || status=$?
    # A status above 128 with the editor still there: a signal interrupted the wait.
    kill -0 "$editor" 2>/dev/null || break
  done
  trap - TERM INT HUP
  return "$status"
}

# Runs the editor command "$@" over the machine's MIDI service, starting a private JACK server
# when the machine has no ALSA sequencer and no JACK server answers. The server is stopped after
# the editor has ended, whichever way it was asked to end; a server of the private name that runs
# already (another run's) is used and left running. $RIR5_JACK_LOG receives that server's
# output.
run_editor() {
  if alsa_sequencer_usable || jack_server_answers; then
    run_and_forward "$@"
    return
  fi
  local name status
  name=$(editor_jack_name)
  # Bash runs the EXIT trap also when the script ends by an error.
  trap stop_dummy_jack EXIT
  if start_dummy_jack "$name" "${RIR5_JACK_LOG:-/dev/null}"; then
    # A server of that name that is not ours has been said by start_dummy_jack.
    [ -z "$JACK_PID" ] \
      || echo "No ALSA sequencer and no JACK server: a private JACK server \"$name\" (dummy driver) runs while the editor runs."
    export JACK_DEFAULT_SERVER=$name
  else
    echo "No ALSA sequencer and no JACK server, and a private JACK server could not be started (see ${RIR5_JACK_LOG:-the output of jackd}): the editor runs off line."
    # The editor's notice of a missing server says why, in place of "no JACK server running".
    [ -z "$JACK_START_ADVICE" ] || export RIR5_JACK_ADVICE=$JACK_START_ADVICE
  fi
  run_and_forward "$@" && status=0 || status=$?
  stop_dummy_jack
  trap - EXIT
  return "$status"
}
