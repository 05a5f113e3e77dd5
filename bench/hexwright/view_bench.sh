#!/bin/sh
# Hexwright's window on the offscreen platform: whole repaints of a 1920 x 1080 view at 128 MiB
# (no typed byte, a million typed bytes, a compare with 100,000 differing bytes, and the floor of
# plain text rows, alternated in one process, medians of 31), thumb drag steps across the bar,
# then resident memory: the program itself a moment after it started with the default Size, and
# the bench driver with a 128 MiB image loaded the way Open loads it.
# Usage: view_bench.sh [BUILD_DIR]   (the folder holding bench/ and program/)
set -eu
build=${1:-build}
bench=$build/bench/hexwright_view_bench
program=$build/program/hexwright
for t in "$bench" "$program"; do
  [ -x "$t" ] || { echo "missing $t: build hexwright and hexwright_view_bench first" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen

"$bench" repaint

# The program in a folder of its own, so that its settings file is made there.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/hexwright"
rss=
for round in 1 2 3 4 5; do
  rm -f "$work/Hexwright.INI"
  "$work/hexwright" >/dev/null 2>&1 &
  pid=$!
  sleep 2
  kib=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rss="$rss $kib"
done
echo "program_rss_start_kib$rss (median $(echo $rss | tr ' ' '\n' | sort -n | sed -n 3p); target < 150000)"

"$bench" rss
