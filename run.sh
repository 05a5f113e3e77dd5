#!/usr/bin/env bash
# Installs what is missing, builds, lays out the program folder and starts a program.
#   ./run.sh                 Modsmith
#   ./run.sh hexwright       Hexwright
#   ./run.sh enlister        Enlister
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
zx_install_deps

program=${1:-modsmith}
case "$program" in
  modsmith|hexwright|enlister) ;;
  *) echo "Unknown program '$program': choose modsmith, hexwright or enlister." >&2; exit 2 ;;
esac

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

exe=build/program/$program
if [ ! -x "$exe" ]; then
  echo "$program is not built yet in this version of the toolkit." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): $program is a desktop program" >&2
  echo "and needs one. Run it from a desktop session, or under Xvfb: xvfb-run ./run.sh $program" >&2
  exit 1
fi
exec "$exe"
