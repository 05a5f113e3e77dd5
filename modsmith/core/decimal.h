#pragma once
// The signed decimal reading that the catalogue texts (device type, access widths, bus size
// texts, sector layouts) get: leading white space skipped, one optional sign, digits up to
// the first other character, no digits giving 0. Values past 32 bits saturate.

#include <cstdint>
#include <string_view>

namespace zx {

int32_t ParseSignedDecimal(std::string_view text);

} // namespace zx
