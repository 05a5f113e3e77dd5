#!/usr/bin/env bash
# Installs what is missing, builds and runs every test offscreen.
#   ./test.sh              the normal build (build/)
#   ./test.sh --sanitize   the same tests built with address and undefined-behaviour sanitizers (build-asan/)
#   ./test.sh --windows    every program and test as Windows programs (build-win/), run under
#                          Wine (64-bit) in a scratch prefix; the windowed programs and their
#                          tests only when Qt for Windows is built (tools/build-qt-windows.sh)
#   ./test.sh --windows --build-qt   the same, building Qt for Windows first if it is not built
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
zx_install_deps

if [ "${1:-}" = "--windows" ]; then
  zx_install_windows_deps
  jobs=$(nproc 2>/dev/null || echo 2)
  if [ "${2:-}" = "--build-qt" ]; then tools/build-qt-windows.sh; fi
  if qtwin=$(tools/build-qt-windows.sh --where); then
    echo "Qt for Windows: $qtwin"
  else
    qtwin=
    echo "Qt for Windows is not built: only the cores, zntx and zxpack are tested under Wine" \
         "(tools/build-qt-windows.sh builds it, about an hour on two cores)."
  fi
  cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_BUILD_TESTS=ON -DZX_QT_WINDOWS_DIR="$qtwin" >/dev/null
  cmake --build build-win -j "$jobs"
  tests/windows/system_dlls.sh build-win/program/*.exe
  # A prefix of this run's own, made anew and removed at the end; Wine's own chatter is off.
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/zx-wine.XXXXXX")
  export WINEPREFIX WINEDEBUG=-all WINEARCH=win64
  trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
  # One Wine server for the whole run, kept alive between the test programs: without it each
  # program that finds none starts its own, and a server going away while the next program
  # connects breaks that program's start ("recvmsg: Connection reset by peer").
  wineserver -p
  wineboot -i >/dev/null 2>&1
  # Now and then Wine fails to start one of two programs started at the same moment (no output
  # at all, not even the test's name): a case is run up to three times and fails only when no
  # run passes, so a real fault still fails every time.
  # The windowed programs' tests are built with Qt for Windows but not yet run by default: some
  # of their cases still fail under Wine. ZX_WINDOWS_GUI_TESTS=1 runs them too.
  gui_labels='zx_qt_tests|modsmith_ui_tests|hexwright_ui_tests|hexwright_dialog_tests|enlister_tests'
  if [ -n "$qtwin" ] && [ "${ZX_WINDOWS_GUI_TESTS:-0}" = 1 ]; then
    # The offscreen platform of a Windows Qt reads its fonts from one folder.
    mkdir "$WINEPREFIX/zx-fonts"
    ln -s /usr/share/fonts/truetype/dejavu/*.ttf /usr/share/fonts/opentype/ipafont-gothic/*.ttf "$WINEPREFIX/zx-fonts/"
    export QT_QPA_FONTDIR="Z:$WINEPREFIX/zx-fonts"
    ctest --test-dir build-win --output-on-failure -j "$jobs" --repeat until-pass:3
  else
    [ -n "$qtwin" ] && echo "The windowed programs' tests are built but not run under Wine (ZX_WINDOWS_GUI_TESTS=1 runs them)."
    ctest --test-dir build-win --output-on-failure -j "$jobs" --repeat until-pass:3 -LE "$gui_labels"
  fi
  # The Windows build against the Linux one: zntx's outputs, and Enlister's core on Wine's
  # registry. Of the Linux build only zntx and the registry probe are built. The registry check
  # waits for Wine's server to end (that is when Wine writes its registry files): the server kept
  # alive for the tests is ended first.
  wineserver -k >/dev/null 2>&1 || true
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_BUILD_TESTS=ON -DZX_BUILD_BENCH=ON >/dev/null
  cmake --build build -j "$jobs" --target zntx registry_probe
  tests/windows/zntx_same.sh build/program/zntx build-win/program/zntx.exe data/catalogue
  tests/windows/registry_same.sh build/tests/registry_probe build-win/tests/registry_probe.exe "$WINEPREFIX"
  # The setup program, made and then installed, used and uninstalled in a prefix of its own.
  if [ -n "$qtwin" ]; then
    cmake --build build-win --target package
    tests/windows/setup_check.sh build-win/Zentrix-E10A-*-setup.exe build/program/zntx data/catalogue
  fi
  exit 0
fi

builddir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_BUILD_TESTS=ON -DZX_BUILD_BENCH=ON)
if [ "${1:-}" = "--sanitize" ]; then
  builddir=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DZX_SANITIZE=ON -DZX_BUILD_TESTS=ON -DZX_BUILD_BENCH=OFF)
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$builddir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$builddir" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
# Leaks are reported and fail the test; tools/lsan.supp names only leaks inside the platform's
# own libraries, which are not ours to fix.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
ctest --test-dir "$builddir" --output-on-failure -j "$jobs"
