#!/bin/sh
# Hexwright's core against objcopy on a 128 MiB image, in one run:
#   open:  S-records to image through Open, against objcopy -I srec -O binary
#   save:  image to S-records, every block marked, against objcopy -O srec --srec-forceS3 --srec-len=16
# then the fill and modified-byte benchmarks and the resident memory of the store.
# Usage: compare_objcopy.sh [BUILD_DIR]   (the folder holding hexwright_image_bench)
set -eu
build=${1:-build/bench}
image_bench=$build/hexwright_image_bench
core_bench=$build/hexwright_core_bench
for t in "$image_bench" "$core_bench"; do
  [ -x "$t" ] || { echo "missing $t: build the bench targets first" >&2; exit 1; }
done
command -v objcopy >/dev/null || { echo "objcopy is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "making a 128 MiB image..."
head -c 134217728 /dev/urandom > "$work/image.bin"

# Each side runs three times, alternating, on outputs removed beforehand, and keeps its best
# time: the disk's write-back of one run must not be charged to the other.
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }'; }
peer_save=; ours_save=; peer_open=; ours_open=
for round in 1 2 3; do
  rm -f "$work/peer.mot" "$work/ours.mot"
  t0=$(now)
  objcopy -I binary -O srec --srec-forceS3 --srec-len=16 "$work/image.bin" "$work/peer.mot"
  t1=$(now)
  peer_save=$(min "$peer_save" "$(elapsed "$t0" "$t1")")
  ours_save=$(min "$ours_save" "$("$image_bench" save "$work/image.bin" "$work/ours.mot" | awk '$1=="save"{print $2}')")
done
grep '^S3' "$work/peer.mot" > "$work/peer.s3"
grep '^S3' "$work/ours.mot" > "$work/ours.s3"
if cmp -s "$work/peer.s3" "$work/ours.s3"; then same_save=yes; else same_save=NO; fi
rm -f "$work/peer.s3" "$work/ours.s3" "$work/ours.mot"

for round in 1 2 3; do
  rm -f "$work/peer.bin" "$work/ours.bin"
  t0=$(now)
  objcopy -I srec -O binary "$work/peer.mot" "$work/peer.bin"
  t1=$(now)
  peer_open=$(min "$peer_open" "$(elapsed "$t0" "$t1")")
  ours_open=$(min "$ours_open" "$("$image_bench" open "$work/peer.mot" "$work/ours.bin" | awk '$1=="open"{print $2}')")
done
if cmp -s "$work/peer.bin" "$work/ours.bin" && cmp -s "$work/image.bin" "$work/ours.bin"; then same_open=yes; else same_open=NO; fi
rm -f "$work/peer.bin" "$work/ours.bin"
merge=$("$image_bench" merge "$work/peer.mot" 1000000)

printf '\n%-40s %10s %10s %10s  %s\n' "128 MiB, 8.4 M S3 records" "objcopy s" "ours s" "speed-up" "same bytes"
printf '%-40s %10.3f %10.3f %9sx  %s\n' "open (S-records to image)" "$peer_open" "$ours_open" "$(ratio "$peer_open" "$ours_open")" "$same_open"
printf '%-40s %10.3f %10.3f %9sx  %s\n' "save (image to S-records)" "$peer_save" "$ours_save" "$(ratio "$peer_save" "$ours_save")" "$same_save"
echo "$merge" | awk '{printf "%-40s %10s %10.3f\n", $1, "", $2}'
echo "targets: open speed-up >= 5, save speed-up >= 1"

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
