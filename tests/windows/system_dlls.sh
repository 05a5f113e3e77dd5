#!/usr/bin/env bash
# The Windows programs of the cross build need no DLL beside them: each imports only DLLs that
# every Windows has. A library linked by its import library instead of statically shows here
# (Wine provides some DLLs that Windows does not, so running under Wine does not show it), as
# does a system DLL that costs the program's start dearly (shell32 pulls user32 and gdi32 in).
#   system_dlls.sh PROGRAM.exe...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 PROGRAM.exe..." >&2; exit 2; }
allowed=' kernel32.dll advapi32.dll msvcrt.dll '
failures=0
for exe in "$@"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  for dll in $dlls; do
    case $allowed in
      *" $dll "*) ;;
      *) echo "FAILED: $(basename "$exe") imports $dll"; failures=$((failures + 1)) ;;
    esac
  done
  echo "$(basename "$exe"): $(echo $dlls)"
done
[ "$failures" -eq 0 ]
