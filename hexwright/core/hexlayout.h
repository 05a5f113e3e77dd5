#pragma once
// Geometry of the hex view as plain arithmetic: the vertical scroll model that keeps images
// of up to 0x08000000 bytes within a scroll bar's range, how a caret move scrolls, where a
// unit and the caret lie in a row, and which unit a click hits. The widget only paints.

#include <cstdint>
#include <optional>

namespace zx {

// Cell counts of a row, in character cells: the address column and its gaps come before the
// first unit, and one blank cell parts the two halves of the row.
inline constexpr int32_t kRowBytes = 16;
inline constexpr int32_t kAddressCells = 12;
inline constexpr int32_t kHalfGapCells = 1;
// Rows a page up or down moves, whatever the window shows.
inline constexpr int32_t kPageRows = 16;

// Vertical scroll sizes: each bar position stands for m_nScrollScale rows; nTotal rows in all.
struct CScrollSizes {
    int32_t m_nScrollScale = 1;
    int32_t nTotal = 0;
};
CScrollSizes ComputeScrollSizes(int32_t nImageSize);

// Where the view stands, as a scroll, a caret move or a click is measured against it.
struct CViewGeometry {
    int32_t nTopRow = 0;        // first row shown
    int32_t nVisibleRows = 0;   // rows that fit whole in the client area
    int32_t nRows = 0;          // rows of the image
    int32_t shift = 0;          // unit width as a shift: 0 BYTE, 1 WORD, 2 LONG
    int32_t nHScroll = 0;       // horizontal scroll, in pixels
    int32_t nScrollScale = 1;   // rows per scroll-bar position (CScrollSizes::m_nScrollScale)

    int32_t UnitsPerRow() const { return kRowBytes >> shift; }
};

enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, Thumb, Top, Bottom, EndScroll };
// The first row shown after a scroll-bar action, clamped to 0 .. rows - visible rows.
int32_t ScrollTopRow(ScrollCode code, int32_t nThumbPos, const CViewGeometry& view);
// The bar position that shows a first row: the row divided by the scale, rounded up.
int32_t ScrollBarPos(int32_t nTopRow, int32_t nScrollScale);

// What bringing the caret's unit into view needs: a new first row (then the whole view is
// repainted), or, when it is visible already, at most the band of rows around it.
struct CCaretScroll {
    bool bScroll = false;
    int32_t nTopRow = 0;
};
CCaretScroll CaretScroll(int32_t nUnit, const CViewGeometry& view, bool bCentre);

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
    std::optional<CPoint> CaretPoint(int32_t nUnit, int32_t nDigit, const CViewGeometry& view) const;
    // The unit under a client point, clamped to the last unit; nothing over the address,
    // between the halves' hit areas or over the character column.
    std::optional<int32_t> HitTest(CPoint client, const CViewGeometry& view, int32_t nUnitCount) const;
};

} // namespace zx
