/*
 * Builds one line of hex text by copying 16 bytes into display order first, then printing both the
 * units and the character column from that copy, so the two columns agree in either byte order.
 * The caller must have 16 readable bytes at the offset.
 */
#include "hexwright/core/hexrow.h"

namespace zx {

namespace {

const char kDigits[] = "0123456789ABCDEF";

void PutHex(std::string& out, uint8_t b)
{
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
}

} // namespace

std::string FormatRow(const uint8_t* pImage, uint32_t offset, uint32_t dwBaseAddr, UnitWidth width,
                      Endian endian)
{
    const int unitBytes = static_cast<int>(UnitBytes(width));
    const int perRow = 16 / unitBytes;
    uint8_t shown[16];
    for (int i = 0; i < 16; ++i) {
        // Little: the bytes of each unit from its last to its first.
        const int unitStart = i & ~(unitBytes - 1);
        // With LONG units, i = 5 lies in the unit starting at 4, so src = 4 + (3 - 1) = 6.
        const int src = endian == Endian::Little ? unitStart + (unitBytes - 1 - (i - unitStart)) : i;
        shown[i] = pImage[offset + static_cast<uint32_t>(src)];
    }

    std::string out;
    out.reserve(82);
    out += "  ";
    const uint32_t address = dwBaseAddr + offset;
    for (int s = 28; s >= 0; s -= 4)
        out += kDigits[(address >> s) & 15];
    out += "  ";
    for (int u = 0; u < perRow; ++u) {
        if (u == perRow / 2)
            out += ' ';
        for (int k = 0; k < unitBytes; ++k)
            PutHex(out, shown[u * unitBytes + k]);
        out += ' ';
    }
    out += "  ";
    for (uint8_t b : shown)
        out += RowChar(b);
    out += "  ";
    return out;
}

} // namespace zx
