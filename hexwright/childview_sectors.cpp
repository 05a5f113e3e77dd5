// The hex view's part of the sector map: a line between two rows wherever a sector of the
// chosen device starts or the device ends.
#include "hexwright/childview.h"

#include <QPainter>
#include <algorithm>

namespace {

// Apart from the black text and the red typed bytes, and dark enough on white to be seen.
const QColor kSectorLineColour(0, 102, 204);

} // namespace

void CChildView::SetSectorBoundaries(std::vector<uint32_t> offsets)
{
    m_sectorBoundaries = std::move(offsets);
    Repaint();
}

void CChildView::DrawSectorLines(QPainter& p, int first, int last)
{
    if (m_sectorBoundaries.size() < 2)
        return;
    const int rowH = m_layout.m_nRowHeight;
    const uint64_t imageSize = static_cast<uint64_t>(std::max(m_caret.m_nImageSize, 0));
    p.setPen(QPen(kSectorLineColour, 1));
    for (int i = first; i < last; ++i) {
        const uint64_t offset = (static_cast<uint64_t>(m_nTopRow) + static_cast<uint64_t>(i)) * 16;
        if (offset >= imageSize)
            break;
        // Above the first row no row is parted from it.
        if (offset != 0 && std::binary_search(m_sectorBoundaries.begin(), m_sectorBoundaries.end(), offset))
            p.drawLine(0, i * rowH, m_imgRows.width(), i * rowH);
    }
}
