#pragma once
// The names of the temporary files a whole-file save makes beside its target (see
// atomicfile.h), shared by both implementations.

#include <cstdint>
#include <string>
#include <string_view>

namespace zx {

inline constexpr char kTempMarker[] = ".zxtmp-";

// The writing process of a temporary named "<base>.zxtmp-<pid>-XXXXXX", or 0 when the name is
// not one of ours for that base. Names are compared as the file system compares them: with
// regard to case here, without on Windows.
uint64_t TempWriterId(std::string_view name, const std::string& base);

} // namespace zx
