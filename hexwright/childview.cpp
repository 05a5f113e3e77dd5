#include "hexwright/childview.h"

#include "hexwright/core/hexrow.h"
#include "hexwright/core/imagecomparison.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

constexpr int kCaretBlinkMs = 200;
constexpr int kBarPage = 16;

// The caret key a Qt key stands for; digit is set for 0-9 and A-F (main keys or keypad).
zx::HexKey MapKey(int key, unsigned& digit)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        digit = static_cast<unsigned>(key - Qt::Key_0);
        return zx::HexKey::Digit;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_F) {
        digit = static_cast<unsigned>(key - Qt::Key_A + 10);
        return zx::HexKey::Digit;
    }
    switch (key) {
    case Qt::Key_PageUp: return zx::HexKey::PageUp;
    case Qt::Key_PageDown: return zx::HexKey::PageDown;
    case Qt::Key_Up: return zx::HexKey::Up;
    case Qt::Key_Down: return zx::HexKey::Down;
    case Qt::Key_Left: return zx::HexKey::Left;
    case Qt::Key_Right: return zx::HexKey::Right;
    case Qt::Key_Home: return zx::HexKey::Home;
    case Qt::Key_End: return zx::HexKey::End;
    default: return zx::HexKey::Other;
    }
}

} // namespace

CChildView::CChildView(zx::CImageDocument& doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("CChildView"));
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    CreateFont();
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &CChildView::OnVScrollAction);
    // The wheel scrolls nothing, not even over the bars.
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
    m_doc.SetListener([this](const zx::DocumentChange& change) { OnDocumentChanged(change); });
}

CChildView::~CChildView()
{
    m_doc.SetListener({});
    m_timerCaret.stop();
}

void CChildView::OnInitialUpdate()
{
    m_caret.m_nImageSize = static_cast<int32_t>(m_doc.Size());
    // The row is measured once, in the BYTE view, and kept for every width.
    const QFontMetrics fm(m_font);
    const std::string text =
        zx::FormatRow(m_doc.Image(), 0, m_doc.Params().m_dwBaseAddr, zx::UnitWidth::Byte, zx::Endian::Big);
    const QString row = QString::fromLatin1(text.c_str());
    m_layout.m_nRowWidth = fm.horizontalAdvance(row);
    m_layout.m_nRowHeight = std::max(fm.height(), 1);
    m_layout.m_nCharWidth = std::max(static_cast<int32_t>(static_cast<uint32_t>(m_layout.m_nRowWidth) /
                                                          static_cast<uint32_t>(zx::kRowChars[0])),
                                     1);
    m_nAscent = fm.ascent();
    UpdateScrollSizes();
    m_timerCaret.start(kCaretBlinkMs, this);
    setFocus();
}

void CChildView::OnDocumentChanged(const zx::DocumentChange& change)
{
    // The marks first, so that the rows repainted below show them as they now are.
    if (m_pComparison)
        m_pComparison->Follow(m_doc, change);
    // A find's match stays highlighted only while the bytes under it stay as found.
    if (change.size || !change.bytes.empty())
        ClearFindHit();
    if (change.size) {
        // A Size accepted, even the same one again: scroll sizes anew, the first row and the
        // caret back to the start.
        m_caret.m_nImageSize = static_cast<int32_t>(m_doc.Size());
        UpdateScrollSizes();
        Repaint();
        MoveCaret(0, false, false);
    } else if (change.base || change.endian || change.bytes.size() > 16 || (change.history && change.bytes.empty()) ||
               (m_pComparison && change.range)) {
        // The typed bytes' colour goes with the history: a history forgotten repaints too. A
        // block newly holding data is compared byte by byte from then on, all its rows.
        Repaint();
    } else if (!change.bytes.empty()) {
        // A typed digit or a step of the history: the rows around its byte.
        RepaintBand(static_cast<int32_t>(change.bytes.start / 16));
    }
    emit documentChanged(change);
}

void CChildView::UpdateScrollSizes()
{
    const zx::CScrollSizes sizes = zx::ComputeScrollSizes(m_caret.m_nImageSize);
    m_nScrollScale = sizes.m_nScrollScale;
    m_nScrollTotal = sizes.nTotal;
    m_nTopRow = 0;
    UpdateScrollBars();
}

void CChildView::UpdateScrollBars()
{
    QScrollBar* v = verticalScrollBar();
    {
        const QSignalBlocker block(v);
        v->setRange(0, std::max(m_nScrollTotal - kBarPage, 0));
        v->setPageStep(kBarPage);
        v->setSingleStep(1);
        v->setValue(zx::ScrollBarPos(m_nTopRow, m_nScrollScale));
    }
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(m_layout.m_nRowWidth - viewport()->width(), 0));
    h->setPageStep(viewport()->width());
    h->setSingleStep(1);
}

int32_t CChildView::VisibleRows() const
{
    return viewport()->height() / m_layout.m_nRowHeight;
}

int CChildView::HScroll() const
{
    return horizontalScrollBar()->value();
}

zx::CViewGeometry CChildView::Geometry() const
{
    zx::CViewGeometry g;
    g.nTopRow = m_nTopRow;
    g.nVisibleRows = VisibleRows();
    g.nRows = m_caret.Rows();
    g.shift = m_caret.Shift();
    g.nHScroll = HScroll();
    g.nScrollScale = std::max(m_nScrollScale, 1);
    return g;
}

void CChildView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    m_bRowsDirty = true;
}

void CChildView::OnVScrollAction(int action)
{
    using zx::ScrollCode;
    ScrollCode code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = ScrollCode::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::PageDown; break;
    case QAbstractSlider::SliderToMinimum: code = ScrollCode::Top; break;
    case QAbstractSlider::SliderToMaximum: code = ScrollCode::Bottom; break;
    case QAbstractSlider::SliderMove: code = ScrollCode::Thumb; break;
    default: return;
    }
    m_nTopRow = zx::ScrollTopRow(code, verticalScrollBar()->sliderPosition(), Geometry());
    // The bar then moves its thumb by its own step; that move must not set the row again.
    m_bBarAction = true;
    QTimer::singleShot(0, this, [this] { m_bBarAction = false; });
    Repaint();
}

void CChildView::scrollContentsBy(int, int dy)
{
    // A bar moved without an action of its own (its "Scroll Here") is a thumb position.
    if (dy != 0 && !m_bBarAction)
        m_nTopRow = zx::ScrollTopRow(zx::ScrollCode::Thumb, verticalScrollBar()->value(), Geometry());
    Repaint();
}

void CChildView::SetTopRow(int32_t nRow)
{
    m_nTopRow = nRow;
    const QSignalBlocker block(verticalScrollBar());
    verticalScrollBar()->setValue(zx::ScrollBarPos(nRow, m_nScrollScale));
}

void CChildView::SetCaretUnit(int32_t nUnit)
{
    if (m_bCaretShown)
        DrawCaret(false);
    // A find's match stays highlighted only while the caret stays on it.
    if (nUnit != m_caret.m_nCaretUnit)
        ClearFindHit();
    m_caret.SetCaretUnit(nUnit);
    emit caretMoved();
}

void CChildView::MoveCaret(int32_t nUnit, bool bRedrawRow, bool bCentre)
{
    SetCaretUnit(nUnit);
    const zx::CCaretScroll s = zx::CaretScroll(nUnit, Geometry(), bCentre);
    if (s.bScroll) {
        SetTopRow(s.nTopRow);
        Repaint();
    } else if (bRedrawRow) {
        RepaintBand(nUnit / m_caret.UnitsPerRow());
    }
}

void CChildView::keyPressEvent(QKeyEvent* event)
{
    // Alt combinations are the menu's; they never reach the caret.
    if (event->modifiers() & Qt::AltModifier) {
        event->ignore();
        return;
    }
    unsigned digit = 0;
    const zx::HexKey key = MapKey(event->key(), digit);
    const bool bControl = event->modifiers() & Qt::ControlModifier;
    int32_t unit;
    if (key == zx::HexKey::Digit)
        unit = m_caret.TypeDigit(m_doc, digit);
    else
        unit = m_caret.KeyTarget(key, bControl);
    MoveCaret(unit, key == zx::HexKey::Digit, false);
    event->accept();
}

void CChildView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    const std::optional<int32_t> unit = m_layout.HitTest(zx::CPoint{p.x(), p.y()}, Geometry(), m_caret.UnitCount());
    if (unit)
        SetCaretUnit(*unit);
}

void CChildView::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

bool CChildView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == verticalScrollBar() || watched == horizontalScrollBar())) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CChildView::AfterHistoryStep(std::optional<zx::DataSpan> step)
{
    if (!step)
        return;
    // A step typed before the Size was cut still lands in the kept storage; the caret stays
    // inside the image all the same.
    MoveCaret(m_caret.ClampUnit(static_cast<int64_t>(step->start >> m_caret.Shift())), true, false);
}

void CChildView::OnEditUndo()
{
    AfterHistoryStep(m_doc.Undo());
}

void CChildView::OnEditRedo()
{
    AfterHistoryStep(m_doc.Redo());
}

void CChildView::SetViewWidth(zx::UnitWidth width)
{
    if (m_bCaretShown)
        DrawCaret(false);
    if (!m_caret.SetViewWidth(width))
        return;
    // An image whose size is no multiple of the unit has its last bytes in no whole unit:
    // the caret rescaled from there would lie past the last unit.
    m_caret.m_nCaretUnit = m_caret.ClampUnit(m_caret.m_nCaretUnit);
    Repaint();
    emit caretMoved();
    emit commandStateChanged();
}

void CChildView::OnViewByte()
{
    SetViewWidth(zx::UnitWidth::Byte);
}

void CChildView::OnViewWord()
{
    SetViewWidth(zx::UnitWidth::Word);
}

void CChildView::OnViewLong()
{
    SetViewWidth(zx::UnitWidth::Long);
}
