# Shared by the peer comparison scripts (sourced, not run): one argument convention and one
# way of timing.
#   SCRIPT [BUILD_DIR] [SIZE_MIB] [RUNS]   BUILD_DIR the cmake build folder (default build),
#                                          SIZE_MIB the image size (default 128), RUNS >= 5
# Each comparison times whole processes on both sides, alternating ours and the peer's run
# by run, each on an output removed beforehand, and prints the median of each and their
# ratio (peer / ours: above 1 means we are faster), of the wall time and, beside it, of the
# processor time (user + system of the command alone, from /usr/bin/time): on a machine
# shared with other work the second moves less. Whatever a command prints goes to a pipe
# that is read to its end, as in a shell pipeline.

# The bench program of this build folder, tool=BUILD_DIR/bench/NAME, built beforehand.
#   zx_bench_tool NAME [BUILD_DIR]
zx_bench_tool() {
  tool=${2:-build}/bench/$1
  [ -x "$tool" ] || { echo "build $tool first (cmake --build ${2:-build} --target $1)" >&2; exit 1; }
}

zx_bench_args() {
  build=${1:-build}
  mib=${2:-128}
  runs=${3:-5}
  if [ "$runs" -lt 5 ]; then
    echo "RUNS must be 5 or more: a median of fewer says little on a shared machine" >&2
    exit 2
  fi
  command -v objcopy >/dev/null || { echo "objcopy is not installed (tools/deps.sh installs it)" >&2; exit 1; }
  zx_bench_timer
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  bytes=$((mib << 20))
  head -c "$bytes" /dev/urandom > "$work/image.bin"
  printf '%d MiB image, %d runs a side, alternated; medians of the whole process, wall and processor time\n' "$mib" "$runs"
  local r
  r=$(zx_ratio_name)
  printf '%-38s %8s %8s %9s %8s %8s %9s\n' "" "peer s" "ours s" "$r" "peer cpu" "ours cpu" "$r"
}

# The ratio printed: peer / ours (above 1, we are faster), or with ZX_RATIO=ours, ours / peer
# (how many times the peer's time ours takes).
zx_ratio_name() { if [ "${ZX_RATIO:-peer}" = ours ]; then echo "ours/peer"; else echo "peer/ours"; fi; }
zx_ratio() { awk -v p="$1" -v o="$2" -v r="${ZX_RATIO:-peer}" 'BEGIN { if (r == "ours") print (p > 0 ? o / p : 0); else print (o > 0 ? p / o : 0) }'; }

zx_bench_timer() {
  [ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (tools/deps.sh installs it)" >&2; exit 1; }
}

# One run of a command, its output read to the end through a pipe: appends "wall cpu" in
# seconds to FILE.   zx_bench_run FILE COMMAND...
zx_bench_run() {
  local file=$1 t0 t1
  shift
  t0=$(date +%s%N)
  # A status other than 0 (no match, differences) is the command's answer, not a failure
  # of the run; time then writes a line about it before the figures.
  /usr/bin/time -f '%U %S' -o "$work/cpu.time" "$@" | wc -c >/dev/null || true
  t1=$(date +%s%N)
  awk -v w="$(( (t1 - t0) / 1000 ))" 'END { printf "%.6f %.2f\n", w / 1e6, $1 + $2 }' "$work/cpu.time" >> "$file"
}

zx_bench_median() {
  sort -n | awk '{a[NR] = $1} END {printf "%.3f", (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}

# zx_compare LABEL OUTPUT -- OURS... -- PEER...
# Runs both commands RUNS times each, alternating; OUTPUT is removed before every run.
zx_compare() {
  local label=$1 out=$2 ours=() peer=() side=ours
  shift 2
  [ "$1" = "--" ] && shift
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do ours+=("$1"); shift; done
  shift
  peer=("$@")
  : > "$work/ours.times"
  : > "$work/peer.times"
  for _ in $(seq "$runs"); do
    for side in ours peer; do
      rm -f "$out"
      if [ "$side" = ours ]; then zx_bench_run "$work/ours.times" "${ours[@]}"
      else zx_bench_run "$work/peer.times" "${peer[@]}"; fi
    done
  done
  local o p oc pc
  o=$(awk '{print $1}' "$work/ours.times" | zx_bench_median)
  p=$(awk '{print $1}' "$work/peer.times" | zx_bench_median)
  oc=$(awk '{print $2}' "$work/ours.times" | zx_bench_median)
  pc=$(awk '{print $2}' "$work/peer.times" | zx_bench_median)
  printf '%-38s %8s %8s %8.2fx %8s %8s %8.2fx\n' "$label" "$p" "$o" "$(zx_ratio "$p" "$o")" "$pc" "$oc" \
    "$(zx_ratio "$pc" "$oc")"
}
