#!/bin/bash
# The Debian package of halvardctl: its fields and files, lintian without errors, the udev rule's
# match keys; then, as root (CI's machine is disposable), installed with dpkg, the installed
# program run (its version, and a command on a simulated mouse), and removed without a trace.
#   deb.sh PACKAGE_DIR SIMMOUSE
set -u
dir=${1:?package folder}
simmouse=${2:?simmouse}
root=$(cd "$(dirname "$0")/../.." && pwd)
work="$root/out/package-test"
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

deb=$(ls "$dir"/halvardctl_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package in $dir (make deb)"
version=$(sed -n 's/^project(Halvard VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not the project's $version"
dpkg-deb -f "$deb" Depends | grep -q 'libhidapi-hidraw0' || fail "the package does not depend on the hidapi runtime"
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/halvardctl ./lib/udev/rules.d/70-halvard.rules ./usr/share/man/man1/halvardctl.1.gz \
         ./usr/share/bash-completion/completions/halvardctl ./usr/share/doc/halvardctl/copyright \
         ./usr/share/doc/halvardctl/changelog.gz; do
  grep -qx -- "$f" <<<"$listing" || fail "the package lacks $f"
done

# lintian: errors fail, the rest is shown.
lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1
rc=$?
cat "$work/lintian.txt"
[ $rc = 0 ] || fail "lintian reports errors"

# The rule: the mouse's hidraw nodes to the user at the seat, and nothing more.
dpkg-deb -x "$deb" "$work/unpacked"
rule=$(grep -v '^#' "$work/unpacked/lib/udev/rules.d/70-halvard.rules" | grep -v '^ *$')
[ "$(wc -l <<<"$rule")" = 1 ] || fail "the rule file holds more than one rule"
for key in 'KERNEL=="hidraw\*"' 'SUBSYSTEM=="hidraw"' 'ATTRS{idVendor}=="2e4a"' 'ATTRS{idProduct}=="1c07"' \
           'ATTRS{bcdDevice}=="2002"' 'TAG+="uaccess"'; do
  grep -q -- "$key" <<<"$rule" || fail "the rule lacks $key"
done
grep -Eq 'MODE=|GROUP=|OWNER=|RUN|PROGRAM|GOTO' <<<"$rule" && fail "the rule does more than tag the nodes: $rule"
if command -v udevadm >/dev/null && udevadm verify --help >/dev/null 2>&1; then
  udevadm verify "$work/unpacked/lib/udev/rules.d/70-halvard.rules" || fail "udevadm verify refuses the rule"
  echo "udevadm verify: the rule passes"
else
  echo "udevadm verify is not available here; the rule's keys were checked"
fi

if [ "$(id -u)" != 0 ]; then
  echo "deb: built and checked; installing needs root, skipped"
  exit 0
fi
dpkg -s halvardctl >/dev/null 2>&1 && fail "halvardctl is installed on this machine already; remove it first"
dpkg -i "$deb" >"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt"; fail "dpkg -i failed"; }
installed=$(dpkg -L halvardctl)
out=$(/usr/bin/halvardctl --version) || fail "the installed halvardctl does not run"
[ "$out" = "halvardctl $version" ] || fail "the installed halvardctl says: $out"
[ -f /lib/udev/rules.d/70-halvard.rules ] || fail "the rule is not in /lib/udev/rules.d"
"$simmouse" create "$work/mouse.img" --revision 4 >/dev/null || fail "cannot make a mouse image"
out=$(HOME="$work/home" XDG_CONFIG_HOME= XDG_RUNTIME_DIR= /usr/bin/halvardctl --simulate "$work/mouse.img" info) ||
  fail "the installed halvardctl failed on a simulated mouse"
grep -q "firmware revision 4, active profile 1 of 5" <<<"$out" || fail "info says: $out"
HOME="$work/home" XDG_CONFIG_HOME= XDG_RUNTIME_DIR= /usr/bin/halvardctl --simulate "$work/mouse.img" set 1 polling 500 \
  >/dev/null || fail "the installed halvardctl could not write to a simulated mouse"
[ "$("$simmouse" peek "$work/mouse.img" 256)" = 136 ] || fail "the write did not reach the simulated mouse"
echo "installed: $(wc -l <<<"$installed") paths; --version and a simulated mouse answered"

dpkg -r halvardctl >>"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt"; fail "dpkg -r failed"; }
while IFS= read -r f; do
  [ -d "$f" ] && continue  # folders the system shares
  [ -e "$f" ] && fail "$f is left behind"
done <<<"$installed"
dpkg -s halvardctl 2>/dev/null | grep -q '^Status: install' && fail "dpkg still has halvardctl installed"
dpkg --purge halvardctl >/dev/null 2>&1
echo "removed: nothing left behind"
echo "deb: passed"
