#!/usr/bin/env bash
# `cmake --install` lays out a complete program folder at a prefix, and installing again
# (after a rebuild, or from a new build tree) never replaces what the user keeps there: list
# files, routine files under FLASH/, modules under module/, the settings files.
set -uo pipefail
build=$1
sample=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
folder=$prefix/share/zentrix-e10a

install_all() {
  cmake --install "$build" --prefix "$prefix" >"$tmp/log" 2>&1 || { cat "$tmp/log" >&2; fail "cmake --install failed"; }
}

# 1. A fresh prefix gets the whole folder.
install_all
for f in modsmith enlister zxpack; do
  [ -x "$folder/$f" ] || fail "$f missing or not executable"
done
for f in Modsmith.hrf Hexwright.hrf ZNTX.LST ZNTXP.LST ZNTXF.LST ZNTXFI.LST ZNTXM.LST ZXE10A.LST \
         FLASH/zxe10a_b8.rtn FLASH/onchip/zxe10a_l64i.rtn; do
  [ -f "$folder/$f" ] || fail "$f missing"
done
[ -d "$folder/module" ] || fail "module/ missing"
cmp -s "$sample/ZNTXF.LST" "$folder/ZNTXF.LST" || fail "ZNTXF.LST is not the sample's"
[ -z "$(find "$folder" -type l)" ] || fail "the folder holds links into the build tree"
for p in modsmith enlister; do
  entry=$prefix/share/applications/zentrix-$p.desktop
  [ -f "$entry" ] || fail "no desktop entry for $p"
  grep -qx "Exec=\"$folder/$p\"" "$entry" || fail "$p's entry starts something else: $(grep Exec "$entry")"
  grep -qx "Icon=zentrix-$p" "$entry" || fail "$p's entry names no icon"
  compgen -G "$prefix/share/icons/hicolor/*x*/apps/zentrix-$p.png" >/dev/null || fail "no icon for $p"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
  fi
done

# 2. The user works in the folder: own list files, a changed routine file, settings, a module.
printf 'Title=My chip\r\n' >"$folder/ZNTXF.LST"
printf 'user routine' >"$folder/FLASH/zxe10a_b8.rtn"
printf '[Initialize]\r\nFROM_CPU=SH4\r\n' >"$folder/Modsmith.INI"
printf '[Initialize]\r\n' >"$folder/Hexwright.INI"
printf 'S0030000FC\r\n' >"$folder/module/zntx4e10a.mot"
rm "$folder/ZNTXM.LST"
(cd "$folder" && find . -type f ! -name modsmith ! -name enlister ! -name zxpack ! -name '*.hrf' \
   ! -name hexwright ! -name zntx -exec md5sum {} + | sort) >"$tmp/before"

# 3. Installing again refreshes the programs and keeps every user file, and brings back no
# sample list file the user removed.
printf 'stale' >"$folder/Modsmith.hrf"
install_all
(cd "$folder" && find . -type f ! -name modsmith ! -name enlister ! -name zxpack ! -name '*.hrf' \
   ! -name hexwright ! -name zntx -exec md5sum {} + | sort) >"$tmp/after"
diff "$tmp/before" "$tmp/after" >&2 || fail "user files changed by a second install"
[ ! -e "$folder/ZNTXM.LST" ] || fail "a removed sample list file came back"
! grep -q stale "$folder/Modsmith.hrf" || fail "Modsmith.hrf not refreshed"

# 4. A folder given at install time (as run.sh does) gets one program and the catalogue.
home=$tmp/home
cmake -DZX_PROGRAM_DIR="$home" -DCMAKE_INSTALL_COMPONENT=modsmith -P "$build/cmake_install.cmake" >"$tmp/log" 2>&1 ||
  { cat "$tmp/log" >&2; fail "component install failed"; }
[ -x "$home/modsmith" ] && [ -x "$home/zxpack" ] && [ -f "$home/ZXE10A.LST" ] || fail "modsmith component incomplete"
[ ! -e "$home/enlister" ] || fail "enlister laid out with modsmith's component"

# 5. A folder holding only the user's own catalogue file gets no sample list files beside it.
own=$tmp/own
mkdir -p "$own"
printf 'Serial=01\r\n' >"$own/ZNTXM.LST"
cmake -DZX_PROGRAM_DIR="$own" -DCMAKE_INSTALL_COMPONENT=modsmith -P "$build/cmake_install.cmake" >"$tmp/log" 2>&1 ||
  fail "install into a folder with a catalogue failed"
[ ! -e "$own/ZNTX.LST" ] && [ ! -e "$own/FLASH" ] || fail "sample catalogue copied beside the user's"
[ "$(cat "$own/ZNTXM.LST")" = "$(printf 'Serial=01\r\n')" ] || fail "the user's list file changed"
echo "program folder laid out and kept"
