#!/usr/bin/env bash
# `cmake --install` puts zntx's manual page where man looks for it under the prefix, and man
# shows it from there; laying out a program folder alone writes no page outside it.
set -uo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" --component man >"$tmp/log" 2>&1 ||
  { cat "$tmp/log" >&2; fail "cmake --install --component man failed"; }
page=$tmp/prefix/share/man/man1/zntx.1
[ -f "$page" ] || fail "no page at $page: $(find "$tmp/prefix" -type f)"

if command -v man >/dev/null; then
  found=$(MANPATH="$tmp/prefix/share/man" man -w zntx 2>&1) || fail "man -w zntx: $found"
  [ "$found" = "$page" ] || fail "man -w zntx found $found, not $page"
  MANPATH="$tmp/prefix/share/man" MANWIDTH=80 man -P cat zntx >"$tmp/shown" 2>&1 ||
    fail "man zntx: $(cat "$tmp/shown")"
  # Through a file: grep -q leaving a pipe at its first match kills col with SIGPIPE when col
  # writes the page in more than one piece, which pipefail counts as a failure.
  col -b <"$tmp/shown" >"$tmp/plain"
  grep -q "zntx module" "$tmp/plain" || fail "man zntx shows no 'zntx module': $(head -5 "$tmp/shown")"
elif [ "${CI:-}" = true ]; then
  fail "man is missing (package man-db)"
fi

# The zntx component alone, as used for a program folder, stays inside that folder.
cmake -DZX_PROGRAM_DIR="$tmp/folder" -DCMAKE_INSTALL_PREFIX="$tmp/other" -DCMAKE_INSTALL_COMPONENT=zntx \
  -P "$build/cmake_install.cmake" >"$tmp/log" 2>&1 || { cat "$tmp/log" >&2; fail "zntx component failed"; }
[ ! -e "$tmp/other" ] || fail "the zntx component wrote outside the program folder: $(find "$tmp/other")"
echo "man page installed at share/man/man1 and shown by man"
