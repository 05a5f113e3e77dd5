/*
 * Works out caret moves and typed digits in units of the current width. KeyTarget and TypeDigit
 * return a clamped target and leave m_nCaretUnit alone, so it moves only once SetCaretUnit gets
 * the result. SetViewWidth rescales the caret itself.
 */
#include "hexwright/core/hexcaret.h"

#include "hexwright/core/imagedocument.h"

namespace zx {

int32_t CHexCaret::ClampUnit(int64_t unit) const
{
    const int64_t last = static_cast<int64_t>(UnitCount()) - 1;
    // Upper limit first: an empty image has last = -1, which the next test lifts to 0.
    if (unit > last)
        unit = last;
    if (unit < 0)
        unit = 0;
    return static_cast<int32_t>(unit);
}

void CHexCaret::SetCaretUnit(int32_t unit)
{
    if (unit != m_nCaretUnit)
        m_nCaretDigit = 0;
    m_nCaretUnit = unit;
}

int32_t CHexCaret::KeyTarget(HexKey key, bool bControl) const
{
    const int64_t unit = m_nCaretUnit;
    const int64_t perRow = UnitsPerRow();
    const int64_t rowFirst = unit - unit % perRow;
    int64_t target = unit;
    switch (key) {
    // A page is 256 bytes at every width: 256 BYTE units or 64 LONG units.
    case HexKey::PageUp: target = unit - (256 >> Shift()); break;
    case HexKey::PageDown: target = unit + (256 >> Shift()); break;
    case HexKey::Up: target = unit - perRow; break;
    case HexKey::Down: target = unit + perRow; break;
    case HexKey::Left: target = bControl ? rowFirst : unit - 1; break;
    case HexKey::Right: target = bControl ? rowFirst + perRow - 1 : unit + 1; break;
    case HexKey::Home: target = bControl ? 0 : rowFirst; break;
    case HexKey::End: target = bControl ? static_cast<int64_t>(UnitCount()) - 1 : rowFirst + perRow - 1; break;
    case HexKey::Digit:
    case HexKey::Other: break;
    }
    return ClampUnit(target);
}

uint32_t CHexCaret::DigitOffset(Endian endian) const
{
    const uint32_t unitStart = static_cast<uint32_t>(m_nCaretUnit) << Shift();
    const uint32_t byteInUnit = static_cast<uint32_t>(m_nCaretDigit) / 2;
    // Digit 0 of a LONG at 0x10 belongs to the byte at 0x13.
    if (endian == Endian::Little && Shift() > 0)
        return unitStart + (static_cast<uint32_t>(UnitBytes()) - 1 - byteInUnit);
    return unitStart + byteInUnit;
}

int32_t CHexCaret::TypeDigit(CImageDocument& doc, unsigned digit)
{
    const uint32_t offset = DigitOffset(doc.Params().m_endian);
    // Cut to one nibble, so that times 0x11 it fills both halves (0xA gives 0xAA) and the mask
    // picks one.
    digit &= 0x0F;
    int64_t unit = m_nCaretUnit;
    // The digit goes to the high nibble first.
    doc.Overtype(offset, static_cast<uint8_t>(digit * 0x11), m_nCaretDigit % 2 == 0 ? 0xF0 : 0x0F);
    int32_t p = m_nCaretDigit + 1;
    if (p >= m_nUnitDigits) {
        p = 0;
        ++unit;
    }
    // Stored here because SetCaretUnit keeps the digit when the unit stays the same.
    m_nCaretDigit = p;
    return ClampUnit(unit);
}

bool CHexCaret::SetViewWidth(UnitWidth width)
{
    if (width == m_width)
        return false;
    // Units of every width start at a multiple of their size: rescaling by the difference of
    // the shifts lands on the unit that holds the first byte.
    const int32_t from = Shift();
    const int32_t to = static_cast<int32_t>(width);
    // BYTE unit 13 becomes LONG unit 13 >> 2 = 3; going back gives 3 << 2 = 12.
    m_nCaretUnit = to < from ? m_nCaretUnit << (from - to) : m_nCaretUnit >> (to - from);
    m_nCaretDigit = 0;
    m_nUnitDigits = 2 << to;
    m_width = width;
    return true;
}

} // namespace zx
