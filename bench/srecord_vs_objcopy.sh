#!/usr/bin/env bash
# The S-record writer and reader (bench_srecord write / read) against objcopy, whole process
# against whole process, in one run.
#   bench/srecord_vs_objcopy.sh [BUILD_DIR] [SIZE_MIB] [RUNS]    (see bench/compare.sh)
set -euo pipefail
source "$(dirname "$0")/compare.sh"
zx_bench_tool bench_srecord "${1:-build}"
zx_bench_args "$@"

zx_compare "write (image to S-records)" "$work/out.mot" \
  -- "$tool" write "$work/image.bin" "$work/out.mot" \
  -- objcopy -I binary -O srec --srec-forceS3 --srec-len=16 "$work/image.bin" "$work/out.mot"
# Both read the same file, written by the peer.
objcopy -I binary -O srec --srec-forceS3 --srec-len=16 "$work/image.bin" "$work/in.mot"
zx_compare "read (S-records to image)" "$work/out.bin" \
  -- "$tool" read "$work/in.mot" "$work/out.bin" "$bytes" \
  -- objcopy -I srec -O binary "$work/in.mot" "$work/out.bin"
"$tool" read "$work/in.mot" "$work/out.bin" "$bytes"
cmp -s "$work/image.bin" "$work/out.bin" || { echo "our reader gave other bytes than objcopy wrote" >&2; exit 1; }
echo "targets: write peer/ours >= 1, read peer/ours >= 5"
