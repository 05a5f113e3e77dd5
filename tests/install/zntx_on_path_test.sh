#!/usr/bin/env bash
# `cmake --install` puts zntx on the PATH: PREFIX/bin/zntx, a relative link to the program
# folder's copy, which still finds the catalogue beside itself when called by its name, from
# any folder, after a second install and with the whole prefix moved elsewhere.
set -uo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

install_at() {
  cmake --install "$build" --prefix "$1" >"$tmp/log" 2>&1 || { cat "$tmp/log" >&2; fail "cmake --install failed"; }
}

# Called by name from an unrelated folder, the module command reads the program folder's
# catalogue (no --catalogue given).
check_runs() {
  local prefix=$1 what=$2
  (cd "$tmp/elsewhere" && PATH="$prefix/bin:/usr/bin:/bin" zntx module --list >"$tmp/out" 2>&1) ||
    { cat "$tmp/out" >&2; fail "$what: zntx on the PATH failed"; }
  grep -q "AV29F040" "$tmp/out" || { head -5 "$tmp/out" >&2; fail "$what: no device of the catalogue listed"; }
}

mkdir -p "$tmp/elsewhere"
prefix=$tmp/prefix
install_at "$prefix"
link=$prefix/bin/zntx
[ -L "$link" ] || fail "$link is not a link"
target=$(readlink "$link")
[ "${target#/}" = "$target" ] || fail "the link is absolute: $target"
[ "$(readlink -f "$link")" = "$(readlink -f "$prefix/share/zentrix-e10a/zntx")" ] ||
  fail "the link leads to $(readlink -f "$link")"
check_runs "$prefix" "first install"

install_at "$prefix"
[ -L "$link" ] || fail "a second install left no link"
check_runs "$prefix" "second install"

mv "$prefix" "$tmp/moved"
check_runs "$tmp/moved" "moved prefix"

# run.sh's form lays out a folder only, never a link in the prefix's bin.
cmake -DZX_PROGRAM_DIR="$tmp/folder" -DCMAKE_INSTALL_PREFIX="$tmp/other" -DCMAKE_INSTALL_COMPONENT=zntx \
  -P "$build/cmake_install.cmake" >"$tmp/log" 2>&1 || { cat "$tmp/log" >&2; fail "folder install failed"; }
[ -x "$tmp/folder/zntx" ] || fail "zntx missing from the folder"
[ ! -e "$tmp/other/bin/zntx" ] || fail "a folder install made a link in the prefix"
echo "zntx on the PATH: ok"
