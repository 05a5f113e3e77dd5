/*
 * Lays the sector layout of a chosen flash device over the image and keeps the list, the erase
 * list and the status-bar pane in step with it. The command runs the dialog and hands its choice
 * to ShowMap, which builds the window on first use and ends in Recount. Recount works out which
 * sectors hold data and refills the window from that; edits, Size and base changes lead back to
 * it, while a caret move refreshes the pane alone. Both refreshes do nothing while m_bShown is
 * false. Layout positions are image offsets, and the document's base is added only where addresses
 * are shown or copied.
 */
#include "hexwright/sectormapctl.h"

#include "common/numparse.h"
#include "hexwright/childview.h"
#include "hexwright/core/imagedocument.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/dialogs/sectormapdlg.h"
#include "hexwright/focusreturn.h"
#include "hexwright/mainframe.h"
#include "hexwright/resource.h"
#include "modsmith/core/modsmithstartup.h"
#include "modsmith/core/pdatactl.h"
#include "modsmith/core/sectors.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

QString Hex8(uint32_t value)
{
    return QString::fromStdString(zx::FormatHex8(value, zx::HexCase::Upper));
}

} // namespace

// The frame must have made its view already, because frame.View() is dereferenced here. The view
// is held twice: m_view for normal use, and a QPointer that turns null when the view is destroyed,
// for the destructor.
CSectorMapCtl::CSectorMapCtl(CMainFrame& frame, zx::CImageDocument& doc, std::string appDir)
    : QObject(&frame), m_frame(frame), m_view(*frame.View()), m_pViewAlive(frame.View()), m_doc(doc),
      m_strAppDir(std::move(appDir))
{
    m_action = new QAction(Text(kTextCmdSectorMap), this);
    m_action->setObjectName(QStringLiteral("ID_VIEW_SECTOR_MAP"));
    m_action->setProperty("commandId", ID_VIEW_SECTOR_MAP);
    connect(m_action, &QAction::triggered, this, &CSectorMapCtl::OnSectorMap);
    // Checking again each time the menu opens lets a catalogue that was put in place while the
    // program runs enable the command without a restart.
    frame.AddMenuCommand(FrameMenu::View, m_action, [this] { CheckCatalogue(); });

    // The data and the Size decide which sectors hold data, the base their addresses.
    connect(&m_view, &CChildView::documentChanged, this, [this](const zx::DocumentChange& change) {
        if (!change.bytes.empty() || change.range)
            Recount();
    });
    connect(&frame, &CMainFrame::sizeChanged, this, &CSectorMapCtl::Recount);
    connect(&frame, &CMainFrame::baseChanged, this, &CSectorMapCtl::Recount);
    connect(&m_view, &CChildView::caretMoved, this, &CSectorMapCtl::ShowCaretSector);
    CheckCatalogue();
}

CSectorMapCtl::~CSectorMapCtl()
{
    // During the frame's teardown the view may be gone before this object, and m_view would then
    // dangle, so the call goes through the QPointer.
    if (m_pViewAlive)
        m_pViewAlive->SetSectorBoundaries({});
}

bool CSectorMapCtl::CheckCatalogue()
{
    // Success is kept for good, while a failed load is tried again on the next call.
    if (m_bCatalogue)
        return true;
    // The catalogue alone: Modsmith.INI is neither created nor read.
    zx::LoadError error;
    m_bCatalogue = zx::LoadModsmithCatalogues(m_strAppDir, error);
    const QString why = m_bCatalogue ? QString() : Text(kTextNoCatalogueWhy).arg(QString::fromStdString(error.Text()));
    m_action->setEnabled(m_bCatalogue);
    // The text is built afresh from the plain command name, so the suffix does not pile up over
    // repeated failures; after a success the empty reason likewise clears the old tooltip.
    m_action->setText(Text(kTextCmdSectorMap) + (m_bCatalogue ? QString() : Text(kTextNoCatalogue)));
    m_action->setToolTip(why);
    m_action->setStatusTip(why);
    return m_bCatalogue;
}

void CSectorMapCtl::OnSectorMap()
{
    if (!CheckCatalogue())
        return;
    const CFocusReturn focus(&m_frame);
    // The dialog gets the device and Bus Size of the last map, and a cancel returns before the
    // present map is touched.
    CSectorMapDlg dlg(&m_frame, m_nFlash, m_strBus);
    if (dlg.exec() != QDialog::Accepted)
        return;
    ShowMap(dlg.Device(), dlg.BusText());
}

void CSectorMapCtl::ShowMap(int32_t nFlash, const QString& busText)
{
    m_nFlash = nFlash;
    m_strBus = busText;
    m_map = zx::CSectorLayout::OfDevice(nFlash, busText.toStdString()).InImage();
    if (!m_dock)
        CreateWindow();
    // Must be set before Recount, which returns at once for a hidden map.
    m_bShown = true;
    // The boundaries are image offsets, so a new base address needs no second call; Recount renews
    // only the texts.
    m_view.SetSectorBoundaries(m_map.Offsets());
    m_dock->show();
    m_pane->show();
    Recount();
    emit mapChanged();
}

void CSectorMapCtl::HideMap()
{
    // Device, Bus Size and layout are kept, so the command can offer the same choice again. The
    // window and pane are only hidden, for ShowMap to reuse.
    m_bShown = false;
    m_view.SetSectorBoundaries({});
    if (m_dock)
        m_dock->hide();
    if (m_pane)
        m_pane->hide();
    emit mapChanged();
}

QString CSectorMapCtl::EraseList() const
{
    // The sectors are those of the last Recount, but the base is read from the document at the
    // time of the call.
    return QString::fromStdString(zx::FormatEraseList(m_map.StartAddresses(Base(), m_use.positions)));
}

uint32_t CSectorMapCtl::Base() const
{
    return m_doc.Params().m_dwBaseAddr;
}

void CSectorMapCtl::CreateWindow()
{
    // The dock and the pane are children of the frame, not of this controller, so the frame
    // deletes them.
    m_dock = new QDockWidget(Text(kTextSectorsTitle), &m_frame);
    m_dock->setObjectName(QStringLiteral("IDD_SECTORS"));
    m_dock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
    auto* body = new QWidget(m_dock);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(6, 4, 6, 6);
    m_header = new QLabel(body);
    m_header->setObjectName(QStringLiteral("IDC_SECTORS_HEADER"));
    m_list = new QTreeWidget(body);
    m_list->setObjectName(QStringLiteral("IDC_SECTORS_LIST"));
    m_list->setHeaderLabels({QStringLiteral("Sector"), QStringLiteral("Start"), QStringLiteral("Last"),
                             QStringLiteral("Size")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(false);
    m_outside = new QLabel(body);
    m_outside->setObjectName(QStringLiteral("IDC_SECTORS_OUTSIDE"));
    m_outside->setStyleSheet(QStringLiteral("color: #c00000"));
    m_outside->setWordWrap(true);
    m_eraseList = new QLineEdit(body);
    m_eraseList->setObjectName(QStringLiteral("IDC_ERASE_LIST"));
    m_eraseList->setReadOnly(true);
    m_btnCopy = new QPushButton(Text(kTextCopyEraseList), body);
    m_btnCopy->setObjectName(QStringLiteral("IDC_COPY_ERASE_LIST"));
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(m_eraseList, 1);
    copyRow->addWidget(m_btnCopy);
    layout->addWidget(m_header);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_outside);
    layout->addLayout(copyRow);
    m_dock->setWidget(body);
    m_frame.addDockWidget(Qt::BottomDockWidgetArea, m_dock);
    // A few rows of the list; the view keeps the rest of the window.
    m_frame.resizeDocks({m_dock}, {m_list->fontMetrics().height() * 11}, Qt::Vertical);
    // Without this filter, closing the window by its title bar would leave the boundary lines and
    // the pane in place.
    m_dock->installEventFilter(this);

    m_pane = new QLabel(&m_frame);
    m_pane->setObjectName(QStringLiteral("IDS_SECTOR"));
    // A permanent widget is not covered by the status bar's temporary messages.
    m_frame.statusBar()->addPermanentWidget(m_pane);

    connect(m_btnCopy, &QPushButton::clicked, this, &CSectorMapCtl::OnCopyEraseList);
    connect(m_list, &QTreeWidget::itemActivated, this, &CSectorMapCtl::OnSectorActivated);
}

bool CSectorMapCtl::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the list takes the whole map away; it comes back through the command.
    if (watched == m_dock && event->type() == QEvent::Close)
        HideMap();
    // The close event is passed on, so Qt still closes the dock itself after HideMap.
    return QObject::eventFilter(watched, event);
}

void CSectorMapCtl::Recount()
{
    if (!m_bShown)
        return;
    // Image offsets are flash offsets: the sectors are counted from base 0.
    m_use = m_map.Use(0, m_doc.MarkedSpans());
    const uint32_t base = Base();
    const QString title = QString::fromStdString(zx::thePDataCtl.GetFlashTitle(m_nFlash));
    m_header->setText(Text(kTextSectorsHeader)
                          .arg(title, m_strBus, Hex8(base))
                          .arg(m_use.positions.size())
                          .arg(m_map.Count()));
    // Clearing deletes the old items, so no item pointer may be kept across a recount.
    m_list->clear();
    for (int p : m_use.positions) {
        const size_t i = static_cast<size_t>(p);
        // With base 20000000, a sector at offset 10000 of 10000 bytes (all hex) is listed as
        // 20010000 to 2001FFFF, 64 KB; the last address is inclusive.
        const uint32_t start = base + m_map.Start(i);
        auto* item = new QTreeWidgetItem(m_list, {QString::number(p), Hex8(start), Hex8(start + m_map.Size(i) - 1),
                                                  QStringLiteral("%1 KB").arg(m_map.Size(i) / 1024)});
        // The layout position travels with the row, and OnSectorActivated reads it back from here.
        item->setData(0, Qt::UserRole, p);
        item->setTextAlignment(0, Qt::AlignRight);
        item->setTextAlignment(3, Qt::AlignRight);
    }
    if (m_use.outside.empty()) {
        m_outside->hide();
    } else {
        // Every range past the device, up to a few; the rest counted.
        constexpr size_t kNamed = 4;
        QStringList named;
        for (size_t k = 0; k < m_use.outside.size() && k < kNamed; ++k) {
            // The span's end is exclusive, hence the minus one: offsets 100000 to 100010 at base
            // 20000000 read 20100000-2010000F.
            const zx::DataSpan& s = m_use.outside[k];
            named << Hex8(base + static_cast<uint32_t>(s.start)) + QLatin1Char('-') +
                         Hex8(base + static_cast<uint32_t>(s.end - 1));
        }
        QString where = named.join(QStringLiteral(", "));
        // Six ranges give four named ones and a remainder of 2.
        if (m_use.outside.size() > kNamed)
            where += Text(kTextMoreRanges).arg(m_use.outside.size() - kNamed);
        m_outside->setText(Text(kTextSectorsOutside).arg(where, title));
        m_outside->show();
    }
    m_eraseList->setText(EraseList());
    m_btnCopy->setEnabled(!m_use.positions.empty());
    // The pane shows an address too, so it is renewed even though the caret has not moved.
    ShowCaretSector();
}

void CSectorMapCtl::ShowCaretSector()
{
    if (!m_bShown || !m_pane)
        return;
    const std::optional<size_t> sector = m_map.SectorAt(m_view.CaretOffset());
    // This tests for a missing value, not for the number 0: sector 0 gets the full text below.
    if (!sector) {
        m_pane->setText(Text(kTextNoSectorPane).arg(QString::fromStdString(zx::thePDataCtl.GetFlashTitle(m_nFlash))));
        return;
    }
    m_pane->setText(Text(kTextSectorPane)
                        .arg(*sector)
                        .arg(m_map.Count())
                        .arg(Hex8(Base() + m_map.Start(*sector)))
                        .arg(m_map.Size(*sector) / 1024));
}

void CSectorMapCtl::OnCopyEraseList()
{
    QApplication::clipboard()->setText(EraseList());
}

void CSectorMapCtl::OnSectorActivated(QTreeWidgetItem* item)
{
    // The caret goes to the sector's first unit, its row centred.
    const size_t i = static_cast<size_t>(item->data(0, Qt::UserRole).toInt());
    // MoveCaret takes units, not bytes, so the view width's value serves as a power of two: offset
    // 0x10000 becomes 0x8000 for a value of 1 and 0x4000 for 2.
    const int32_t shift = static_cast<int32_t>(m_view.ViewWidth());
    m_view.MoveCaret(static_cast<int32_t>(m_map.Start(i) >> shift), false, true);
    m_view.setFocus();
}

CSectorMapCtl* InstallSectorMap(CMainFrame& frame, zx::CImageDocument& doc, const std::string& appDir)
{
    // The new object is a child of the frame, so the caller must not delete it or use it after the
    // frame is gone.
    return new CSectorMapCtl(frame, doc, appDir);
}
