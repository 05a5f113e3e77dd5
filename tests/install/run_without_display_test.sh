#!/usr/bin/env bash
# A fresh clone without a display: run.sh says so within seconds, before it installs or
# builds anything (it would otherwise spend minutes building first).
set -uo pipefail
root=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of the script alone in an empty tree: anything it tries beyond the display check
# (sourcing tools/deps.sh, configuring) fails loudly there.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp "$root/run.sh" "$tree/"

start=$(date +%s)
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$tree/run.sh" >"$tree/out" 2>"$tree/err"
rc=$?
elapsed=$(( $(date +%s) - start ))

[ "$rc" -eq 1 ] || fail "exit code $rc, expected 1; stderr: $(cat "$tree/err")"
grep -q "No display found" "$tree/err" || fail "no display message; stderr: $(cat "$tree/err")"
grep -q "xvfb-run ./run.sh modsmith" "$tree/err" || fail "no Xvfb hint; stderr: $(cat "$tree/err")"
[ "$elapsed" -le 5 ] || fail "took ${elapsed}s"
[ ! -e "$tree/build" ] || fail "a build folder was made"

# A wrong program name is refused before the display matters.
env -u DISPLAY bash "$tree/run.sh" hexedit >/dev/null 2>"$tree/err"
rc=$?
[ "$rc" -eq 2 ] || fail "unknown program: exit code $rc, expected 2"
grep -q "Unknown program 'hexedit'" "$tree/err" || fail "unknown program message: $(cat "$tree/err")"
echo "run.sh stops without a display in ${elapsed}s"
