#!/usr/bin/env bash
# Writes and reads a 128 MiB image as S3 records with our writer and reader and with objcopy,
# in one run, and prints the median of each and the ratios.
#   bench/srecord_vs_objcopy.sh [BUILD_DIR] [SIZE_MIB] [RUNS]
set -euo pipefail
build=${1:-build}
mib=${2:-128}
runs=${3:-3}
tool=$build/bench/bench_srecord
[ -x "$tool" ] || { echo "build $tool first (cmake --build $build --target bench_srecord)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

head -c $((mib << 20)) /dev/urandom > "$work/image.bin"
bytes=$((mib << 20))

# Median wall time in seconds of a command run $runs times.
median() {
  local times=() t0 t1
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N)
    times+=("$(( (t1 - t0) / 1000000 ))")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]/1000}'
}

ours_write=$(median "$tool" write "$work/image.bin" "$work/ours.mot")
objcopy_write=$(median objcopy -I binary -O srec --srec-forceS3 --srec-len=16 "$work/image.bin" "$work/objcopy.mot")
ours_read=$(median "$tool" read "$work/ours.mot" "$bytes")
objcopy_read=$(median objcopy -I srec -O binary "$work/ours.mot" "$work/objcopy.bin")
cmp -s "$work/image.bin" "$work/objcopy.bin" || { echo "objcopy read back other bytes than were written" >&2; exit 1; }

printf 'image %d MiB, %d runs, median wall time of the whole process\n' "$mib" "$runs"
printf 'write: ours %ss  objcopy %ss  objcopy/ours %.2fx (target >= 1)\n' "$ours_write" "$objcopy_write" \
  "$(awk "BEGIN {print $objcopy_write / $ours_write}")"
printf 'read:  ours %ss  objcopy %ss  objcopy/ours %.2fx (target >= 5)\n' "$ours_read" "$objcopy_read" \
  "$(awk "BEGIN {print $objcopy_read / $ours_read}")"
