#!/usr/bin/env bash
# The S-record read and Open of a large file as zntx.exe under Wine (64-bit) against the Linux
# zntx, whole process against whole process, in one run:
#   image: zntx image --size 8000000 --in big.mot --bin out.bin   (Hexwright's Open of the file,
#          then the image written as binary, as bench/zntx/compare_objcopy.sh times it)
#   open:  zntx sum --size 8000000 --algo crc32 big.mot            (the same Open, no file written:
#          the CRC-32 of 128 MiB adds under 0.1 s on either side)
#   info:  zntx info big.mot                                       (the reader's checking pass)
# Runs alternate Linux, Windows, Linux, ...; the median wall time of each side is printed with
# the ratio Windows / Linux (target <= 1.5 for the Open). The Linux build asks for huge pages for
# the image (madvise); memory a Windows program commits gets none under Wine, and large pages
# on Windows need a right Wine does not grant. So the Linux build runs a second time with huge
# pages turned off for its process (prctl PR_SET_THP_DISABLE, through python3 when there is
# one): the ratio against that run is the one that leaves the page size out. zntx.exe runs twice over: once with the
# Wine server started anew for each run (what a first Windows program in a session pays), once
# with a server kept running (wineserver -p), as a user's session has it. The start of a Windows
# program alone (zntx.exe --version, server running) is timed too, to show what Wine adds to
# every run whatever its work.
#   bench/windows/srecord_wine.sh [BUILD_DIR] [SIZE_MIB] [RUNS] [WINDOWS_BUILD_DIR]
#   (defaults build, 128, 5, build-win; see bench/compare.sh)
set -euo pipefail
source "$(dirname "$0")/../compare.sh"
linux_zntx=$(realpath "${1:-build}/program/zntx")
win_zntx=$(realpath "${4:-build-win}/program/zntx.exe")
for t in "$linux_zntx" "$win_zntx"; do
  [ -f "$t" ] || { echo "missing $t: build the zntx target in both builds first" >&2; exit 1; }
done
command -v wine >/dev/null || { echo "wine is not installed (tools/deps.sh: zx_install_windows_deps)" >&2; exit 1; }
# Its header names a peer and ours; this script prints its own.
zx_bench_args "$@" >/dev/null
printf '%d MiB image, %d runs a side, alternated; median wall time of the whole process\n' "$mib" "$runs"
size_hex=$(printf '%X' "$bytes")

# No server, or one kept running until killed, for the next Wine run.
stop_server() { wineserver -k >/dev/null 2>&1 || true; wineserver -w; }
keep_server() { stop_server; wineserver -p; wine "$win_zntx" --version >/dev/null; }

# A prefix of this run's own, removed at the end with its server.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
wineboot -i >/dev/null 2>&1
stop_server

objcopy -I binary -O srec --srec-forceS3 --srec-len=16 "$work/image.bin" "$work/big.mot"
rm "$work/image.bin"
printf 'S-record file: %d bytes, %d lines\n' "$(stat -c %s "$work/big.mot")" "$(wc -l < "$work/big.mot")"

# ms of one run of the command, in the work folder, its output file removed beforehand.
time_run() {
  rm -f "$work/out.bin"
  local t0 t1
  t0=$(date +%s%N)
  (cd "$work" && "$@") >/dev/null
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 ))
}

# The Linux build with huge pages off for its process and what it starts.
small_pages=()
if command -v python3 >/dev/null; then
  small_pages=(python3 -c 'import ctypes, os, sys
ctypes.CDLL(None).prctl(41, 1, 0, 0, 0)
os.execv(sys.argv[1], sys.argv[1:])' "$linux_zntx")
fi

median_s() { printf '%s\n' "$@" | awk '{print $1 / 1000}' | zx_bench_median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

# bench LABEL ARGS...: Linux, Linux with small pages, Windows with a new server, Windows with a
# running server, alternated.
bench() {
  local label=$1 linux=() small=() cold=() warm=() i
  shift
  for i in $(seq "$runs"); do
    linux+=("$(time_run "$linux_zntx" "$@")")
    [ ${#small_pages[@]} -eq 0 ] || small+=("$(time_run "${small_pages[@]}" "$@")")
    stop_server
    cold+=("$(time_run wine "$win_zntx" "$@")")
    keep_server
    warm+=("$(time_run wine "$win_zntx" "$@")")
  done
  stop_server
  local l s=0 c w
  l=$(median_s "${linux[@]}")
  [ ${#small[@]} -eq 0 ] || s=$(median_s "${small[@]}")
  c=$(median_s "${cold[@]}")
  w=$(median_s "${warm[@]}")
  echo "$label runs (ms): Linux ${linux[*]}; Linux, small pages ${small[*]:-not run}; Wine, new server ${cold[*]}; Wine, running server ${warm[*]}"
  results+=("$(printf '%-8s %9s %9s %11s %11s %10s %10s %10s' "$label" "$l" "$s" "$c" "$w" \
    "$(ratio "$c" "$l")" "$(ratio "$w" "$l")" "$(ratio "$w" "$s")")")
}

results=()
bench image image --size "$size_hex" --in big.mot --bin out.bin
bench open sum --size "$size_hex" --algo crc32 big.mot
bench info info big.mot
# The same bytes from both: the image the one Open gave against the other's.
(cd "$work" && "$linux_zntx" image --size "$size_hex" --in big.mot --bin linux.bin >/dev/null)
(cd "$work" && wine "$win_zntx" image --size "$size_hex" --in big.mot --bin out.bin >/dev/null)
cmp -s "$work/linux.bin" "$work/out.bin" && same=yes || same=NO
rm -f "$work/linux.bin" "$work/out.bin"

# The start alone, server running.
keep_server
starts=()
for _ in $(seq "$runs"); do starts+=("$(time_run wine "$win_zntx" --version)"); done
start=$(printf '%s\n' "${starts[@]}" | awk '{print $1 / 1000}' | zx_bench_median)

echo
printf '%-8s %9s %9s %11s %11s %10s %10s %10s\n' "" "Linux s" "small s" "Wine new s" "Wine warm s" \
  "new/Linux" "warm/Linux" "warm/small"
printf '%s\n' "${results[@]}"
echo "zntx.exe --version under Wine, server running: $start s (median of ${starts[*]} ms)"
echo "the images of the two Opens are the same bytes: $same"
echo "target: open, Wine / Linux <= 1.5 (small: the Linux build without huge pages; 0 when python3 is missing)"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
