#pragma once
// The CPUs a module can be made for; a CPU is its index in this table, the settings store
// its name.

namespace zx {

inline constexpr int kCpuCount = 5;
inline constexpr const char* theCpuNames[kCpuCount] = {"SH2", "SH2A", "SH3", "SH4", "SH4A"};

// SH2 and SH2A modules are always big-endian: only the later CPUs let the byte order be chosen.
constexpr bool IsEndianChoosable(int nCpu)
{
    return nCpu >= 2;
}

} // namespace zx
