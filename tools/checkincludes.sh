#!/usr/bin/env bash
# What may include what, over the tree's sources:
# - a system's own header (POSIX, Win32: any <name.h> that is neither the compiler's nor one of
#   the libraries the build uses) only in the platform layer (common/platform/) and in the
#   tests' support (tests/support/);
# - a file of tests/ only from tests/.
#   checkincludes.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
wrong() {
  local f=$1
  case $f in
    common/platform/* | tests/support/*) ;;
    *) grep -n "$include<[^>]*\.h\(pp\)\?>" "$f" |
         grep -v '<\(gtest\|gmock\|benchmark\|CLI\|Qt[A-Za-z]*\)/\|<\(zlib\|emmintrin\)\.h>' |
         sed "s|^|$f:|; s|\$|   a system header outside common/platform and tests/support|" ;;
  esac
  case $f in
    tests/*) ;;
    *) grep -n "$include\"tests/" "$f" | sed "s|^|$f:|; s|\$|   includes tests/ from outside it|" ;;
  esac
}
sources=$(find common modsmith hexwright enlister zntx tests bench fuzz \
            \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -type f | sort)
found=$(for f in $sources; do wrong "$f" || true; done)
if [ -n "$found" ]; then
  echo "$found" | sed 's/^/FAILED: /'
  echo "$(echo "$sources" | wc -l) sources, $(echo "$found" | wc -l) wrong includes"
  exit 1
fi
echo "$(echo "$sources" | wc -l) sources, every include in its place"
