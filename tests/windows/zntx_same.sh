#!/usr/bin/env bash
# zntx.exe under Wine against the Linux zntx: the same commands on the same files, each build in
# a folder of its own holding the same inputs, paths given relative to it. The exit status,
# what is printed and every file in the folder afterwards must be the same bytes:
#   - a module for every device of the catalogue twice (the device's first Bus Size, SH2 big
#     endian, every sector; its last Bus Size, SH4 little endian, other base addresses, two
#     sectors), and each device's sector list;
#   - zntx info, image, diff, sum, find and sectors on S-record, Intel HEX and binary files,
#     good ones and faulty ones, with their --json forms.
# Line ends: zntx.exe prints its reports as Windows console programs do, in the C library's
# text mode, every LF as CR LF; the Linux output is compared after that one change, and a lone
# LF or any other difference fails. Files are written in binary mode by both builds (S-records
# and Intel HEX with CR LF by the formats' own rule) and must be identical as they are.
# Where a message ends in the system's own reason for a failed call (strerror on Linux,
# FormatMessage on Windows) only the text before that reason is compared.
#   zntx_same.sh LINUX_ZNTX WINDOWS_ZNTX CATALOGUE
# zntx.exe runs in $WINEPREFIX (./test.sh --windows gives its scratch prefix).
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 LINUX_ZNTX WINDOWS_ZNTX CATALOGUE" >&2; exit 2; }
linux_zntx=$(realpath "$1")
win_zntx=$(realpath "$2")
catalogue=$(realpath "$3")
export WINEDEBUG=-all

work=$(mktemp -d "${TMPDIR:-/tmp}/zx-zntx.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/out"
cp -r "$catalogue" "$work/in/catalogue"

# Record files with every record type and fault the readers know, from a seeded generator so
# every run compares the same bytes.
python3 - "$work/in" <<'EOF'
import random, sys
d = sys.argv[1]
rnd = random.Random(19)

def srec(t, addr, data, fix=0):
    alen = {0: 2, 1: 2, 2: 3, 3: 4, 5: 2, 7: 4, 8: 3, 9: 2}[t]
    body = bytes([alen + len(data) + 1]) + addr.to_bytes(alen, 'big') + bytes(data)
    return 'S%d%s%02X' % (t, body.hex().upper(), (~sum(body) + fix) & 0xFF)

def ihex(t, addr, data, fix=0):
    body = bytes([len(data)]) + addr.to_bytes(2, 'big') + bytes([t]) + bytes(data)
    return ':%s%02X' % (body.hex().upper(), (-sum(body) + fix) & 0xFF)

def data(n):
    return [rnd.randrange(256) for _ in range(n)]

def write(name, lines, end='\r\n'):
    with open(d + '/' + name, 'w', newline='') as f:
        f.write(''.join(l + end for l in lines))

good = [srec(0, 0, b'zx sample'), srec(1, 0x1000, data(16)), srec(2, 0x20010, data(16)),
        srec(2, 0x20000, data(16)), srec(3, 0x00040000, data(4)), srec(5, 4, []), srec(8, 0x20000, [])]
write('good.mot', good)
write('lf.mot', good, '\n')
bad_char = srec(1, 0x1030, data(16))
bad_char = bad_char[:12] + 'G' + bad_char[13:]
write('bad.mot', [srec(0, 0, b'hdr'), srec(1, 0x1000, data(16)), srec(1, 0x1010, data(16), 1),
                  srec(1, 0x1020, data(16))[:30], bad_char, srec(3, 0xA0002000, data(8)),
                  srec(1, 0x1040, data(16)) + '00', 'S1020000FD', 'this line is no record',
                  srec(9, 0x1000, [])])
write('data.hex', [ihex(2, 0, [0x10, 0x00]), ihex(0, 0x0100, data(16)), ihex(4, 0, [0x00, 0x03]),
                   ihex(0, 0xFFF8, data(16)), ihex(0, 0x2000, data(7)), ihex(5, 0, [0, 3, 0, 0]),
                   ihex(1, 0, [])])
write('bad.hex', [ihex(0, 0x0100, data(16)), ihex(0, 0x0110, data(16), 1), ihex(1, 0, [])])
with open(d + '/data.bin', 'wb') as f:
    f.write(bytes(data(5000)) + b'\x5a\xa5\x00\x5a' * 3)
EOF
for side in linux win; do cp -r "$work/in" "$work/$side"; done
touch "$work/inputs-laid-out"

commands=0
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# both STATUS [--system-reason] ARGS...: runs ARGS with both builds, which must both end with the
# exit status STATUS, and compares.
both() {
  local expected=$1 reason=no
  shift
  if [ "$1" = --system-reason ]; then reason=yes; shift; fi
  commands=$((commands + 1))
  local o=$work/out/$commands rc_l=0 rc_w=0
  (cd "$work/linux" && "$linux_zntx" "$@") > "$o.l.out" 2> "$o.l.err" || rc_l=$?
  (cd "$work/win" && wine "$win_zntx" "$@") > "$o.w.out" 2> "$o.w.err" || rc_w=$?
  local what="zntx $*"
  [ "$rc_l" = "$expected" ] && [ "$rc_w" = "$expected" ] ||
    fail "$what: exit status $rc_l on Linux, $rc_w on Windows, $expected expected:"$'\n'"$(cat "$o.l.err")"
  perl -pe 's/\n/\r\n/' "$o.l.out" | cmp -s - "$o.w.out" ||
    fail "$what: stdout differs:"$'\n'"$(perl -pe 's/\n/\r\n/' "$o.l.out" | diff - "$o.w.out" | cat -A | head -20)"
  if [ "$reason" = yes ]; then
    # The system's reason follows the last ": " of each line.
    perl -pe 's/: [^:]*$/: REASON\n/' "$o.l.err" > "$o.l.cut"
    tr -d '\r' < "$o.w.err" | perl -pe 's/: [^:]*$/: REASON\n/' > "$o.w.cut"
    cmp -s "$o.l.cut" "$o.w.cut" && grep -q 'REASON' "$o.l.cut" ||
      fail "$what: stderr differs before the system's reason:"$'\n'"$(diff "$o.l.err" "$o.w.err")"
  else
    perl -pe 's/\n/\r\n/' "$o.l.err" | cmp -s - "$o.w.err" ||
      fail "$what: stderr differs:"$'\n'"$(perl -pe 's/\n/\r\n/' "$o.l.err" | diff - "$o.w.err" | cat -A | head -20)"
  fi
  return 0
}

# Every device of the catalogue, read from the Linux build's list: the TITLE column.
both 0 module --catalogue catalogue --list
mapfile -t devices < <(awk 'NR == 1 { col = index($0, "TITLE"); next } { split(substr($0, col), w, " "); print w[1] }' \
  "$work/out/1.l.out")
[ ${#devices[@]} -gt 0 ] || { echo "FAILED: no device in the catalogue's list"; exit 1; }
i=0
for dev in "${devices[@]}"; do
  i=$((i + 1))
  both 0 module --catalogue catalogue --device "$dev" --list
  bus_last=$(sed -n 's/^Bus Size entries: //p' "$work/out/$commands.l.out" | awk -F', ' '{ print $NF }')
  both 0 module --catalogue catalogue --device "$dev" --erase all -o "m$i-a.mot"
  mapfile -t sectors < <("$linux_zntx" module --catalogue "$work/in/catalogue" --device "$dev" --bus "$bus_last" \
    --base 1000000 --list | sed -n 's/^  \([0-9A-F]\{8\}\)$/\1/p')
  both 0 module --catalogue catalogue --device "$dev" --cpu SH4 --endian little --bus "$bus_last" --base 1000000 \
    --module-base 200000 --erase "${sectors[0]},${sectors[${#sectors[@]} - 1]}" -o "m$i-b.mot"
done

both 0 info good.mot
both 0 info lf.mot
both 1 info bad.mot
both 1 info --json bad.mot
both 0 info data.hex
both 0 info --json data.hex
both 1 info bad.hex
both 0 info data.bin
both 0 info m1-a.mot
both 0 info --format bin good.mot
both 0 image --size 100000 --in good.mot --in data.hex@0:0:40000 --in data.bin@0:30000:1394 \
  --fill 48000:100:A55A:word --endian little --srec out.mot --ihex out.hex --bin out.bin
both 0 image --base 200000 --size 10000 --in m1-b.mot --srec mod.mot@200000:1000 --bin mod.bin
both 0 image --size 400 --in data.bin --srec small.mot
both 3 image --in bad.mot --bin never.bin
both 3 image --in bad.hex --bin never.bin
both 3 --system-reason image --in missing.mot --bin never.bin
both 2 image --in good.mot
both 1 diff good.mot out.mot
both 1 diff --json good.mot out.mot
both 0 diff out.mot out.hex
both 1 diff data.bin@30000 out.bin
both 1 diff m1-a.mot m2-a.mot
both 0 sum --size 100000 out.mot
both 0 sum --json --endian little --size 40000 --range 20000:40 --algo crc32,sum16-words good.mot
both 0 find --size 100000 --hex "5A A5 ?? 5A" out.bin
both 0 find --text SAMPLE m1-a.mot
both 1 find --text nowhere good.mot
both 0 sectors --catalogue catalogue --device AV29F800T out.mot
both 0 sectors --json --catalogue catalogue --device AV29F040 data.bin@70000
both 3 --system-reason info missing.mot

# Every file either build wrote, and the inputs it left alone.
files=$(cd "$work/linux" && find . -type f | wc -l)
if ! diff -r "$work/linux" "$work/win" > "$work/tree.diff"; then
  fail "the folders differ after the commands:"$'\n'"$(cat "$work/tree.diff")"
fi
written=$(cd "$work/linux" && find . -type f -newer "$work/inputs-laid-out" | wc -l)

if [ "$failures" -ne 0 ]; then
  echo "zntx: $failures differences in $commands commands"
  exit 1
fi
echo "zntx: zntx.exe and zntx agree on $commands commands (${#devices[@]} devices, $((2 * ${#devices[@]})) modules), "\
"$written files written, $files files compared"
