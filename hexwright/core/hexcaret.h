#pragma once
// The hex view's caret and view width as plain arithmetic: which unit a key moves to, which
// byte and nibble a typed digit lands in, and how the caret follows a change of width.
// The view owns one and turns the results into scrolling and painting.

#include "common/byteorder.h"

#include <cstdint>

namespace zx {

class CImageDocument;

enum class HexKey { PageUp, PageDown, Up, Down, Left, Right, Home, End, Digit, Other };

class CHexCaret {
public:
    int32_t m_nCaretUnit = 0;     // index of units of the current width
    int32_t m_nCaretDigit = 0;    // displayed hex digit within the unit, 0 = leftmost
    int32_t m_nUnitDigits = 2;    // 2, 4 or 8
    UnitWidth m_width = UnitWidth::Byte;
    int32_t m_nImageSize = 0;     // the document's Size, as the view last took it

    // 0 BYTE, 1 WORD, 2 LONG: a unit is 1 << Shift() bytes.
    int32_t Shift() const { return m_nUnitDigits >> 2; }
    int32_t UnitBytes() const { return 1 << Shift(); }
    int32_t UnitsPerRow() const { return 16 >> Shift(); }
    int32_t UnitsPerHalfRow() const { return 16 >> (Shift() + 1); }
    int32_t UnitCells() const { return (2 << Shift()) + 1; }
    int32_t Rows() const { return m_nImageSize / 16; }
    int32_t UnitCount() const { return m_nImageSize >> Shift(); }
    int32_t ClampUnit(int64_t unit) const;

    // A new unit resets the digit to the leftmost one; the same unit keeps it.
    void SetCaretUnit(int32_t unit);
    // The unit a non-digit key moves the caret to, clamped to the image; Control as the
    // keyboard's state (it never stops a digit).
    int32_t KeyTarget(HexKey key, bool bControl) const;
    // Image offset of the byte shown at the caret's digit: in the Little byte order the digits
    // of a WORD or LONG unit show its bytes from the last to the first.
    uint32_t DigitOffset(Endian endian) const;
    // Overtypes one nibble (digit 0-15) at the caret in the document's byte order, through the
    // document (which records the step), and advances the digit, then the unit. Returns the
    // unit the caret goes to, clamped, so that digits typed at the last unit overtype it again
    // from its first digit.
    int32_t TypeDigit(CImageDocument& doc, unsigned digit);
    // Switches the width, moving the caret to the unit that holds its first byte, digit 0.
    // False when the width was already the current one.
    bool SetViewWidth(UnitWidth width);
};

} // namespace zx
