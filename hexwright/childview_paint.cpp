// The hex view's painting: the font, the rows drawn off-screen, the caret's blink.
#include "hexwright/childview.h"

#include "common/qt/fonts.h"
#include "hexwright/core/byteshade.h"
#include "hexwright/core/hexrow.h"
#include "hexwright/core/imagecomparison.h"

#include <QFocusEvent>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>

namespace {

constexpr int kFontPixels = 14;
constexpr int kCaretPen = 3;
const QColor kModifiedColour(255, 0, 0);
// Behind the bytes of a find's match.
const QColor kFindHitColour(255, 224, 112);
// Behind bytes that differ from the compared image, and behind bytes only one of the two holds:
// apart from the match, the red of typed bytes, the paler blocks without data and each other.
const QColor kDifferColour(140, 195, 255);
const QColor kOneSidedColour(200, 232, 190);
// How far the bytes of a block without data fade from the text colour towards the background.
constexpr int kNoDataFadePercent = 55;

QColor ShadeColour(zx::ByteShade shade, const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Text);
    switch (shade) {
    case zx::ByteShade::Typed: return kModifiedColour;
    case zx::ByteShade::Data: return text;
    case zx::ByteShade::NoData: break;
    }
    const QColor base = palette.color(QPalette::Base);
    const auto mix = [](int from, int to) { return from + (to - from) * kNoDataFadePercent / 100; };
    return QColor(mix(text.red(), base.red()), mix(text.green(), base.green()), mix(text.blue(), base.blue()));
}

// Glyphs and their places for one colour, collected over all rows and drawn in one call.
struct GlyphBatch {
    QList<quint32> glyphs;
    QList<QPointF> positions;

    void Draw(QPainter& p, const QRawFont& font, const QColor& colour) const
    {
        if (glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        p.setPen(colour);
        p.drawGlyphRun(QPointF(0, 0), run);
    }
};

} // namespace

void CChildView::CreateFont()
{
    m_font = QFont(QString::fromLatin1(zx::kFixedFontFamily));
    m_font.setPixelSize(kFontPixels);
    m_font.setWeight(QFont::Normal);
    m_font.setFixedPitch(true);
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setKerning(false);
    setFont(m_font);
    m_rawFont = QRawFont::fromFont(m_font);
    QString all;
    // A row's character column holds only bytes the core's mapping lets through; every other
    // byte of a row is a hex digit, a space or an address digit, which map to themselves.
    for (int b = 0; b < 256; ++b)
        all += QChar(static_cast<char16_t>(zx::RowCharCode(static_cast<uint8_t>(b))));
    m_glyphs.assign(256, 0);
    const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(all);
    for (int b = 0; b < 256 && b < glyphs.size(); ++b)
        m_glyphs[static_cast<size_t>(b)] = glyphs[b];
}

std::string CChildView::FormatRow(uint32_t offset) const
{
    return zx::FormatRow(m_doc.Image(), offset, m_doc.Params().m_dwBaseAddr, m_caret.m_width, m_doc.Params().m_endian);
}

void CChildView::Repaint()
{
    m_bRowsDirty = true;
    if (hasFocus())
        m_bCaretShown = true;
    viewport()->update();
}

void CChildView::RepaintBand(int32_t nCaretRow)
{
    const int rowH = m_layout.m_nRowHeight;
    const int rel = nCaretRow - m_nTopRow - 1;
    if (!m_bRowsDirty && m_imgRows.size() == viewport()->size()) {
        const int rows = static_cast<int>(m_rowsShown.size());
        RenderRows(std::clamp(rel, 0, rows), std::clamp(rel + 3, 0, rows));
    }
    if (hasFocus())
        m_bCaretShown = true;
    viewport()->update(QRect(0, rel * rowH, viewport()->width(), 3 * rowH));
}

QColor CChildView::UnitColour(uint32_t offset) const
{
    return ShadeColour(zx::UnitShade(m_doc, offset, static_cast<uint32_t>(m_caret.UnitBytes())), palette());
}

void CChildView::RenderRows(int first, int last)
{
    const int rowH = m_layout.m_nRowHeight;
    const int cw = m_layout.m_nCharWidth;
    QPainter p(&m_imgRows);
    const bool toBottom = last >= static_cast<int>(m_rowsShown.size());
    p.fillRect(QRect(0, first * rowH, m_imgRows.width(), toBottom ? m_imgRows.height() : (last - first) * rowH),
               palette().color(QPalette::Base));

    const int shift = m_caret.Shift();
    const int unitBytes = m_caret.UnitBytes();
    const int perRow = m_caret.UnitsPerRow();
    const int half = m_caret.UnitsPerHalfRow();
    const int unitCells = m_caret.UnitCells();
    const int x0 = -HScroll();
    const uint32_t swap = PlaceSwap();
    // Batches by shade: data, no data, typed.
    GlyphBatch batches[3];
    uint8_t shade[96];
    for (int i = first; i < last; ++i) {
        const uint64_t offset = (static_cast<uint64_t>(m_nTopRow) + static_cast<uint64_t>(i)) * 16;
        std::string& row = m_rowsShown[static_cast<size_t>(i)];
        if (offset >= static_cast<uint64_t>(std::max(m_caret.m_nImageSize, 0))) {
            row.clear();
            continue;
        }
        row = FormatRow(static_cast<uint32_t>(offset));
        // A row of 16 bytes lies inside one 64-byte block: its bytes and character column
        // share the block's shade; typed units turn red over it. The address keeps the text's.
        const uint8_t rowShade = static_cast<uint8_t>(zx::BlockHoldsData(m_doc, static_cast<uint32_t>(offset))
                                                          ? zx::ByteShade::Data
                                                          : zx::ByteShade::NoData);
        std::fill(std::begin(shade), std::begin(shade) + zx::kAddressCells, static_cast<uint8_t>(zx::ByteShade::Data));
        std::fill(std::begin(shade) + zx::kAddressCells, std::end(shade), rowShade);
        for (int u = 0; u < perRow; ++u) {
            const zx::ByteShade s = zx::UnitShade(m_doc, static_cast<uint32_t>(offset) + static_cast<uint32_t>(u * unitBytes),
                                                  static_cast<uint32_t>(unitBytes));
            if (s != zx::ByteShade::Typed)
                continue;
            const int cell = zx::kAddressCells + u * unitCells + (u >= half ? zx::kHalfGapCells : 0);
            std::fill(shade + cell, shade + cell + (2 << shift), static_cast<uint8_t>(zx::ByteShade::Typed));
        }
        DrawDifferences(p, i, offset);
        if (m_findHit && !m_findHit->intersect(zx::DataSpan::OfSize(offset, 16)).empty()) {
            for (uint32_t k = 0; k < 16; ++k)
                if (m_findHit->contains(offset + (k ^ swap)))
                    FillPlaces(p, i, static_cast<int>(k), static_cast<int>(k) + 1, kFindHitColour);
        }
        const qreal baseline = i * rowH + m_nAscent;
        const int cells = std::min(static_cast<int>(row.size()), 96);
        for (int c = 0; c < cells; ++c) {
            const uint8_t b = static_cast<uint8_t>(row[static_cast<size_t>(c)]);
            if (b == ' ')
                continue;
            GlyphBatch& batch = batches[shade[c]];
            batch.glyphs.append(m_glyphs[b]);
            batch.positions.append(QPointF(x0 + c * cw, baseline));
        }
    }
    for (zx::ByteShade s : {zx::ByteShade::Data, zx::ByteShade::NoData, zx::ByteShade::Typed})
        batches[static_cast<int>(s)].Draw(p, m_rawFont, ShadeColour(s, palette()));
    DrawSectorLines(p, first, last);
}

uint32_t CChildView::PlaceSwap() const
{
    return m_doc.Params().m_endian == zx::Endian::Little ? static_cast<uint32_t>(m_caret.UnitBytes() - 1) : 0;
}

void CChildView::FillPlaces(QPainter& p, int i, int first, int last, const QColor& colour) const
{
    const int rowH = m_layout.m_nRowHeight;
    const int cw = m_layout.m_nCharWidth;
    const int x0 = -HScroll();
    const int shift = m_caret.Shift();
    const int half = m_caret.UnitsPerHalfRow();
    const int unitCells = m_caret.UnitCells();
    const auto hexCell = [&](int k) {
        const int u = k >> shift;
        return zx::kAddressCells + u * unitCells + (u >= half ? zx::kHalfGapCells : 0) +
               2 * (k & (m_caret.UnitBytes() - 1));
    };
    const int charColumn = zx::kAddressCells + m_caret.UnitsPerRow() * unitCells + zx::kHalfGapCells + 2;
    // Places side by side in the hex column share one band, the blanks between their units too.
    const int from = hexCell(first), to = hexCell(last - 1) + 2;
    p.fillRect(QRect(x0 + from * cw, i * rowH, (to - from) * cw, rowH), colour);
    p.fillRect(QRect(x0 + (charColumn + first) * cw, i * rowH, (last - first) * cw, rowH), colour);
}

void CChildView::SetComparison(zx::CImageComparison* pComparison)
{
    m_pComparison = pComparison;
    Repaint();
}

void CChildView::DrawDifferences(QPainter& p, int i, uint64_t offset)
{
    if (!m_pComparison)
        return;
    const std::vector<zx::DiffRange>& ranges = m_pComparison->Ranges();
    size_t r = m_pComparison->FirstEndingAfter(offset);
    if (r == ranges.size() || ranges[r].start >= offset + 16)
        return;
    // Each byte of the row: not marked, differing, or held by one image only.
    enum : uint8_t { kNone, kDiffer, kOneSided };
    uint8_t mark[16] = {};
    for (; r < ranges.size() && ranges[r].start < offset + 16; ++r) {
        const zx::DataSpan on = zx::DataSpan{ranges[r].start, ranges[r].end}.intersect({offset, offset + 16});
        std::fill(mark + (on.start - offset), mark + (on.end - offset),
                  ranges[r].kind == zx::DiffKind::Differ ? kDiffer : kOneSided);
    }
    // Runs of one mark in the order the row shows its bytes, one band each.
    const uint32_t swap = PlaceSwap();
    for (int k = 0; k < 16;) {
        const uint8_t m = mark[static_cast<uint32_t>(k) ^ swap];
        int end = k + 1;
        while (end < 16 && mark[static_cast<uint32_t>(end) ^ swap] == m)
            ++end;
        if (m != kNone)
            FillPlaces(p, i, k, end, m == kDiffer ? kDifferColour : kOneSidedColour);
        k = end;
    }
}

QColor CChildView::MarkColour(uint32_t offset) const
{
    if (m_findHit && m_findHit->contains(offset))
        return kFindHitColour;
    if (m_pComparison) {
        const size_t r = m_pComparison->FirstEndingAfter(offset);
        const std::vector<zx::DiffRange>& ranges = m_pComparison->Ranges();
        if (r < ranges.size() && ranges[r].start <= offset)
            return ranges[r].kind == zx::DiffKind::Differ ? kDifferColour : kOneSidedColour;
    }
    return palette().color(QPalette::Base);
}

void CChildView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    if (m_nScrollScale == 0) {
        p.fillRect(event->rect(), palette().color(QPalette::Base));
        return;
    }
    // The off-screen image is made again only when the window's size changed.
    if (m_imgRows.size() != viewport()->size()) {
        m_imgRows = QImage(viewport()->size(), QImage::Format_RGB32);
        m_bRowsDirty = true;
    }
    if (m_bRowsDirty) {
        m_rowsShown.assign(static_cast<size_t>(viewport()->height() / m_layout.m_nRowHeight + 1), std::string());
        if (!m_imgRows.isNull())
            RenderRows(0, static_cast<int>(m_rowsShown.size()));
        m_bRowsDirty = false;
    }
    // Without an off-screen image the rows are not painted this time; the caret still is.
    if (m_imgRows.isNull())
        p.fillRect(event->rect(), palette().color(QPalette::Base));
    else
        p.drawImage(event->rect(), m_imgRows, event->rect());
    if (hasFocus() && m_bCaretShown) {
        const QRect caret = CaretRect() & event->rect() & m_imgRows.rect();
        if (!caret.isEmpty()) {
            QImage strip = m_imgRows.copy(caret);
            strip.invertPixels();
            p.drawImage(caret.topLeft(), strip);
        }
    }
}

QRect CChildView::CaretRect() const
{
    const std::optional<zx::CPoint> at = m_layout.CaretPoint(m_caret.m_nCaretUnit, m_caret.m_nCaretDigit, Geometry());
    if (!at)
        return QRect();
    return QRect(at->x - kCaretPen / 2, at->y, kCaretPen, m_layout.m_nRowHeight);
}

void CChildView::DrawCaret(bool bShow)
{
    if (!hasFocus() && bShow)
        return;
    const QRect caret = CaretRect();
    if (!caret.isEmpty())
        viewport()->update(caret);
    m_bCaretShown = bShow;
}

void CChildView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerCaret.timerId())
        DrawCaret(!m_bCaretShown);
    else
        QAbstractScrollArea::timerEvent(event);
}

void CChildView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (m_bCaretShown)
        DrawCaret(false);
}
