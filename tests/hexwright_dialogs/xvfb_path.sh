#!/bin/sh
# Hexwright on a virtual X display, driven by real key presses (xdotool), the whole way a user
# goes: open an S-record file, type in the WORD view, fill a range, jump and type there, save
# as S-records and as binary. Both files must hold what objcopy makes of the expected image.
# A developer's check, not part of ctest: it needs Xvfb, xdotool and objcopy
# (source tools/deps.sh && zx_install_display_tools). With SHOT_DIR it leaves screenshots of
# the window and of the Open dialog there (ImageMagick's import).
# Usage: tests/hexwright_dialogs/xvfb_path.sh [BUILD_DIR] [SHOT_DIR]
set -eu
build=${1:-build}
shots=${2:-}
program=$build/program/hexwright
for tool in Xvfb xdotool objcopy python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
[ -x "$program" ] || { echo "missing $program: build the hexwright target first" >&2; exit 2; }

work=$(mktemp -d)
display=:$((90 + $$ % 9))
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The program folder: the program alone, so that its settings file is made there.
mkdir "$work/app"
cp "$program" "$work/app/"
# 0x200 bytes at address 0 as S3 records.
python3 - "$work/app/input.mot" <<'EOF'
import sys
data = bytes((i * 7 + 3) & 0xFF for i in range(0x200))
with open(sys.argv[1], "w", newline="") as f:
    f.write("S00600004844521B\r\n")
    for a in range(0, len(data), 16):
        chunk = data[a:a + 16]
        rec = bytes([len(chunk) + 5]) + a.to_bytes(4, "big") + chunk
        f.write("S3" + rec.hex().upper() + "%02X" % (~sum(rec) & 0xFF) + "\r\n")
    f.write("S70500000000FA\r\n")
EOF

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
sleep 1
(cd "$work/app" && QT_QPA_PLATFORM=xcb ./hexwright >"$work/app.log" 2>&1) &
app_pid=$!

window() { xdotool search --sync --onlyvisible --name "$1" | head -1; }
keys() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 60 "$1"; }
wait_gone() { i=0; while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done; }
wait_file() { i=0; while [ ! -s "$1" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done; }
shot() { if [ -n "$shots" ]; then import -window "$1" "$shots/$2"; fi; }

main=$(window "^ZNTX Binary Editor$")
# Without a window manager the keyboard returns to nobody when a dialog closes: the main
# window is given it again, as a click on it would.
focus_main() { xdotool windowfocus --sync "$main"; sleep 0.3; }
focus_main

# Open: the dialog starts in the program folder; its name field has the keyboard.
keys ctrl+o
open=$(window "^Open$")
sleep 1
shot "$open" hexwright-open.png
type_text input.mot
keys Return
wait_gone "^Open$"
focus_main

# WORD view from the menu, then two bytes typed at the first unit.
keys alt+v
sleep 0.3
keys w
type_text BEEF
# Memory fill from 0x100 over 0x40 bytes with the WORD 1234.
keys ctrl+f
window "^Memory fill$" >/dev/null
sleep 0.5
type_text 100
keys Tab
type_text 40
keys Tab Tab
type_text 1234
shot root hexwright-fill.png
keys Return
wait_gone "^Memory fill$"
focus_main
# Jump to 0x180 and type there.
keys ctrl+j
window "^Address jump$" >/dev/null
sleep 0.5
type_text 180
keys Return
wait_gone "^Address jump$"
focus_main
type_text CAFE

# Save with the S-record type, then with the binary type (Tab from the name field reaches the
# type list), each by a name without extension.
keys ctrl+s
window "^Save$" >/dev/null
sleep 0.5
type_text out
keys Return
wait_gone "^Save$"
wait_file "$work/app/out.mot"
focus_main
keys ctrl+s
window "^Save$" >/dev/null
sleep 0.5
keys Tab Down shift+Tab
type_text out
keys Return
wait_gone "^Save$"
wait_file "$work/app/out.bin"
sleep 0.5

python3 - "$work/expected.bin" <<'EOF'
import sys
image = bytearray((i * 7 + 3) & 0xFF for i in range(0x200))
image[0:2] = b"\xbe\xef"
for a in range(0x100, 0x140, 2):
    image[a:a + 2] = b"\x12\x34"
image[0x180:0x182] = b"\xca\xfe"
open(sys.argv[1], "wb").write(image)
EOF
status=0
objcopy -I srec -O binary "$work/app/out.mot" "$work/out_mot.bin" || status=1
for f in "$work/out_mot.bin" "$work/app/out.bin"; do
  if cmp "$work/expected.bin" "$f"; then echo "same as expected: $(basename "$f")"; else status=1; fi
done
[ "$status" -eq 0 ] && echo "xvfb path: passed" || { echo "xvfb path: FAILED"; cat "$work/app.log"; }
exit "$status"
