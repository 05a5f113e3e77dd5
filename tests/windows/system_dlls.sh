#!/usr/bin/env bash
# The Windows programs of the cross build need no DLL beside them: each imports only DLLs that
# every Windows has. A library linked by its import library instead of statically shows here
# (Wine provides some DLLs that Windows does not, so running under Wine does not show it), as
# does a system DLL that costs the program's start dearly (shell32 pulls user32 and gdi32 in).
#   system_dlls.sh PROGRAM.exe...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 PROGRAM.exe..." >&2; exit 2; }
allowed=' kernel32.dll advapi32.dll msvcrt.dll '
# The windowed programs have Qt linked in, and Qt draws, types and talks to the shell through
# the system's own DLLs, every one of them part of Windows 10 (the api-ms-win-* names are the
# system's API sets).
windowed=' authz.dll comdlg32.dll d3d11.dll d3d9.dll dwmapi.dll dwrite.dll dxgi.dll gdi32.dll imm32.dll
  netapi32.dll ole32.dll oleaut32.dll api-ms-win-core-winrt-l1-1-0.dll
  api-ms-win-core-winrt-string-l1-1-0.dll api-ms-win-core-synch-l1-2-0.dll shcore.dll shell32.dll
  shlwapi.dll user32.dll userenv.dll uxtheme.dll version.dll winmm.dll ws2_32.dll wtsapi32.dll '
failures=0
for exe in "$@"; do
  case $(basename "$exe") in
    Modsmith.exe|Hexwright.exe|Enlister.exe) ok="$allowed $(echo $windowed) " ;;
    *) ok=$allowed ;;
  esac
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  for dll in $dlls; do
    case $ok in
      *" $dll "*) ;;
      *) echo "FAILED: $(basename "$exe") imports $dll"; failures=$((failures + 1)) ;;
    esac
  done
  echo "$(basename "$exe"): $(echo $dlls)"
done
[ "$failures" -eq 0 ]
