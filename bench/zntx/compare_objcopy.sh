#!/bin/sh
# zntx against objcopy on a 128 MiB image, whole process against whole process:
#   image: zntx image --in big.mot --bin out.bin   against   objcopy -I srec -O binary big.mot out.bin
#   info:  zntx info big.mot                       against   the zntx image conversion above
# Runs alternate (objcopy, zntx image, zntx info, ...) and each side's median is taken, of the
# wall time and of the processor time (user + system, as bash's times reports it for the child):
# on a machine shared with other work the second moves less.
# Usage: compare_objcopy.sh [ZNTX] [RUNS]   (ZNTX defaults to build/program/zntx, RUNS to 5)
set -eu
zntx=${1:-build/program/zntx}
runs=${2:-5}
[ -x "$zntx" ] || { echo "missing $zntx: build the zntx target first" >&2; exit 1; }
command -v objcopy >/dev/null || { echo "objcopy is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
# Processor seconds (user + system) of the command, from bash's times of its children.
cpu() { bash -c '"$@" >/dev/null; times' cpu "$@" | awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.3f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }'; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "making a 128 MiB image and its S-records (S3, 16 bytes a line)..."
head -c 134217728 /dev/urandom > "$work/image.bin"
objcopy -I binary -O srec --srec-forceS3 --srec-len=16 "$work/image.bin" "$work/big.mot"
ls -l "$work/big.mot" | awk '{ printf "S-record file: %d bytes\n", $5 }'

peer=; ours=; info=; cpu_peer=; cpu_ours=; cpu_info=
for round in $(seq 1 "$runs"); do
  rm -f "$work/peer.bin" "$work/ours.bin"
  t0=$(now); c=$(cpu objcopy -I srec -O binary "$work/big.mot" "$work/peer.bin"); t1=$(now)
  peer="$peer $(elapsed "$t0" "$t1")"; cpu_peer="$cpu_peer $c"
  t0=$(now); c=$(cpu "$zntx" image --size 8000000 --in "$work/big.mot" --bin "$work/ours.bin"); t1=$(now)
  ours="$ours $(elapsed "$t0" "$t1")"; cpu_ours="$cpu_ours $c"
  t0=$(now); c=$(cpu "$zntx" info "$work/big.mot"); t1=$(now)
  info="$info $(elapsed "$t0" "$t1")"; cpu_info="$cpu_info $c"
done
"$zntx" info "$work/big.mot" > "$work/info.txt" || true
if cmp -s "$work/peer.bin" "$work/ours.bin" && cmp -s "$work/image.bin" "$work/ours.bin"; then same=yes; else same=NO; fi
grep -q '^problems  0$' "$work/info.txt" && info_ok=yes || info_ok=NO

m_peer=$(echo "$peer" | median); m_ours=$(echo "$ours" | median); m_info=$(echo "$info" | median)
c_peer=$(echo "$cpu_peer" | median); c_ours=$(echo "$cpu_ours" | median); c_info=$(echo "$cpu_info" | median)
echo
echo "runs (s): objcopy$peer"
echo "          zntx image$ours"
echo "          zntx info$info"
echo "cpu (s):  objcopy$cpu_peer"
echo "          zntx image$cpu_ours"
echo "          zntx info$cpu_info"
printf '\n%-46s %8s %8s\n' "128 MiB, 8.4 M S3 records, median of $runs" "wall s" "cpu s"
printf '%-46s %8.3f %8.3f\n' "objcopy -I srec -O binary" "$m_peer" "$c_peer"
printf '%-46s %8.3f %8.3f   same bytes: %s\n' "zntx image --in big.mot --bin out.bin" "$m_ours" "$c_ours" "$same"
printf '%-46s %8.3f %8.3f   no problems found: %s\n' "zntx info big.mot" "$m_info" "$c_info" "$info_ok"
echo "image speed-up over objcopy: $(ratio "$m_peer" "$m_ours")x wall, $(ratio "$c_peer" "$c_ours")x cpu (target >= 5)"
echo "info time / image time:      $(ratio "$m_info" "$m_ours") wall, $(ratio "$c_info" "$c_ours") cpu (target <= 1.5)"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
