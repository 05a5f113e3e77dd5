#!/usr/bin/env bash
# Installs what is missing, builds and runs every test offscreen.
#   ./test.sh              the normal build (build/)
#   ./test.sh --sanitize   the same tests built with address and undefined-behaviour sanitizers (build-asan/)
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
zx_install_deps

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
