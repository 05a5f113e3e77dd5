# Shared by the peer comparison scripts (sourced, not run): one argument convention and one
# way of timing.
#   SCRIPT [BUILD_DIR] [SIZE_MIB] [RUNS]   BUILD_DIR the cmake build folder (default build),
#                                          SIZE_MIB the image size (default 128), RUNS >= 5
# Each comparison times whole processes on both sides, alternating ours and the peer's run
# by run, each on an output removed beforehand, and prints the median of each and their
# ratio (peer / ours: above 1 means we are faster).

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
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  bytes=$((mib << 20))
  head -c "$bytes" /dev/urandom > "$work/image.bin"
  printf '%d MiB image, %d runs a side, alternated; median wall time of the whole process\n' "$mib" "$runs"
  printf '%-34s %10s %10s %9s\n' "" "peer s" "ours s" "peer/ours"
}

zx_bench_median() {
  sort -n | awk '{a[NR] = $1} END {printf "%.3f", (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}

# zx_compare LABEL OUTPUT -- OURS... -- PEER...
# Runs both commands RUNS times each, alternating; OUTPUT is removed before every run.
zx_compare() {
  local label=$1 out=$2 ours=() peer=() side=ours t0 t1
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
      t0=$(date +%s%N)
      if [ "$side" = ours ]; then "${ours[@]}" >/dev/null; else "${peer[@]}" >/dev/null; fi
      t1=$(date +%s%N)
      echo "$(( (t1 - t0) / 1000 ))" >> "$work/$side.times"
    done
  done
  local o p
  o=$(awk '{print $1 / 1e6}' "$work/ours.times" | zx_bench_median)
  p=$(awk '{print $1 / 1e6}' "$work/peer.times" | zx_bench_median)
  printf '%-34s %10s %10s %8.2fx\n' "$label" "$p" "$o" "$(awk -v p="$p" -v o="$o" 'BEGIN {print p / o}')"
}
