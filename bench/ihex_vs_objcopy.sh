#!/usr/bin/env bash
# The Intel HEX writer and reader (bench_ihex write / read) against objcopy, whole process
# against whole process, in one run.
#   bench/ihex_vs_objcopy.sh [BUILD_DIR] [SIZE_MIB] [RUNS]    (see bench/compare.sh)
set -euo pipefail
source "$(dirname "$0")/compare.sh"
tool=${1:-build}/bench/bench_ihex
[ -x "$tool" ] || { echo "build $tool first (cmake --build ${1:-build} --target bench_ihex)" >&2; exit 1; }
zx_bench_args "$@"

zx_compare "write (image to Intel HEX)" "$work/out.hex" \
  -- "$tool" write "$work/image.bin" "$work/out.hex" \
  -- objcopy -I binary -O ihex "$work/image.bin" "$work/out.hex"
# Both read the same file, written by the peer.
objcopy -I binary -O ihex "$work/image.bin" "$work/in.hex"
zx_compare "read (Intel HEX to image)" "$work/out.bin" \
  -- "$tool" read "$work/in.hex" "$work/out.bin" "$bytes" \
  -- objcopy -I ihex -O binary "$work/in.hex" "$work/out.bin"
"$tool" read "$work/in.hex" "$work/out.bin" "$bytes"
cmp -s "$work/image.bin" "$work/out.bin" || { echo "our reader gave other bytes than objcopy wrote" >&2; exit 1; }
