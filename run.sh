#!/usr/bin/env bash
# Builds one program, lays out the program folder and starts the program.
#   ./run.sh                 Modsmith
#   ./run.sh hexwright       Hexwright
#   ./run.sh enlister        Enlister
# The program folder (the programs with their list files, routine files, settings and modules)
# is ZENTRIX_HOME, by default ${XDG_DATA_HOME:-~/.local/share}/zentrix-e10a. It lies outside the
# build tree, so a rebuild or `rm -rf build` leaves the user's files there alone.
set -euo pipefail
cd "$(dirname "$0")"

program=${1:-modsmith}
case "$program" in
  modsmith|hexwright|enlister) ;;
  *) echo "Unknown program '$program': choose modsmith, hexwright or enlister." >&2; exit 2 ;;
esac

# Before anything is installed or built: a desktop program needs a display.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): $program is a desktop program" >&2
  echo "and needs one. Run it from a desktop session, or under Xvfb: xvfb-run ./run.sh $program" >&2
  echo "(docs/guide.md, \"Without a desktop\", shows how to see it through VNC or X forwarding.)" >&2
  exit 1
fi

source tools/deps.sh
zx_install_deps

home=${ZENTRIX_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/zentrix-e10a}

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
known=$(ninja -C build -t targets all)
if ! grep -q "^$program:" <<<"$known"; then
  echo "$program is not built yet in this version of the toolkit." >&2
  exit 1
fi
targets=("$program")
[ "$program" = modsmith ] && targets+=(zxpack)
cmake --build build -j "$jobs" --target "${targets[@]}"

cmake -DZX_PROGRAM_DIR="$home" -DCMAKE_INSTALL_COMPONENT="$program" -P build/cmake_install.cmake >/dev/null
echo "Program folder: $home"
exec "$home/$program"
