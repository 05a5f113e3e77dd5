# Windows programs from this machine: Debian's mingw-w64 for x86-64 with POSIX threads
# (std::thread), linked statically so no mingw DLL has to be found beside them. The results run
# under Wine, which ctest and gtest's discovery use as the emulator.
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# zlib too: Debian's mingw zlib comes with an import library for zlib1.dll, which Wine happens to
# provide and Windows does not.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Only the cores, zntx, zxpack and their tests: Qt for Windows is not on this machine.
set(ZX_CORES_ONLY ON CACHE BOOL "Build the cores, zntx, zxpack and their tests only, without Qt")
