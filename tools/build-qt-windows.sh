#!/usr/bin/env bash
# Builds Qt for Windows (x86-64, mingw-w64 with POSIX threads, static) from Debian's source
# package of qt6-base, the same version as the Linux build's Qt, into a cache outside the tree:
#   tools/build-qt-windows.sh            build it unless the cache has it; print its folder
#   tools/build-qt-windows.sh --where    print the folder a finished build is in (exit 1 if none)
# The cache is $ZX_QT_WINDOWS_CACHE, else ~/.cache/zentrix/qt-windows; each build has its own
# folder named after the source version and the compiler version, so a new Qt or a new compiler
# builds anew and an unchanged pair takes seconds. A build counts only once its "complete" mark is
# written, after the install: an interrupted build leaves no folder a later run takes as good
# (it resumes from its build folder instead). About an hour on two cores.
#
# Only what the programs use is built: Core, Gui, Widgets and Test, the windows and offscreen
# platform plugins, PNG (the icons). No network, sql, dbus, opengl, printing, xml, concurrent.
# Pen tablets are left out as well: Debian's source leaves out the wintab header they need.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${ZX_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zentrix/qt-windows}
cxx=x86_64-w64-mingw32-g++-posix

# The source version is the one of the host Qt this build is paired with (its tools, moc and
# rcc, run during the build and during the project's own).
zx_qt_key() {
  local qtver gccver
  qtver=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) || return 1
  gccver=$("$cxx" -dumpfullversion 2>/dev/null) || return 1
  echo "qt-${qtver//[^A-Za-z0-9.+-]/_}-mingw-${gccver}"
}

if [ "${1:-}" = "--where" ]; then
  key=$(zx_qt_key) || exit 1
  [ -f "$cache/$key/zx-complete" ] || exit 1
  echo "$cache/$key"
  exit 0
fi

source "$here/tools/deps.sh"
zx_install_windows_deps
zx_install_deps dpkg-dev xz-utils

key=$(zx_qt_key)
prefix=$cache/$key
if [ -f "$prefix/zx-complete" ]; then
  echo "Qt for Windows is built: $prefix"
  exit 0
fi

start=$(date +%s)
work=$cache/work-$key
mkdir -p "$work"
qtver=$(dpkg-query -W -f='${Version}' qt6-base-dev)

# The source package, fetched through a source list of this script's own made from the system's
# apt entries (deb-src beside each deb), with its own package lists: the system's apt setup is
# left as it is.
src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' -print -quit)
if [ -z "$src" ] || [ ! -f "$work/unpacked" ]; then
  echo "== Fetching the source of qt6-base $qtver"
  rm -rf "$work/apt" "$work"/qt6-base[-_]* "$work/unpacked"
  mkdir -p "$work/apt/lists/partial" "$work/apt/sources.list.d"
  : > "$work/apt/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$work/apt/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" > "$work/apt/sources.list.d/$(basename "$f")"
  done
  aptopts=(-o "Dir::Etc::SourceList=$work/apt/sources.list"
           -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
           -o "Dir::State::Lists=$work/apt/lists"
           -o "Dir::Cache::archives=$work/apt/archives"
           -o APT::Sandbox::User=root)
  apt-get "${aptopts[@]}" update -qq
  (cd "$work" && apt-get "${aptopts[@]}" source --download-only -qq "qt6-base=$qtver")
  echo "== Unpacking"
  (cd "$work" && dpkg-source -x --no-check qt6-base_*.dsc >/dev/null)
  touch "$work/unpacked"
  src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' -print -quit)
fi

# Qt 6.4's windows platform plugin asks for dynamic OpenGL, on by default for Windows, without
# asking whether OpenGL is built at all: with OpenGL off it does not compile. The one place is
# mended here (the same guard as the rest of the plugin); the sed finds nothing the second time.
sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
  "$src/src/plugins/platforms/windows/qwindowswindow.cpp"

echo "== Configuring Qt in $work/build"
cmake -S "$src" -B "$work/build" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-compilers.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
  -DFEATURE_vulkan=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DFEATURE_tabletevent=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
  > "$work/configure.log" 2>&1 || { tail -40 "$work/configure.log"; exit 1; }

echo "== Building (about an hour on two cores; the log is $work/build.log)"
jobs=${ZX_JOBS:-$(nproc 2>/dev/null || echo 2)}
# Ninja's own progress line, one in fifty, so a long build shows that it moves.
if ! cmake --build "$work/build" -j "$jobs" 2>&1 | tee "$work/build.log" |
     awk 'NR % 50 == 0 {print; fflush()}'; then
  grep -B2 -A12 'FAILED:' "$work/build.log" | head -60
  exit 1
fi

echo "== Installing into $prefix"
rm -rf "$prefix"
cmake --install "$work/build" > "$work/install.log" 2>&1 || { tail -20 "$work/install.log"; exit 1; }
date -u +%FT%TZ > "$prefix/zx-complete"
rm -rf "$work"
echo "Qt for Windows is built in $(( ($(date +%s) - start) / 60 )) min: $prefix"
