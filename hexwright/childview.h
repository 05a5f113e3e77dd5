#pragma once
// The hex view: the image as rows of 16 bytes (address, BYTE/WORD/LONG units in either byte
// order, character column), typed bytes in red, a blinking caret, and the editor on top of
// it: keys and clicks move the caret, hex digits overtype nibbles, Undo and Redo walk the
// history. The rules live in the core (row text, layout and scroll model, caret arithmetic,
// history); the view maps Qt's events onto them and paints.
//
// Painting: the rows are drawn into an off-screen image that is kept; a blink repaints only
// the caret's strip from it, inverted while the caret is shown, so blinking never formats rows.

#include "hexwright/core/hexcaret.h"
#include "hexwright/core/hexlayout.h"
#include "hexwright/core/imagedocument.h"
#include "hexwright/dialogs/finddlg.h"

namespace zx {
class CImageComparison;
}

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QPainter;

class CChildView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The view is the document's listener: every change of the document comes back to it,
    // whoever made it, and goes on to the window as documentChanged. Typing, Undo, Redo and
    // Memory fill change the document.
    explicit CChildView(zx::CImageDocument& doc, QWidget* parent = nullptr);
    ~CChildView() override;

    // Measures the font, sets the scroll sizes from the document's Size, starts the caret's
    // blink and takes the keyboard focus. The frame calls it once, after creating the view.
    void OnInitialUpdate();
    // The Size text as the frame's field shows it: the fill dialog's Size starts with it
    // (the document's Size in hex while none was given).
    void SetSizeText(const QString& text) { m_strSizeText = text; }

    // Puts the caret on a unit and scrolls it into view: when it lies outside the window the
    // view scrolls (its row centred when bCentre) and repaints; when it is visible and
    // bRedrawRow is set, the three rows around it are repainted.
    void MoveCaret(int32_t nUnit, bool bRedrawRow, bool bCentre);
    // Puts the caret on the unit holding a flash address (the first or last unit for one past
    // the image's ends), its row centred when it lies outside the window.
    void JumpTo(uint32_t dwAddress);
    // Repaints every row (after the base address, byte order or image changed).
    void Repaint();

    // The document's history, which the loads and the fill update.
    const zx::CEditHistory& History() const { return m_doc.History(); }
    bool CanUndo() const { return m_doc.History().CanUndo(); }
    bool CanRedo() const { return m_doc.History().CanRedo(); }

    int32_t CaretUnit() const { return m_caret.m_nCaretUnit; }
    // Image offset of the caret unit's first byte.
    uint32_t CaretOffset() const { return static_cast<uint32_t>(m_caret.m_nCaretUnit) << m_caret.Shift(); }
    int32_t CaretDigit() const { return m_caret.m_nCaretDigit; }
    zx::UnitWidth ViewWidth() const { return m_caret.m_width; }
    int32_t ImageSize() const { return m_caret.m_nImageSize; }
    int32_t TopRow() const { return m_nTopRow; }
    int32_t ScrollScale() const { return m_nScrollScale; }
    // Rows wholly inside the window.
    int32_t VisibleRows() const;
    const zx::CHexLayout& Layout() const { return m_layout; }
    // The text of the row starting at an image offset, in the present view and byte order.
    std::string FormatRow(uint32_t offset) const;
    // The rows the last repaint drew, from the top of the window.
    const std::vector<std::string>& RowsShown() const { return m_rowsShown; }

    // Commands of the view.
    void OnEditUndo();
    void OnEditRedo();
    void OnViewByte();
    void OnViewWord();
    void OnViewLong();
    void OnAddressJump();
    void OnMemoryFill();
    // Find with its dialog, and again forward (F3) or backward (Shift+F3) with the last
    // pattern; without one yet they open the dialog.
    void OnFind();
    void OnFindNext();
    void OnFindPrevious();
    void OnChecksum();

    // The image offsets the last find shows highlighted, until the caret moves or the image
    // changes.
    std::optional<zx::DataSpan> FindHighlight() const { return m_findHit; }
    // The colour the digits of the unit from an image offset are drawn in.
    QColor UnitColour(uint32_t offset) const;

    // The sector offsets whose boundaries are drawn as lines between the rows, in order;
    // empty for none.
    void SetSectorBoundaries(std::vector<uint32_t> offsets);

    // The compare whose differing bytes are marked, null for none. The view passes every
    // change of the document on to it before it repaints, so the marks follow the image.
    void SetComparison(zx::CImageComparison* pComparison);
    // The background a byte is drawn on: a find's match, a difference of either kind, or the
    // view's own.
    QColor MarkColour(uint32_t offset) const;
    // A message in the status bar's pane, taken away as a find's is when the caret moves.
    void TellStatus(const QString& text);

signals:
    // The document changed: what it touched (the view has followed it already).
    void documentChanged(const zx::DocumentChange& change);
    // The view width changed.
    void commandStateChanged();
    // What a find or a step between differences has to tell; empty to clear it.
    void statusMessage(const QString& text);
    // The caret went to another unit, or the unit's width changed.
    void caretMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateFont();
    void UpdateScrollSizes();
    void UpdateScrollBars();
    void OnVScrollAction(int action);
    void SetTopRow(int32_t nRow);
    void SetCaretUnit(int32_t nUnit);
    // Searches with the last pattern from the caret, or from the match shown.
    void FindAgain(zx::FindDirection direction);
    // Drops the highlight and the find's status text, repainting when there was one.
    void ClearFindHit();
    void SetViewWidth(zx::UnitWidth width);
    void AfterHistoryStep(std::optional<zx::DataSpan> step);
    void OnDocumentChanged(const zx::DocumentChange& change);
    // Paints rows [first, last) of the window into the off-screen image.
    void RenderRows(int first, int last);
    // The sector boundaries among rows [first, last) of the off-screen image.
    void DrawSectorLines(QPainter& p, int first, int last);
    // The backgrounds of the differing bytes of the row from an image offset, drawn at row i.
    void DrawDifferences(QPainter& p, int i, uint64_t offset);
    // The byte shown at place k of a row (hex and character column alike) is the row's byte
    // k ^ PlaceSwap(): WORD and LONG units show their bytes reversed in the Little byte order.
    uint32_t PlaceSwap() const;
    // A background behind places [first, last) of row i, in the hex and the character column.
    void FillPlaces(QPainter& p, int i, int first, int last, const QColor& colour) const;
    void RepaintBand(int32_t nCaretRow);
    void DrawCaret(bool bShow);
    QRect CaretRect() const;
    int HScroll() const;
    // Where the view stands, for the core's scroll, caret and click arithmetic.
    zx::CViewGeometry Geometry() const;

    zx::CImageDocument& m_doc;
    QString m_strSizeText;
    zx::CHexCaret m_caret;
    zx::CHexLayout m_layout;
    QFont m_font;
    QRawFont m_rawFont;
    std::vector<quint32> m_glyphs;      // glyph of each character a row can hold
    int m_nAscent = 0;
    bool m_bCaretShown = false;
    int32_t m_nScrollScale = 0;
    int32_t m_nScrollTotal = 0;
    int32_t m_nTopRow = 0;
    bool m_bBarAction = false;          // the vertical bar's own action already set the first row
    bool m_bRowsDirty = true;           // the off-screen rows must be drawn again
    QImage m_imgRows;
    std::vector<std::string> m_rowsShown;
    QBasicTimer m_timerCaret;
    CFindRequest m_findLast;
    std::optional<zx::FindPattern> m_findPattern;
    std::optional<zx::DataSpan> m_findHit;
    QString m_strFindStatus;
    std::vector<uint32_t> m_sectorBoundaries;
    zx::CImageComparison* m_pComparison = nullptr;
};
