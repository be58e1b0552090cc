#!/usr/bin/env bash
# The package installation of the set-up, run against stand-in dpkg-query and apt-get that
# record what they were asked: a machine with JACK2 keeps it, and another install holding the
# package manager's lock is waited for instead of failing the set-up.
set -uo pipefail
packages=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/bin"
# Installed: jackd2 only (a musician's machine with a JACK2 server).
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
[ "${!#}" = jackd2 ] && { printf 'install ok installed'; exit 0; }
exit 1
STUB
# The first LOCKED_CALLS calls find the lock taken, as when another install is running.
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$WORK/calls"
n=$(wc -l <"$WORK/calls")
if [ "$n" -le "${LOCKED_CALLS:-0}" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
exit 0
STUB
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

run_install() {
  rm -f "$work/calls"
  WORK=$work PATH="$work/bin:$PATH" APT_LOCK_POLL=0 LOCKED_CALLS=$1 APT_LOCK_WAIT=${2:-600} \
    bash -c ". '$packages' && install_missing_packages" >"$work/out" 2>&1
}

# JACK2 stays: RtMidi's development files come with JACK2's own, never the old JACK's.
run_install 0 || fail "install failed: $(cat "$work/out")"
install_line=$(grep -E '(^| )install ' "$work/calls")
names() { tr ' ' '\n' <<<"$install_line" | grep -qx -- "$1"; }
for wanted in librtmidi-dev libjack-jackd2-dev; do
  names "$wanted" || fail "install does not name $wanted: $install_line"
done
names jackd2 && fail "installed jackd2 again: $install_line"
for old in libjack-dev libjack0 jackd1 jackd; do
  names "$old" && fail "old JACK named: $install_line"
done
grep -q -- 'DPkg::Lock::Timeout=' <<<"$install_line" || fail "install does not wait for the lock"

# Another install holds the lock for the list update and for the install: both are waited for.
run_install 3 || fail "a held lock failed the set-up: $(cat "$work/out")"
[ "$(grep -cE '(^| )update' "$work/calls")" -ge 2 ] || fail "update not tried again: $(cat "$work/calls")"
grep -qE '(^| )install ' "$work/calls" || fail "nothing installed after the lock was freed"

# A lock never freed, and any other failure, still fail the set-up with apt's message.
run_install 1000 0 && fail "a lock held past the wait passed"
grep -q "Could not get lock" "$work/out" || fail "apt's message not shown: $(cat "$work/out")"

[ "$failures" -eq 0 ] && echo "setup package tests passed"
exit "$failures"
