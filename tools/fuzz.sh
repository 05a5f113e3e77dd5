#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each of them in turn.
#   tools/fuzz.sh [seconds-per-target] [target...]     default: 60 seconds, every target
# Environment: ZX_FUZZ_RUNS=N also stops a target after N executions (whichever comes first);
# ZX_FUZZ_SEED=N starts every target from that seed, so that a run can be repeated;
# ZX_FUZZ_LOGS=dir keeps each target's log there. New inputs go to build-fuzz/corpus/<target>/
# (the seeds in fuzz/corpus/ stay as they are); an input that breaks a property or crashes is
# written to build-fuzz/findings/<target>/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
zx_install_fuzz_deps

seconds=${1:-60}
shift || true
builddir=build-fuzz
cmake -S fuzz -B "$builddir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$builddir" -j "$(nproc 2>/dev/null || echo 2)"

targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < "$builddir/fuzz-targets.txt"
runs=()
[ -n "${ZX_FUZZ_RUNS:-}" ] && runs=(-runs="$ZX_FUZZ_RUNS")
[ -n "${ZX_FUZZ_SEED:-}" ] && runs+=(-seed="$ZX_FUZZ_SEED")
logs=${ZX_FUZZ_LOGS:-$builddir/logs}
mkdir -p "$logs"

failed=()
for t in "${targets[@]}"; do
  [ -n "$t" ] || continue
  mkdir -p "$builddir/corpus/$t" "$builddir/findings/$t"
  echo "== $t: up to $seconds s${ZX_FUZZ_RUNS:+ or $ZX_FUZZ_RUNS runs}"
  if "$builddir/$t" -max_total_time="$seconds" "${runs[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
       -print_final_stats=1 -artifact_prefix="$builddir/findings/$t/" \
       "$builddir/corpus/$t" "fuzz/corpus/$t" > "$logs/$t.log" 2>&1; then
    # "Done N runs in S second(s)": the rate over the whole run, the seeds' first pass included.
    if done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$logs/$t.log" | tail -1); then
      set -- $done_line
      echo "$t: $2 runs in $5 s, $(( $2 / ($5 > 0 ? $5 : 1) )) executions a second"
    else
      echo "$t: no run count in $logs/$t.log"
    fi
  else
    echo "!! $t found something; see $logs/$t.log and $builddir/findings/$t/" >&2
    tail -30 "$logs/$t.log" >&2
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzz targets with findings: ${failed[*]}" >&2
  exit 1
fi
