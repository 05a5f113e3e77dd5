#!/usr/bin/env bash
# zntx against the everyday tools on the same 128 MiB image, whole process against whole
# process, in one run:
#   info of its S-records (S3, 16 bytes a line)   against   cat of that file
#   info of its Intel HEX                         against   cat of that file
#   find of text it does not hold, in the binary  against   grep -c -F -a of the same text
#   sum (CRC-32) of the binary                    against   cat of it
#   image, S-records to binary                    against   objcopy -I srec -O binary
# Ratios are ours / peer, of the wall and of the processor time: how many times the everyday
# tool's time zntx takes. The checking pass and the readers use every core; say how many the
# machine has beside the figures.
#   bench/zntx/compare_everyday.sh [BUILD_DIR] [SIZE_MIB] [RUNS]    (see bench/compare.sh)
set -euo pipefail
source "$(dirname "$0")/../compare.sh"
zntx=${1:-build}/program/zntx
[ -x "$zntx" ] || { echo "missing $zntx: build the zntx target first" >&2; exit 1; }
export ZX_RATIO=ours
echo "processors: $(nproc)"
zx_bench_args "$@"
if [ "$mib" -gt 128 ]; then echo "an image holds at most 128 MiB" >&2; exit 2; fi
size=$(printf '%X' "$bytes")

objcopy -I binary -O srec --srec-forceS3 --srec-len=16 "$work/image.bin" "$work/big.mot"
objcopy -I binary -O ihex "$work/image.bin" "$work/big.hex"
for f in big.mot big.hex; do
  "$zntx" info "$work/$f" > "$work/info.txt" || true
  grep -q '^problems  0$' "$work/info.txt" || { echo "zntx info finds problems in $f" >&2; exit 1; }
done
# Twelve bytes that random data holds with a chance of 2^-96.
needle='zntx-no-such'

zx_compare "info of the S-records / cat" "" \
  -- "$zntx" info "$work/big.mot" -- cat "$work/big.mot"
zx_compare "info of the Intel HEX / cat" "" \
  -- "$zntx" info "$work/big.hex" -- cat "$work/big.hex"
zx_compare "find, no match / grep -c -F -a" "" \
  -- "$zntx" find "$work/image.bin" --size "$size" --text "$needle" -- grep -c -F -a "$needle" "$work/image.bin"
zx_compare "sum crc32 / cat" "" \
  -- "$zntx" sum "$work/image.bin" --size "$size" --algo crc32 -- cat "$work/image.bin"
zx_compare "image, S-records to binary / objcopy" "$work/out.bin" \
  -- "$zntx" image --size "$size" --in "$work/big.mot" --bin "$work/out.bin" \
  -- objcopy -I srec -O binary "$work/big.mot" "$work/out.bin"
"$zntx" image --size "$size" --in "$work/big.mot" --bin "$work/out.bin"
cmp -s "$work/image.bin" "$work/out.bin" || { echo "zntx image gave other bytes than the image" >&2; exit 1; }
echo "targets: info, find and sum ours/peer <= 1.5; image ours/peer <= 0.2"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
