#pragma once
// The small texts zntx reads from its command line besides what the argument parser knows:
// hex numbers as the dialogs take them, a path with its dialog fields after an '@', a fill.

#include "common/byteorder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zx {

// One to eight hex digits of either case, as the dialogs' fields take them; a leading 0x is
// allowed for scripts. False for anything else.
bool ParseHexArg(const std::string& text, uint32_t& value);

// "PATH@A:B:C": the path and up to maxFields hex fields after its last '@', each of which may
// be left empty to keep its default. A text whose part after the last '@' is not such a list
// is a path as a whole; a path that holds an '@' of its own is given with a trailing '@'.
struct PathFields {
    std::string path;
    std::vector<std::optional<uint32_t>> fields;   // maxFields entries
};
// False with the reason in error for a field that is not a hex number or too many fields.
bool ParsePathFields(const std::string& text, size_t maxFields, PathFields& out, std::string& error);

// "START:SIZE:VALUE[:byte|word|long]", the widths of the fill dialog.
struct FillArg {
    uint32_t start = 0;
    uint32_t size = 0;
    uint32_t value = 0;
    UnitWidth width = UnitWidth::Byte;
};
bool ParseFillArg(const std::string& text, FillArg& out, std::string& error);

} // namespace zx
