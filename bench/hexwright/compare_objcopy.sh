#!/usr/bin/env bash
# Hexwright's core against objcopy, whole process against whole process, in one run:
#   open:  hexwright_image_bench open (start, Open, write the image out) against objcopy -I srec -O binary
#   save:  hexwright_image_bench save (start, load, every block marked, save) against
#          objcopy -O srec --srec-forceS3 --srec-len=16
# then the fill and modified-byte benchmarks and the resident memory of the store.
#   bench/hexwright/compare_objcopy.sh [BUILD_DIR] [SIZE_MIB] [RUNS]    (see bench/compare.sh)
set -euo pipefail
source "$(dirname "$0")/../compare.sh"
image_bench=${1:-build}/bench/hexwright_image_bench
core_bench=${1:-build}/bench/hexwright_core_bench
for t in "$image_bench" "$core_bench"; do
  [ -x "$t" ] || { echo "missing $t: build the bench targets first" >&2; exit 1; }
done
zx_bench_args "$@"
if [ "$mib" -gt 128 ]; then echo "the image holds at most 128 MiB" >&2; exit 2; fi

zx_compare "save (image to S-records)" "$work/out.mot" \
  -- "$image_bench" save "$work/image.bin" "$work/out.mot" \
  -- objcopy -I binary -O srec --srec-forceS3 --srec-len=16 "$work/image.bin" "$work/out.mot"
objcopy -I binary -O srec --srec-forceS3 --srec-len=16 "$work/image.bin" "$work/in.mot"
"$image_bench" save "$work/image.bin" "$work/out.mot" >/dev/null
cmp -s <(grep '^S3' "$work/in.mot") <(grep '^S3' "$work/out.mot") || echo "save: other S3 records than objcopy's" >&2
zx_compare "open (S-records to image)" "$work/out.bin" \
  -- "$image_bench" open "$work/in.mot" "$work/out.bin" \
  -- objcopy -I srec -O binary "$work/in.mot" "$work/out.bin"
"$image_bench" open "$work/in.mot" "$work/out.bin" >/dev/null
cmp -s "$work/image.bin" "$work/out.bin" || echo "open: other bytes than the image" >&2
"$image_bench" merge "$work/in.mot" 1000000 | awk '{printf "%-34s in process %.3f s\n", $1 " (1,000,000 typed)", $2}'
echo "targets: open peer/ours >= 5, save peer/ours >= 1"

echo
"$core_bench" --benchmark_format=csv 2>/dev/null | awk -F, '
  function seconds(t, unit) { return t * (unit == "ns" ? 1e-9 : unit == "us" ? 1e-6 : unit == "ms" ? 1e-3 : 1) }
  /^"BM_/ { gsub(/"/, "", $1); run[$1] = seconds($3, $5) }
  END {
    m = run["BM_Memset"]
    printf "LONG fill 128 MiB, Big:    %7.1f ms, memset %.1f ms, ratio %.2f (target <= 2)\n", run["BM_FillLong/0"] * 1e3, m * 1e3, run["BM_FillLong/0"] / m
    printf "LONG fill 128 MiB, Little: %7.1f ms, memset %.1f ms, ratio %.2f (target <= 2)\n", run["BM_FillLong/1"] * 1e3, m * 1e3, run["BM_FillLong/1"] / m
    n = run["BM_IsModifiedWindow/0"]; f = run["BM_IsModifiedWindow/1000000"]
    printf "IsModified over a 1024-byte window: none %.0f ns, 1,000,000 typed %.0f ns, ratio %.2f (target <= 1.5)\n", n * 1e9, f * 1e9, f / n
  }'

echo
"$image_bench" rss
