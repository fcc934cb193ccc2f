#!/bin/bash
# halvardctl.exe under Wine against a simulated mouse image: reading and writing commands with
# their exit codes, and no write while Halvard.exe has the mouse (reading is still allowed).
#   halvardctl.sh BUILD_DIR SIMMOUSE
set -u
build=${1:?build folder}
simmouse=${2:?simmouse}
root=$(cd "$(dirname "$0")/../.." && pwd)
work="$root/out/scenarios/halvardctl"
shots="$root/out/screenshots"
rm -rf "$work" && mkdir -p "$work" "$shots"
image="$work/mouse.img"
name=halvardctl
. "$root/tests/scenarios/lib.sh"

# One command; its standard output (CR LF made LF) in $out, the exit code in $rc.
ctl() {
  "$wine" "$build/halvardctl.exe" --simulate "$(winpath "$image")" "$@" >"$work/out" 2>"$work/err"
  rc=$?
  out=$(tr -d '\r' <"$work/out")
}
expect() {  # CODE WHAT
  [ "$rc" = "$1" ] || fail "$2: exit code $rc, wanted $1; $(tr -d '\r' <"$work/err")"
}

"$simmouse" create "$image" --revision 7 || fail "cannot make the mouse image"

# 1. Reading, as text and JSON.
ctl info
expect 0 "info"
grep -q "firmware revision 7, active profile 1 of 5" <<<"$out" || fail "info says: $out"
ctl --json show 1
expect 0 "show --json"
grep -q '"pollingHz": 1000' <<<"$out" || fail "show --json says: $out"

# 2. Writing: two settings with one apply, on the mouse image.
ctl set 2 polling 500 name Wine
expect 0 "set"
[ "$(peek 336)" = "136" ] || fail "polling 500 did not reach profile 2 (cell 336 = $(peek 336))"
ctl backup "$(winpath "$work/backup.img")"
expect 0 "backup"
[ "$(stat -c %s "$work/backup.img")" = 16400 ] || fail "the backup is not a mouse image"
ctl set 2 polling 9
expect 7 "a rate the mouse does not have"

# 3. Halvard.exe has the mouse: writing is refused, reading is not.
start
page=$(wait_window 930x768 60) || fail "Halvard.exe did not come up"
read -r px py <<<"$page"
wait_painted $((px + 40)) $((py + 400)) || fail "Halvard.exe's page was not painted"
shot halvardctl-window
ctl set 1 polling 250
expect 8 "set while Halvard.exe runs"
grep -q "Halvard.exe" "$work/err" || fail "the refusal does not say why: $(cat "$work/err")"
[ "$(peek 256)" = "128" ] || fail "a refused set changed the mouse (cell 256 = $(peek 256))"
ctl show 1
expect 0 "show while Halvard.exe runs"

# 4. Halvard.exe gone: writing goes through, the backup comes back.
kill "$pid" 2>/dev/null
wait_gone 930x768 30 || fail "Halvard.exe did not end"
pid=
sleep 1
ctl set 1 polling 250
expect 0 "set after Halvard.exe ended"
[ "$(peek 256)" = "144" ] || fail "polling 250 did not reach profile 1 (cell 256 = $(peek 256))"
ctl restore "$(winpath "$work/backup.img")"
expect 0 "restore"
[ "$(peek 256)" = "128" ] || fail "the restore did not bring back profile 1's rate (cell 256 = $(peek 256))"

cleanup
echo "halvardctl scenario: passed"
