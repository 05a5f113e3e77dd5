#pragma once
// Geometry of the hex view as plain arithmetic: the vertical scroll model that keeps images
// of up to 0x08000000 bytes within a scroll bar's range, how a caret move scrolls, where a
// unit and the caret lie in a row, and which unit a click hits. The widget only paints.

#include <cstdint>
#include <optional>

// Vertical scroll sizes: each bar position stands for m_nScrollScale rows; nTotal rows in all.
struct CScrollSizes {
    int32_t m_nScrollScale = 1;
    int32_t nTotal = 0;
};
CScrollSizes ComputeScrollSizes(int32_t nImageSize);

enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, Thumb, Top, Bottom, EndScroll };
// The first row shown after a scroll-bar action, clamped to 0 .. rows - visible rows.
int32_t ScrollTopRow(ScrollCode code, int32_t nThumbPos, int32_t nTopRow, int32_t nRows,
                     int32_t nVisibleRows, int32_t nScrollScale);
// The bar position that shows a first row: the row divided by the scale, rounded up.
int32_t ScrollBarPos(int32_t nTopRow, int32_t nScrollScale);

// What bringing the caret's unit into view needs: a new first row (then the whole view is
// repainted), or, when it is visible already, at most the band of rows around it.
struct CCaretScroll {
    bool bScroll = false;
    int32_t nTopRow = 0;
};
CCaretScroll CaretScroll(int32_t nUnit, int32_t nTopRow, int32_t nVisibleRows, int32_t nUnitsPerRow,
                         int32_t nRows, bool bCentre);

struct CPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Pixel layout of a row, from the measured font.
struct CHexLayout {
    int32_t m_nRowWidth = 0;
    int32_t m_nRowHeight = 1;
    int32_t m_nCharWidth = 1;

    int32_t UnitPixels(int32_t shift) const { return (2 * m_nCharWidth << shift) + m_nCharWidth; }
    // Left edge of unit i of a row, relative to the row's left edge.
    int32_t UnitLeft(int32_t i, int32_t shift) const;
    // Top of the caret line for a unit and digit, relative to the client area; nothing when
    // the unit lies outside the rows shown (the partly shown last row counts).
    std::optional<CPoint> CaretPoint(int32_t nUnit, int32_t nDigit, int32_t nTopRow, int32_t nVisibleRows,
                                     int32_t shift, int32_t nHScroll) const;
    // The unit under a client point, clamped to the last unit; nothing over the address,
    // between the halves' hit areas or over the character column.
    std::optional<int32_t> HitTest(int32_t x, int32_t y, int32_t nHScroll, int32_t nTopRow, int32_t shift,
                                   int32_t nUnitCount) const;
};
