#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each of them in turn.
#   tools/fuzz.sh [seconds-per-target] [target...]     default: 60 seconds, every target
# Environment: ZX_FUZZ_RUNS=N also stops a target after N executions (whichever comes first);
# ZX_FUZZ_SEED=N starts every target from that seed, so that a run can be repeated;
# ZX_FUZZ_LOGS=dir keeps each target's log there; ZX_FUZZ_TIMEOUT=N counts an input that runs
# longer than N seconds (default 10) as a finding: raise it for a long run at low priority on a
# busy machine, where an input can wait that long for the processor; ZX_FUZZ_BUILD=dir builds
# and fuzzes in dir instead of build-fuzz, so that a long run keeps its programs while other
# builds go on. New inputs go to <build>/corpus/<target>/ (the seeds in fuzz/corpus/ stay as
# they are); an input that breaks a property or crashes is written to
# <build>/findings/<target>/ and the script fails. The script ends with every target's
# executions, seconds and executions a second.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
zx_install_fuzz_deps

seconds=${1:-60}
shift || true
builddir=${ZX_FUZZ_BUILD:-build-fuzz}
cmake -S fuzz -B "$builddir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$builddir" -j "$(nproc 2>/dev/null || echo 2)"

targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < "$builddir/fuzz-targets.txt"
runs=()
[ -n "${ZX_FUZZ_RUNS:-}" ] && runs=(-runs="$ZX_FUZZ_RUNS")
[ -n "${ZX_FUZZ_SEED:-}" ] && runs+=(-seed="$ZX_FUZZ_SEED")
logs=${ZX_FUZZ_LOGS:-$builddir/logs}
mkdir -p "$logs"

# A target's executions, seconds and executions a second as its log gives them: libFuzzer's
# closing figures (the seeds' first pass included), or, for a run stopped by a finding, its
# last progress line.
rate_of() {
  local log=$1 done_line rate line
  done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1 || true)
  line=$(grep -E '^#[0-9]+.*exec/s: [0-9]+' "$log" | tail -1 || true)
  if [ -n "$done_line" ]; then
    set -- $done_line
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    echo "$2 runs in $5 s, ${rate:-$(( $2 / ($5 > 0 ? $5 : 1) ))} executions a second"
  elif [ -n "$line" ]; then
    sed -E 's/^#([0-9]+).*exec\/s: ([0-9]+).*/stopped after \1 runs, \2 executions a second/' <<< "$line"
  else
    echo "no run count in $log"
  fi
}

failed=()
summary=()
for t in "${targets[@]}"; do
  [ -n "$t" ] || continue
  mkdir -p "$builddir/corpus/$t" "$builddir/findings/$t"
  echo "== $t: up to $seconds s${ZX_FUZZ_RUNS:+ or $ZX_FUZZ_RUNS runs}"
  if "$builddir/$t" -max_total_time="$seconds" "${runs[@]}" -timeout="${ZX_FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 -max_len=16384 \
       -print_final_stats=1 -artifact_prefix="$builddir/findings/$t/" \
       "$builddir/corpus/$t" "fuzz/corpus/$t" > "$logs/$t.log" 2>&1; then
    outcome="$t: $(rate_of "$logs/$t.log")"
  else
    outcome="$t: $(rate_of "$logs/$t.log"), FINDING"
    echo "!! $t found something; see $logs/$t.log and $builddir/findings/$t/" >&2
    tail -30 "$logs/$t.log" >&2
    failed+=("$t")
  fi
  echo "$outcome"
  summary+=("$outcome")
done
# Every target's figures together, so that a slow one shows in CI's output at a glance.
echo "== executions"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzz targets with findings: ${failed[*]}" >&2
  exit 1
fi
