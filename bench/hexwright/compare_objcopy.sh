#!/bin/sh
# Hexwright's image work against objcopy on a 128 MiB image (8.4 M S3 records of 16 bytes),
# whole process against whole process, runs alternated, median of RUNS (default 5) each:
#   open:  hexwright_image_bench open-only (start-up with a 128 MiB image, then Open of the
#          S-record file, as the program does it)  against  objcopy -I srec -O binary
#   save:  hexwright_image_bench save (start-up, the binary image loaded and marked, then the
#          S-record save)  against  objcopy -I binary -O srec --srec-forceS3 --srec-len=16
# Both outputs are compared with the peer's once, outside the timed runs. Then a merge over a
# million typed bytes, the fill and modified-byte benchmarks and the resident memory of the store.
# Usage: compare_objcopy.sh [BUILD_DIR] [RUNS]   (BUILD_DIR holds hexwright_image_bench)
set -eu
build=${1:-build/bench}
runs=${2:-5}
image_bench=$build/hexwright_image_bench
core_bench=$build/hexwright_core_bench
for t in "$image_bench" "$core_bench"; do
  [ -x "$t" ] || { echo "missing $t: build the bench targets first" >&2; exit 1; }
done
command -v objcopy >/dev/null || { echo "objcopy is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wall time of one whole process, in seconds.
timed() {
  t0=$(date +%s.%N)
  "$@" >/dev/null
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "making a 128 MiB image and its S-record file..."
head -c 134217728 /dev/urandom > "$work/image.bin"
objcopy -I binary -O srec --srec-forceS3 --srec-len=16 "$work/image.bin" "$work/image.mot"

# Same bytes, checked once.
"$image_bench" open "$work/image.mot" "$work/ours.bin" >/dev/null
if cmp -s "$work/image.bin" "$work/ours.bin"; then same_open=yes; else same_open=NO; fi
"$image_bench" save "$work/image.bin" "$work/ours.mot" >/dev/null
if cmp -s "$work/image.mot" "$work/ours.mot" || \
   [ "$(grep '^S3' "$work/image.mot" | md5sum)" = "$(grep '^S3' "$work/ours.mot" | md5sum)" ]; then same_save=yes; else same_save=NO; fi
rm -f "$work/ours.bin" "$work/ours.mot"

# Outputs are removed before each run, so that no run overwrites a file the disk still writes back.
: > "$work/open.peer"; : > "$work/open.ours"; : > "$work/save.peer"; : > "$work/save.ours"
i=0
while [ "$i" -lt "$runs" ]; do
  rm -f "$work/peer.bin"
  timed objcopy -I srec -O binary "$work/image.mot" "$work/peer.bin" >> "$work/open.peer"
  timed "$image_bench" open-only "$work/image.mot" >> "$work/open.ours"
  rm -f "$work/peer.mot" "$work/ours.mot"
  timed objcopy -I binary -O srec --srec-forceS3 --srec-len=16 "$work/image.bin" "$work/peer.mot" >> "$work/save.peer"
  timed "$image_bench" save "$work/image.bin" "$work/ours.mot" >> "$work/save.ours"
  i=$((i + 1))
done
peer_open=$(median < "$work/open.peer"); ours_open=$(median < "$work/open.ours")
peer_save=$(median < "$work/save.peer"); ours_save=$(median < "$work/save.ours")

printf '\n%-44s %10s %10s %9s  %s\n' "128 MiB, whole processes, median of $runs" "objcopy s" "ours s" "speed-up" "same bytes"
printf '%-44s %10.3f %10.3f %8sx  %s\n' "open (S-records to image)" "$peer_open" "$ours_open" "$(ratio "$peer_open" "$ours_open")" "$same_open"
printf '%-44s %10.3f %10.3f %8sx  %s\n' "save (image to S-records)" "$peer_save" "$ours_save" "$(ratio "$peer_save" "$ours_save")" "$same_save"
echo "targets: open speed-up >= 5, save speed-up >= 1"
echo "load while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"

# Merge with a million typed bytes to forget, timed inside the process.
"$image_bench" merge "$work/image.mot" 1000000 | awk '{printf "%-44s %10s %10.3f\n", $1, "", $2}'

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
