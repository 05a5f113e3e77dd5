#!/usr/bin/env bash
# Enlister's core on the real registry against the Linux one, on one Wine prefix. For each state
# of the uninstall entries, written with Wine's own `reg add` into the 32-bit view (/reg:32),
# the native one (/reg:64) or both, the Windows build of registry_probe asks the registry (Wine's
# registry server) and the Linux build reads the prefix's system.reg; each finds HEW's folder and
# the toolkit's and registers the tools in a fresh copy of the same folders with hewtools.hdb.
# What they print, and every file under C:\zx afterwards, must be the same bytes (the Windows
# probe's CR LF line ends aside, see zntx_same.sh), and what they found must be what the case
# expects. zntx register, which takes its registry from the same place as the probe and
# Enlister's window, is run too: on Windows with no folders given it must find and register
# what the probe did, and with --show print the folders the Linux zntx finds in the prefix.
# The two zntx builds are taken from beside the probes (BUILD/program/zntx[.exe]).
#   registry_same.sh LINUX_PROBE WINDOWS_PROBE [SCRATCH_PREFIX]
# Without SCRATCH_PREFIX a prefix of its own is made (wineboot, some seconds) and removed; a
# prefix given is written to, its uninstall entries replaced: give only a prefix nobody uses.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 LINUX_PROBE WINDOWS_PROBE [SCRATCH_PREFIX]" >&2; exit 2; }
linux_probe=$(realpath "$1")
win_probe=$(realpath "$2")
linux_zntx=$(dirname "$linux_probe")/../program/zntx
win_zntx=$(dirname "$win_probe")/../program/zntx.exe
for f in "$linux_probe" "$win_probe" "$linux_zntx" "$win_zntx"; do
  [ -f "$f" ] || { echo "missing $f: build the registry_probe and zntx targets" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zx-registry.XXXXXX")
export WINEDEBUG=-all WINEARCH=win64
if [ $# -ge 3 ]; then
  export WINEPREFIX=$(realpath "$3")
  trap 'rm -rf "$work"' EXIT
else
  export WINEPREFIX=$work/prefix
  trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
  wineboot -i >/dev/null 2>&1
fi
wineserver -w

uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
hew_name='High-performance Embedded Workshop'
drive_c=$WINEPREFIX/drive_c

# A tool database in HEW's form: sections, CR LF, a line in code page 932 that both
# builds must copy byte for byte.
printf '[HEW_TOOLS]\r\n"C:\\HEW\\tools\\sim.hrf"\r\n; \x83\x63\x81\x5b\x83\x8b\r\n[NEW_TOOLS]\r\n"C:\\Old\\old.hrf"\r\n[OPTIONS]\r\nAutoLoad=1\r\n' \
  > "$work/hewtools.hdb"
printf '[HEW_TOOLS]\r\n"C:\\HEW\\tools\\sim.hrf"\r\n[OPTIONS]\r\n' > "$work/nosection.hdb"
tool_dirs=(Zentrix32 Zentrix64 'Werkzeuge Ü' 'ツール～')

# The folders under C:\zx as a case starts: both HEW folders with the database (or the variant
# given), the tool folders empty.
lay_out() {
  local db=$1
  rm -rf "$drive_c/zx"
  mkdir -p "$drive_c/zx"
  local d
  for d in HEW32 HEW64; do
    mkdir "$drive_c/zx/$d"
    [ "$db" = none ] || cp "$work/$db" "$drive_c/zx/$d/hewtools.hdb"
  done
  for d in "${tool_dirs[@]}"; do mkdir "$drive_c/zx/$d"; done
}

# Sets the uninstall entries: arguments VIEW SUBKEY NAME DATA, four at a time; VIEW 32 or 64.
# Every entry of an earlier state goes first, the Uninstall keys with them ("none" leaves them
# out altogether).
set_entries() {
  in_wine reg delete "$uninstall" /f /reg:32 >/dev/null 2>&1 || true
  in_wine reg delete "$uninstall" /f /reg:64 >/dev/null 2>&1 || true
  if [ "${1:-}" = none ]; then return; fi
  in_wine reg add "$uninstall" /f /reg:32 >/dev/null
  in_wine reg add "$uninstall" /f /reg:64 >/dev/null
  while [ $# -ge 4 ]; do
    in_wine reg add "$uninstall\\$2" /v "$3" /d "$4" /f "/reg:$1" >/dev/null
    shift 4
  done
}

# Every Wine command of a state runs in the locale held in $locale: Wine sets the system's code
# page (the ACP the cores read) from it at each start.
in_wine() { env "${locale[@]}" wine "$@"; }

states=0
variants=0
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# check_state NAME HEW TOOLS "DATABASE:RESULT ..." ENTRIES...
# DATABASE is the file laid out as each HEW folder's hewtools.hdb (none: no database), RESULT the
# probe's "register" line with _ for blanks. Wine writes system.reg, which the Linux probe reads,
# when its server ends: a server that outlives its last program by one second keeps that wait
# short.
check_state() {
  local name=$1 hew=$2 tools=$3 variants_of_state=$4
  shift 4
  states=$((states + 1))
  wineserver -p1
  set_entries "$@"
  local v db expect
  for v in $variants_of_state; do
    db=${v%%:*}
    lay_out "$db"
    in_wine "$win_probe" > "$work/win-$states-$db.txt"
    rm -rf "$work/win-$states-$db"; cp -a "$drive_c/zx" "$work/win-$states-$db"
  done
  # zntx.exe register on the first variant's folders, with nothing given.
  local first=${variants_of_state%% *}
  lay_out "${first%%:*}"
  in_wine "$win_zntx" register --show | tr -d '\r' > "$work/win-$states-show.txt"
  local zntx_status=0
  in_wine "$win_zntx" register > "$work/win-$states-zntx.txt" 2>&1 || zntx_status=$?
  rm -rf "$work/win-$states-zntx"; cp -a "$drive_c/zx" "$work/win-$states-zntx"
  wineserver -w
  check_zntx "$name" "$hew" "$tools" "${first%%:*}" "${first#*:}" "$zntx_status"
  for v in $variants_of_state; do
    variants=$((variants + 1))
    db=${v%%:*}
    expect=${v#*:}
    expect=${expect//_/ }
    lay_out "$db"
    "$linux_probe" "$WINEPREFIX" | perl -pe 's/\n/\r\n/' > "$work/linux-$states-$db.txt"
    local label="$name, database $db"
    cmp -s "$work/linux-$states-$db.txt" "$work/win-$states-$db.txt" ||
      fail "$label: the probes printed differently:"$'\n'"$(diff "$work/linux-$states-$db.txt" "$work/win-$states-$db.txt" | tr -d '\r')"
    diff -r "$drive_c/zx" "$work/win-$states-$db" >/dev/null ||
      fail "$label: the folders differ after the registration:"$'\n'"$(diff -r "$drive_c/zx" "$work/win-$states-$db" || true)"
    local got
    got=$(tr -d '\r' < "$work/win-$states-$db.txt")
    grep -qxF "hew        $hew" <<<"$got" || fail "$label: HEW's folder is not '$hew':"$'\n'"$got"
    grep -qxF "tools      $tools" <<<"$got" || fail "$label: the tools' folder is not '$tools':"$'\n'"$got"
    grep -qxF "register   $expect" <<<"$got" || fail "$label: the registration is not '$expect':"$'\n'"$got"
  done
}

# check_zntx NAME HEW TOOLS DATABASE RESULT STATUS: what zntx.exe register did in the state's
# first variant. It shows the folders the Linux zntx finds in the prefix; it registers exactly
# as the probe did, or, where the probe offered no registration, exits with status 2 naming
# the registry's uninstall entries, the folders untouched.
check_zntx() {
  local name=$1 hew=$2 tools=$3 db=$4 expect=$5 status=$6 label="$1, zntx register"
  "$linux_zntx" register --prefix "$WINEPREFIX" --show | grep -v '^prefix ' > "$work/linux-$states-show.txt"
  cmp -s "$work/linux-$states-show.txt" "$work/win-$states-show.txt" ||
    fail "$label --show: the two builds printed differently:"$'\n'"$(diff "$work/linux-$states-show.txt" "$work/win-$states-show.txt")"
  grep -qxF "hew     $hew" "$work/win-$states-show.txt" || fail "$label --show: HEW's folder is not '$hew'"
  grep -qxF "tools   $tools" "$work/win-$states-show.txt" || fail "$label --show: the tools' folder is not '$tools'"
  case $expect in
    not_offered)
      [ "$status" -eq 2 ] && grep -qF "the registry's uninstall entries" "$work/win-$states-zntx.txt" ||
        fail "$label: status $status, not 2 naming the registry's entries: $(tr -d '\r' < "$work/win-$states-zntx.txt")"
      lay_out "$db"
      diff -r "$drive_c/zx" "$work/win-$states-zntx" >/dev/null || fail "$label: the folders changed without a registration"
      ;;
    1_done)
      [ "$status" -eq 0 ] || fail "$label: status $status: $(tr -d '\r' < "$work/win-$states-zntx.txt")"
      diff -r "$work/win-$states-$db" "$work/win-$states-zntx" >/dev/null ||
        fail "$label: the folders differ from the probe's registration:"$'\n'"$(diff -r "$work/win-$states-$db" "$work/win-$states-zntx" || true)"
      ;;
    *)
      [ "$status" -ne 0 ] || fail "$label: status 0 where the probe's registration failed ($expect)"
      ;;
  esac
}

locale=(LC_ALL=C.UTF-8)
hew32=(32 ZxHew DisplayName "$hew_name" 32 ZxHew InstallLocation 'C:\zx\HEW32')
hew64=(64 ZxHew DisplayName "$hew_name" 64 ZxHew InstallLocation 'C:\zx\HEW64')
tools32=(32 'Zentrix for E10A Trial' InstallPath 'C:\zx\Zentrix32\')
tools64=(64 'Zentrix for E10A Trial' InstallPath 'C:\zx\Zentrix64\')
# An entry of another program before HEW's, whose folder must not be taken.
other32=(32 Aaa DisplayName 'High-performance Embedded Workshop Demo' 32 Aaa InstallLocation 'C:\zx\HEW64')

check_state "32-bit view alone" 'C:\zx\HEW32' 'C:\zx\Zentrix32' \
  "hewtools.hdb:1_done nosection.hdb:0_no-tool-section" \
  "${other32[@]}" "${hew32[@]}" "${tools32[@]}"
check_state "native view alone" 'C:\zx\HEW64' 'C:\zx\Zentrix64' "hewtools.hdb:1_done none:0_open-database" \
  "${hew64[@]}" "${tools64[@]}"
check_state "both views, the 32-bit one first" 'C:\zx\HEW32' 'C:\zx\Zentrix32' "hewtools.hdb:1_done" \
  "${hew64[@]}" "${tools64[@]}" "${hew32[@]}" "${tools32[@]}"
check_state "HEW in the 32-bit view, the toolkit in the native one" 'C:\zx\HEW32' 'C:\zx\Zentrix64' \
  "hewtools.hdb:1_done" "${hew32[@]}" "${tools64[@]}"
check_state "HEW's entry missing" '' 'C:\zx\Zentrix32' "hewtools.hdb:not_offered" "${other32[@]}" "${tools32[@]}"
check_state "the toolkit's entry missing" 'C:\zx\HEW64' '' "hewtools.hdb:not_offered" "${hew64[@]}"
check_state "no Uninstall key" '' '' "hewtools.hdb:not_offered" none
check_state "a folder in code page 1252" 'C:\zx\HEW32' 'C:\zx\Werkzeuge Ü' "hewtools.hdb:1_done" \
  "${hew32[@]}" 32 'Zentrix for E10A Trial' InstallPath 'C:\zx\Werkzeuge Ü'

# Wine takes the code page from the locale's name, and needs the C library to know the locale
# to read its arguments as UTF-8: a Japanese locale is compiled for this run alone.
if localedef -i ja_JP -f UTF-8 "$work/ja_JP.UTF-8" >/dev/null 2>&1; then
  locale=(LOCPATH="$work" LC_ALL=ja_JP.UTF-8)
  check_state "a folder in code page 932" 'C:\zx\HEW32' 'C:\zx\ツール～' "hewtools.hdb:1_done" \
    "${hew32[@]}" 32 'Zentrix for E10A Trial' InstallPath 'C:\zx\ツール～'
  LC_ALL=C grep -qF $'"C:\\zx\\\x83\x63\x81\x5b\x83\x8b\x81\x60\\Modsmith.hrf"' "$drive_c/zx/HEW32/hewtools.hdb" ||
    fail "code page 932: the tool line is not in code page 932"
  locale=(LC_ALL=C.UTF-8)
else
  fail "no Japanese locale could be made (localedef, Debian's locales package): the code page 932 case did not run"
fi

if [ "$failures" -ne 0 ]; then
  echo "registry: $failures checks failed in $variants registrations"
  exit 1
fi
echo "registry: Windows and Linux cores agree on $states registry states, $variants registrations; zntx.exe register finds and registers as they do"
