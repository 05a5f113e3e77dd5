#!/usr/bin/env bash
# The setup program as a user meets it, in a scratch Wine prefix: a silent install into a folder
# with a blank in its name; the uninstall entry Enlister reads; zntx.exe from the installed
# folder finds both folders from the registry with no folder given and registers the tools in
# HEW's tool database; the installed zntx.exe builds the same module as the Linux build; a
# reinstall keeps a changed list file; the uninstaller removes the programs and the entry and
# keeps the user's settings, modules and list file.
#   setup_check.sh SETUP.exe LINUX_ZNTX CATALOGUE_DIR
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SETUP.exe LINUX_ZNTX CATALOGUE_DIR" >&2; exit 2; }
setup=$(realpath "$1")
linux_zntx=$(realpath "$2")
catalogue=$(realpath "$3")

work=$(mktemp -d "${TMPDIR:-/tmp}/zx-setup.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
wineboot -i >/dev/null 2>&1
wineserver -w

failures=0
check() {   # check WHAT COMMAND...: one line per check
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

folder='C:\Zentrix Tools'
dir="$WINEPREFIX/drive_c/Zentrix Tools"
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentrix for E10A Trial'

# NSIS takes the folder from the raw command line, unquoted and last: through cmd, as a user types it.
cp "$setup" "$WINEPREFIX/drive_c/setup.exe"
install() { wine cmd /c "C:\\setup.exe /S /D=$folder"; wineserver -w; }
install
for f in Modsmith.exe Hexwright.exe Enlister.exe zntx.exe zxpack.exe Modsmith.hrf Hexwright.hrf \
         ZNTX.LST ZXE10A.LST FLASH/zxe10a_b8.rtn FLASH/onchip/zxe10a_l64i.rtn translations/qtbase_ja.qm \
         Uninstall.exe; do
  check "installed $f" test -f "$dir/$f"
done
check "no debug files installed" test -z "$(find "$dir" -name '*.debug')"
# The setup is 64-bit like the programs: its entry lies in the native view.
path=$(wine reg query "$entry" /v InstallPath 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p')
check "uninstall entry's InstallPath is the folder ($path)" test "$path" = "$folder"
check "Start menu entries" test -n "$(find "$WINEPREFIX/drive_c" -iname 'Hexwright.lnk' | head -1)"

# HEW in a folder of its own with a tool database; its entry as HEW's installer writes it.
mkdir -p "$WINEPREFIX/drive_c/HEW"
printf '[HEW_TOOLS]\r\n"C:\\HEW\\tools\\sim.hrf"\r\n[NEW_TOOLS]\r\n[OPTIONS]\r\n' > "$WINEPREFIX/drive_c/HEW/hewtools.hdb"
wine reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZxHew' /v DisplayName \
  /d 'High-performance Embedded Workshop' /f /reg:32 >/dev/null
wine reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZxHew' /v InstallLocation \
  /d 'C:\HEW' /f /reg:32 >/dev/null
shown=$(wine "$dir/zntx.exe" register --show | tr -d '\r')
check "zntx register --show names the installed folder" grep -qF "$folder" <<<"$shown"
wine "$dir/zntx.exe" register >/dev/null
db=$(tr -d '\r' < "$WINEPREFIX/drive_c/HEW/hewtools.hdb")
check "HEW's tool database names Modsmith.hrf" grep -qF "\"$folder\\Modsmith.hrf\"" <<<"$db"
check "HEW's tool database names Hexwright.hrf" grep -qF "\"$folder\\Hexwright.hrf\"" <<<"$db"

# A module from the installed folder's catalogue, by the installed zntx.exe and by the Linux
# zntx from the tree's catalogue: the same bytes.
(cd "$dir" && wine ./zntx.exe module --catalogue . --device AV29F800B --bus '32(16 x 2)' --cpu SH4 \
   --endian little --erase all -o module.mot >/dev/null)
"$linux_zntx" module --catalogue "$catalogue" --device AV29F800B --bus '32(16 x 2)' --cpu SH4 \
  --endian little --erase all -o "$work/module.mot" >/dev/null
check "installed zntx.exe's module equals the Linux build's" cmp -s "$dir/module.mot" "$work/module.mot"

# The user's files: settings, a module, a changed list file.
printf '[Initialize]\r\nFlashROM=AV29F040\r\n' > "$dir/Modsmith.INI"
mkdir -p "$dir/module"
cp "$work/module.mot" "$dir/module/zntx4e10a.mot"
printf '; mine\r\n' >> "$dir/ZNTXM.LST"
cp "$dir/ZNTXM.LST" "$work/ZNTXM.LST"
install
check "a reinstall keeps a changed list file" cmp -s "$dir/ZNTXM.LST" "$work/ZNTXM.LST"
check "a reinstall refreshes the programs" test -f "$dir/Hexwright.exe"

# The uninstaller copies itself away and runs from there: the server's end is its end.
wine "$folder\\Uninstall.exe" /S
wineserver -w
for f in Modsmith.exe Hexwright.exe Enlister.exe zntx.exe zxpack.exe Modsmith.hrf ZNTX.LST Uninstall.exe; do
  check "uninstall removed $f" test ! -e "$dir/$f"
done
check "uninstall kept Modsmith.INI" test -f "$dir/Modsmith.INI"
check "uninstall kept the module" cmp -s "$dir/module/zntx4e10a.mot" "$work/module.mot"
entry_gone() { ! wine reg query "$entry" >/dev/null 2>&1; }
check "uninstall removed the entry" entry_gone
check "uninstall removed the Start menu entries" test -z "$(find "$WINEPREFIX/drive_c" -iname 'Hexwright.lnk' | head -1)"

[ "$failures" -eq 0 ] && echo "setup check: all passed" || { echo "setup check: $failures failed"; exit 1; }
