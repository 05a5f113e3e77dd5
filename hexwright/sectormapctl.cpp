#include "hexwright/sectormapctl.h"

#include "common/numparse.h"
#include "common/qt/controlid.h"
#include "hexwright/childview.h"
#include "hexwright/core/imagedocument.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/focusreturn.h"
#include "hexwright/mainframe.h"
#include "hexwright/resource.h"
#include "hexwright/sectormapdlg.h"
#include "modsmith/core/modsmithstartup.h"
#include "modsmith/core/pdatactl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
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

// The frame's View menu, found by its title.
QMenu* ViewMenu(CMainFrame& frame)
{
    for (QAction* a : frame.menuBar()->actions())
        if (a->menu() && a->text() == Text(kTextMenuView))
            return a->menu();
    return nullptr;
}

} // namespace

CSectorMapCtl::CSectorMapCtl(CMainFrame& frame, zx::CImageDocument& doc, std::string appDir)
    : QObject(&frame), m_frame(frame), m_view(*frame.View()), m_pViewAlive(frame.View()), m_doc(doc),
      m_strAppDir(std::move(appDir))
{
    setObjectName(QStringLiteral("CSectorMapCtl"));
    m_action = new QAction(Text(kTextCmdSectorMap), &frame);
    m_action->setObjectName(QStringLiteral("ID_VIEW_SECTOR_MAP"));
    m_action->setProperty("commandId", ID_VIEW_SECTOR_MAP);
    frame.addAction(m_action);
    connect(m_action, &QAction::triggered, this, &CSectorMapCtl::OnSectorMap);
    if (QMenu* view = ViewMenu(frame)) {
        view->addSeparator();
        view->addAction(m_action);
        // A grey item's tooltip says why it is grey.
        view->setToolTipsVisible(true);
        connect(view, &QMenu::aboutToShow, this, &CSectorMapCtl::CheckCatalogue);
    }

    connect(&m_view, &CChildView::commandStateChanged, this, &CSectorMapCtl::Recount);
    connect(&m_view, &CChildView::caretMoved, this, [this] {
        // A new Size puts the caret back to the start: the blocks past it no longer count.
        if (m_bShown && m_doc.ImageSize() != m_nCountedSize)
            Recount();
        ShowCaretSector();
    });
    if (auto* base = zx::FindControl<QLineEdit>(&frame, IDC_BASE_ADDR))
        connect(base, &QLineEdit::textChanged, this, &CSectorMapCtl::Recount);
    CheckCatalogue();
}

CSectorMapCtl::~CSectorMapCtl()
{
    if (m_pViewAlive)
        m_pViewAlive->SetSectorMap(nullptr);
}

CSectorMapCtl* CSectorMapCtl::Of(const CMainFrame& frame)
{
    return frame.findChild<CSectorMapCtl*>(QStringLiteral("CSectorMapCtl"), Qt::FindDirectChildrenOnly);
}

bool CSectorMapCtl::CheckCatalogue()
{
    if (m_bCatalogue)
        return true;
    // The catalogue alone: Modsmith.INI is neither created nor read.
    zx::LoadError error;
    m_bCatalogue = zx::LoadModsmithCatalogues(m_strAppDir, error);
    const QString why = m_bCatalogue ? QString() : Text(kTextNoCatalogueWhy).arg(QString::fromStdString(error.Text()));
    m_action->setEnabled(m_bCatalogue);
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
    CSectorMapDlg dlg(&m_frame, m_nFlash, m_strBus);
    if (dlg.exec() != QDialog::Accepted)
        return;
    ShowMap(dlg.Device(), dlg.BusText());
}

void CSectorMapCtl::ShowMap(int32_t nFlash, const QString& busText)
{
    m_nFlash = nFlash;
    m_strBus = busText;
    m_map = zx::CSectorMap(zx::thePDataCtl.GetSectorBlock(nFlash), busText.toStdString());
    if (!m_dock)
        CreateWindow();
    m_bShown = true;
    m_view.SetSectorMap(&m_map);
    m_dock->show();
    m_pane->show();
    Recount();
}

void CSectorMapCtl::HideMap()
{
    m_bShown = false;
    m_view.SetSectorMap(nullptr);
    if (m_dock)
        m_dock->hide();
    if (m_pane)
        m_pane->hide();
}

QString CSectorMapCtl::EraseList() const
{
    return QString::fromStdString(zx::FormatEraseList(zx::SectorStartAddresses(m_map, Base(), m_use.positions)));
}

uint32_t CSectorMapCtl::Base() const
{
    return m_doc.Params().m_dwBaseAddr;
}

void CSectorMapCtl::CreateWindow()
{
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
    m_dock->installEventFilter(this);

    m_pane = new QLabel(&m_frame);
    m_pane->setObjectName(QStringLiteral("IDS_SECTOR"));
    m_frame.statusBar()->addPermanentWidget(m_pane);

    connect(m_btnCopy, &QPushButton::clicked, this, &CSectorMapCtl::OnCopyEraseList);
    connect(m_list, &QTreeWidget::itemActivated, this, &CSectorMapCtl::OnSectorActivated);
}

bool CSectorMapCtl::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the list takes the whole map away; it comes back through the command.
    if (watched == m_dock && event->type() == QEvent::Close)
        HideMap();
    return QObject::eventFilter(watched, event);
}

void CSectorMapCtl::Recount()
{
    if (!m_bShown)
        return;
    m_nCountedSize = m_doc.ImageSize();
    m_use = zx::FindSectorUse(m_map, zx::MarkedSpans(m_doc));
    const uint32_t base = Base();
    const QString title = QString::fromStdString(zx::thePDataCtl.GetFlashTitle(m_nFlash));
    m_header->setText(Text(kTextSectorsHeader)
                          .arg(title, m_strBus, Hex8(base))
                          .arg(m_use.positions.size())
                          .arg(m_map.Count()));
    m_list->clear();
    for (int p : m_use.positions) {
        const size_t i = static_cast<size_t>(p);
        const uint32_t start = base + m_map.Start(i);
        auto* item = new QTreeWidgetItem(m_list, {QString::number(p), Hex8(start), Hex8(start + m_map.Size(i) - 1),
                                                  QStringLiteral("%1 KB").arg(m_map.Size(i) / 1024)});
        item->setData(0, Qt::UserRole, p);
        item->setTextAlignment(0, Qt::AlignRight);
        item->setTextAlignment(3, Qt::AlignRight);
    }
    if (m_use.outside.empty()) {
        m_outside->hide();
    } else {
        const zx::DataSpan& s = m_use.outside.front();
        m_outside->setText(Text(kTextSectorsOutside)
                               .arg(Hex8(base + static_cast<uint32_t>(s.start)),
                                    Hex8(base + static_cast<uint32_t>(s.end - 1)), title));
        m_outside->show();
    }
    m_eraseList->setText(EraseList());
    m_btnCopy->setEnabled(!m_use.positions.empty());
    ShowCaretSector();
}

void CSectorMapCtl::ShowCaretSector()
{
    if (!m_bShown || !m_pane)
        return;
    const std::optional<size_t> sector = m_map.SectorAt(m_view.CaretOffset());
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
    const int32_t shift = static_cast<int32_t>(m_view.ViewWidth());
    m_view.MoveCaret(static_cast<int32_t>(m_map.Start(i) >> shift), false, true);
    m_view.setFocus();
}

void InstallSectorMap(CMainFrame& frame, zx::CImageDocument& doc, const std::string& appDir)
{
    new CSectorMapCtl(frame, doc, appDir);
}
