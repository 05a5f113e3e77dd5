/*
 * Turns rows and units into scroll positions and pixels, and window points back into units.
 * ComputeScrollSizes sets how many rows one scroll bar position stands for, and ScrollTopRow and
 * ScrollBarPos have to work with that same scale. CaretPoint and HitTest rest on the same row
 * layout, an address column and two halves with a gap, so a change to one needs the other changed
 * too. Nothing here scrolls or paints: the results go back to the caller.
 */
#include "hexwright/core/hexlayout.h"

#include <algorithm>

namespace zx {

namespace {

constexpr int32_t kMaxScrollPos = 16383;
// A scaled bar keeps this many rows past its last position, so its end still reaches the image's.
constexpr int32_t kScaledEndRows = 15;

} // namespace

CScrollSizes ComputeScrollSizes(int32_t nImageSize)
{
    CScrollSizes s;
    const int32_t r = nImageSize / kRowBytes - 1;
    if (r <= kMaxScrollPos) {
        s.m_nScrollScale = 1;
        s.nTotal = r;
    } else {
        // For r = 65535 this is 65535 / 16383 = 4 rows a position, and the total becomes 65538 / 4
        // + 15 = 16399.
        s.m_nScrollScale = r / kMaxScrollPos;
        s.nTotal = (s.m_nScrollScale + r - 1) / s.m_nScrollScale + kScaledEndRows;
    }
    return s;
}

int32_t ScrollTopRow(ScrollCode code, int32_t nThumbPos, const CViewGeometry& view)
{
    // Kept at 0 or above even when all rows fit, since the clamp at the end needs an upper bound
    // not below its lower one.
    const int32_t maxTop = std::max(view.nRows - view.nVisibleRows, 0);
    const int32_t nScrollScale = view.nScrollScale;
    int64_t top = view.nTopRow;
    switch (code) {
    case ScrollCode::LineUp: top -= 1; break;
    case ScrollCode::LineDown: top += 1; break;
    case ScrollCode::PageUp: top -= kPageRows; break;
    case ScrollCode::PageDown: top += kPageRows; break;
    // With 65536 rows, 32 visible and a scale of 4, maxTop is 65504: positions from 16361 on jump
    // to it, while 16360 gives row 65440.
    case ScrollCode::Thumb:
        // The last positions of a scaled bar all show the image's end.
        top = nThumbPos >= (maxTop + 1) / nScrollScale - kScaledEndRows ? maxTop : static_cast<int64_t>(nThumbPos) * nScrollScale;
        break;
    case ScrollCode::Top: top = 0; break;
    case ScrollCode::Bottom: top = maxTop; break;
    case ScrollCode::EndScroll: break;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(top, 0, maxTop));
}

int32_t ScrollBarPos(int32_t nTopRow, int32_t nScrollScale)
{
    // Rounds up, so that only row 0 shows as position 0: at scale 4, rows 1 to 4 give position 1.
    return (nTopRow + nScrollScale - 1) / nScrollScale;
}

CCaretScroll CaretScroll(int32_t nUnit, const CViewGeometry& view, bool bCentre)
{
    const int32_t nTopRow = view.nTopRow;
    const int32_t nVisibleRows = view.nVisibleRows;
    const int32_t nUnitsPerRow = view.UnitsPerRow();
    CCaretScroll s;
    const int32_t caretRow = nUnit / nUnitsPerRow;
    const int64_t first = static_cast<int64_t>(nTopRow) * nUnitsPerRow;
    const int64_t last = static_cast<int64_t>(nVisibleRows) * nUnitsPerRow + first - 1;
    if (nUnit < first) {
        s.bScroll = true;
        s.nTopRow = bCentre ? std::max(caretRow - nVisibleRows / 2, 0) : caretRow;
    } else if (nUnit > last) {
        s.bScroll = true;
        // Uncentred, the caret's row becomes the lowest visible one: row 40 with 20 rows visible
        // gives top row 21.
        const int32_t top = bCentre ? std::min(caretRow - nVisibleRows / 2, view.nRows - nVisibleRows)
                                    : caretRow - nVisibleRows + 1;
        s.nTopRow = std::max(top, 0);
    } else {
        s.nTopRow = nTopRow;
    }
    return s;
}

int32_t CHexLayout::UnitLeft(int32_t i, int32_t shift) const
{
    const int32_t half = kRowBytes >> (shift + 1);
    return kAddressCells * m_nCharWidth + i * UnitPixels(shift) + (i >= half ? kHalfGapCells * m_nCharWidth : 0);
}

std::optional<CPoint> CHexLayout::CaretPoint(int32_t nUnit, int32_t nDigit, const CViewGeometry& view) const
{
    const int32_t perRow = view.UnitsPerRow();
    const int64_t first = static_cast<int64_t>(view.nTopRow) * perRow;
    // Counts one row more than CaretScroll does, so a caret on the row just below the full ones
    // still gets a point.
    const int64_t last = static_cast<int64_t>(view.nVisibleRows + 1) * perRow + first - 1;
    if (nUnit < first || nUnit > last)
        return std::nullopt;
    const int32_t rel = static_cast<int32_t>(nUnit - first);
    CPoint p;
    p.y = rel / perRow * m_nRowHeight;
    p.x = UnitLeft(rel % perRow, view.shift) - view.nHScroll + nDigit * m_nCharWidth;
    return p;
}

std::optional<int32_t> CHexLayout::HitTest(CPoint client, const CViewGeometry& view, int32_t nUnitCount) const
{
    // Adds back the horizontal scroll that CaretPoint subtracts.
    const int32_t xs = client.x + view.nHScroll;
    const int32_t cw = m_nCharWidth;
    const int32_t unitPx = UnitPixels(view.shift);
    const int32_t perRow = view.UnitsPerRow();
    const int32_t half = perRow / 2;
    // Each half's hit area starts half a cell before its first unit.
    const int32_t x0 = (kAddressCells - 1) * cw + cw / 2;
    const int32_t end1 = x0 + half * unitPx;
    const int32_t x1 = end1 + kHalfGapCells * cw;
    const int32_t end2 = x1 + half * unitPx;
    int32_t column;
    if (xs >= x0 && xs <= end1)
        column = (xs - x0) / unitPx;
    else if (xs >= x1 && xs <= end2)
        column = (xs - x1) / unitPx + half;
    else
        return std::nullopt;
    // The closing pixel of a hit area belongs to its last unit, not to the next row.
    column = std::min(column, perRow - 1);
    int64_t unit = column + static_cast<int64_t>(client.y / m_nRowHeight) * perRow +
                   static_cast<int64_t>(view.nTopRow) * perRow;
    if (unit > nUnitCount - 1)
        unit = nUnitCount - 1;
    // Tested last, because with no units the line above has just set it to -1.
    if (unit < 0)
        unit = 0;
    return static_cast<int32_t>(unit);
}

} // namespace zx
