#pragma once
// Memory fill and address jump: the arithmetic behind the two small dialogs of the hex view.

#include "common/byteorder.h"

#include <cstdint>
#include <string>

namespace zx {

class CImageDocument;

struct CFillRequest {
    uint32_t dwStart = 0;    // flash address of the first byte
    uint32_t dwSize = 0;     // bytes; cut at the image end
    UnitWidth width = UnitWidth::Byte;
    Endian endian = Endian::Big;   // the order of the value's bytes in memory
    uint32_t dwValue = 0;    // the low 8, 16 or 32 bits are used
};

// The fill dialog's start check: base <= start < base + image size, without 32-bit wrap.
bool IsFillStartValid(uint32_t dwBase, uint32_t dwImageSize, uint32_t dwStart);

// Writes the value over [start, start + size) of the document's image, starting a WORD or LONG
// fill at the unit boundary at or below the start and writing a last unit whole, never past
// the image end (the document's Size). Empties both undo stacks (a fill cannot
// be undone) but keeps the modified list; the data range widens to [offset, end) and its
// blocks are marked. A start outside the image or a size of 0 writes nothing and changes
// neither range nor marks.
void MemoryFill(CImageDocument& doc, const CFillRequest& request);

// The unit the caret goes to for a flash address: below the base the first unit, at or past
// the image end the last one.
int32_t JumpUnit(uint32_t dwBaseAddr, uint32_t dwAddress, int32_t shift, int32_t nUnitCount);
// The caret's flash address as the dialogs offer it: lower-case hex without leading zeros.
std::string CaretAddressText(uint32_t dwBaseAddr, int32_t nCaretUnit, int32_t shift);

} // namespace zx
