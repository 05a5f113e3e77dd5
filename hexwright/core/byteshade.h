#pragma once
// Which of three looks a unit of the hex view gets: typed bytes stand out; bytes of a 64-byte
// block that holds no data (never loaded, typed or filled) are drawn paler than the others,
// since a record save (S-records, Intel HEX) leaves those blocks out. The view picks its
// colours from this.

#include <cstdint>

namespace zx {

class CImageDocument;

enum class ByteShade {
    Data,     // in a block that holds data
    NoData,   // in a block that holds none: what a record save leaves out
    Typed,    // typed since the last Open, whatever its block
};

// Whether the block holding an image offset is marked as holding data. Offsets past the
// block map count as holding none.
bool BlockHoldsData(const CImageDocument& doc, uint32_t offset);

// The look of the unit of count bytes from offset: Typed when any of them was typed, else by
// the block of its first byte (a unit of 1, 2 or 4 bytes on its own boundary never spans two).
ByteShade UnitShade(const CImageDocument& doc, uint32_t offset, uint32_t count);

} // namespace zx
