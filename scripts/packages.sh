# The Debian packages the editor and its tests need, and their installation. Sourced by setup.sh.
#
# RtMidi's development package accepts either JACK; naming JACK2's own packages keeps apt from
# satisfying it with the old JACK, which would remove a JACK2 server the user already has (and
# whose MIDI events are too small for a program dump).

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-speech-dev qt6-declarative-dev qt6-speech-flite-plugin
  # the offline voice, spoken by the editor itself into a sound output of its own (the sound
  # server's client library)
  flite1-dev libpulse-dev
  # a sound server for the speech tests (each starts its own, with a null sink)
  pulseaudio
  libjack-jackd2-dev jackd2 librtmidi-dev libasound2-dev libgtest-dev libbenchmark-dev
  # libFuzzer with AddressSanitizer and UBSan for the protocol fuzz runs
  clang libclang-rt-dev
  # a faster linker for the many test programs
  lld
  # a virtual X display for the desktop screenshots, and a font for the drawn texts
  xvfb xauth fonts-dejavu-core
)

# How long an install waits for another package manager to finish (seconds).
APT_LOCK_WAIT=${APT_LOCK_WAIT:-600}
APT_LOCK_POLL=${APT_LOCK_POLL:-5}
APT_SUDO=()

# Runs one apt-get command (through sudo when APT_SUDO says so); while another install holds the package manager's or the package
# lists' lock, waits and tries again, up to APT_LOCK_WAIT seconds.
apt_get_waiting() {
  local start=$SECONDS out
  while true; do
    if out=$("${APT_SUDO[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout="$APT_LOCK_WAIT" "$@" 2>&1); then
      return 0
    fi
    if grep -qiE "could not get lock|unable to (acquire|lock)" <<<"$out" \
        && [ $((SECONDS - start)) -lt "$APT_LOCK_WAIT" ]; then
      echo "Another package install is running; waiting for it to finish."
      sleep "$APT_LOCK_POLL"
      continue
    fi
    printf '%s\n' "$out" >&2
    return 1
  done
}

# Installs the packages of PACKAGES that are not installed yet.
install_missing_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  APT_SUDO=()
  [ "$(id -u)" -ne 0 ] && APT_SUDO=(sudo)
  echo "Installing: ${missing[*]}"
  apt_get_waiting update -qq
  apt_get_waiting install -y -qq --no-install-recommends "${missing[@]}"
}
