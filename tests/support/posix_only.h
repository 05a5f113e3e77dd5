#pragma once
// What only one system has: named pipes as files, devices by path (/dev/full), dropping
// privileges, resource limits. A case that needs one names it and shows as skipped elsewhere.

#include <gtest/gtest.h>

#ifdef _WIN32
#define ZX_POSIX_ONLY(what) GTEST_SKIP() << (what) << ": a POSIX system's own"
#else
#define ZX_POSIX_ONLY(what) static_cast<void>(0)
#endif
