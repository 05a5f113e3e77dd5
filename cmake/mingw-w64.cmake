# Windows programs from this machine: Debian's mingw-w64 for x86-64 with POSIX threads
# (std::thread), linked statically so no mingw DLL has to be found beside them. The results run
# under Wine, which ctest and gtest's discovery use as the emulator.
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#         [-DZX_QT_WINDOWS_DIR="$(tools/build-qt-windows.sh --where)"]
# With Qt for Windows (built by tools/build-qt-windows.sh) everything is built, the windowed
# programs and their tests too; without it only the cores, zntx, zxpack and their tests.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-compilers.cmake)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# zlib too: Debian's mingw zlib comes with an import library for zlib1.dll, which Wine happens to
# provide and Windows does not.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

if(ZX_QT_WINDOWS_DIR)
  # Qt's libraries are the target's; its tools (moc, rcc, uic) are the host Qt's of the same
  # version.
  list(APPEND CMAKE_FIND_ROOT_PATH "${ZX_QT_WINDOWS_DIR}")
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
  set(ZX_CORES_ONLY OFF CACHE BOOL "Build the cores, zntx, zxpack and their tests only, without Qt" FORCE)
else()
  set(ZX_CORES_ONLY ON CACHE BOOL "Build the cores, zntx, zxpack and their tests only, without Qt" FORCE)
endif()
