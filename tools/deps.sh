#!/usr/bin/env bash
# Installs the Debian packages the toolkit builds, tests and runs with, when any is missing.
# Sourced by run.sh and test.sh.
zx_install_deps() {
  local wanted=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
                libbenchmark-dev libcli11-dev zlib1g-dev binutils srecord fonts-ipafont-gothic
                qt6-translations-l10n python3 man-db time gcc-sh4-linux-gnu binutils-sh-elf "$@")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "These packages are missing and installing them needs root or sudo: ${missing[*]}" >&2
      return 1
    fi
  fi
  "${sudo[@]}" apt-get update -qq || return 1
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ${ZX_APT_FLAGS:-} "${missing[@]}" || return 1
}

# For developers who look at the programs on a virtual display (no test needs these): Xvfb,
# the openbox window manager (title bars, as a desktop draws them), xdotool and ImageMagick's
# import. ImageMagick's recommends are left out: they bring a font that becomes the default
# monospace.
#   source tools/deps.sh && zx_install_display_tools
zx_install_display_tools() {
  ZX_APT_FLAGS=--no-install-recommends zx_install_deps xvfb xauth openbox xdotool imagemagick
}

# The fuzz targets' own needs, for tools/fuzz.sh only: clang and its libFuzzer and sanitizer
# runtimes. The normal build never needs them.
zx_install_fuzz_deps() {
  zx_install_deps clang libclang-rt-dev
}

# The Windows cross build's own needs, for ./test.sh --windows only: mingw-w64 for x86-64 with
# POSIX threads, Wine to run the results (64-bit), and GoogleTest's sources to build it for
# the target; locales for the Japanese locale the registry check makes (Wine's code page 932).
# nsis makes the setup program when Qt for Windows is built.
# The normal build never needs them.
zx_install_windows_deps() {
  zx_install_deps g++-mingw-w64-x86-64-posix wine wine64 googletest libz-mingw-w64-dev locales nsis
}
