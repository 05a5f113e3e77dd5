/*
 * Does the address arithmetic for filling memory with a repeated value and for moving the caret by
 * address. MemoryFill turns a flash address into an image offset, builds one unit of bytes and
 * hands the document whole units to write. JumpUnit and CaretAddressText convert between addresses
 * and caret units, where shift is the power of two of the unit size.
 */
#include "hexwright/core/memfill.h"

#include "hexwright/core/imagedocument.h"

#include <algorithm>
#include <cstdio>

namespace zx {

bool IsFillStartValid(uint32_t dwBase, uint32_t dwImageSize, uint32_t dwStart)
{
    return dwStart >= dwBase && static_cast<uint64_t>(dwStart) < static_cast<uint64_t>(dwBase) + dwImageSize;
}

void MemoryFill(CImageDocument& doc, const CFillRequest& request)
{
    const CImageDocument::CChangeBatch batch(doc);
    // Comes before the range check, so a fill that writes nothing still gives up the undo steps.
    doc.ForgetSteps();
    const uint32_t imageSize = doc.UsableSize(doc.Size());
    const uint32_t offset = request.dwStart - doc.Params().m_dwBaseAddr;
    if (offset >= imageSize || request.dwSize == 0)
        return;
    const uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{offset} + request.dwSize, imageSize));

    const uint32_t unitBytes = UnitBytes(request.width);
    uint8_t pattern[4];
    for (uint32_t i = 0; i < unitBytes; ++i) {
        // Most significant byte first for Big, last for Little.
        const uint32_t byteIndex = request.endian == Endian::Little ? i : unitBytes - 1 - i;
        pattern[i] = static_cast<uint8_t>(request.dwValue >> (8 * byteIndex));
    }
    // Units start at a multiple of their size; the last one is written whole up to the image end.
    const uint32_t first = offset & ~(unitBytes - 1);
    // A four-byte fill at offset 6 with size 3 has end 9, first 4 and unitsEnd 12: bytes 4 to 11
    // are written, while the range passed last stays 6 to 9.
    const uint64_t unitsEnd = (uint64_t{end} + unitBytes - 1) & ~uint64_t{unitBytes - 1};
    const uint32_t stop = static_cast<uint32_t>(std::min<uint64_t>(unitsEnd, imageSize));
    doc.FillPattern({first, stop}, std::span<const uint8_t>(pattern, unitBytes), {offset, end});
}

int32_t JumpUnit(uint32_t dwBaseAddr, uint32_t dwAddress, int32_t shift, int32_t nUnitCount)
{
    // Signed 64-bit values let an address below the base go negative and clamp to 0. With base
    // 0x1000 and shift 2, address 0x1007 gives unit 1.
    const int64_t unit = (static_cast<int64_t>(dwAddress) - static_cast<int64_t>(dwBaseAddr)) >> shift;
    return static_cast<int32_t>(std::clamp<int64_t>(unit, 0, std::max(nUnitCount - 1, 0)));
}

std::string CaretAddressText(uint32_t dwBaseAddr, int32_t nCaretUnit, int32_t shift)
{
    char text[12];
    const uint32_t address = dwBaseAddr + (static_cast<uint32_t>(nCaretUnit) << shift);
    std::snprintf(text, sizeof text, "%x", address);
    return text;
}

} // namespace zx
