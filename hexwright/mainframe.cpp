#include "hexwright/mainframe.h"

#include "common/numparse.h"
#include "common/qt/hexfield.h"
#include "common/qt/iconlabel.h"
#include "common/qt/messagebox.h"
#include "hexwright/childview.h"
#include "hexwright/focusreturn.h"
#include "hexwright/hexwrightapp.h"
#include "hexwright/hexwrighticon.h"
#include "hexwright/hexwrightstrings.h"
#include "hexwright/paramdlgbar.h"
#include "hexwright/resource.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A field's text as the frame reads it: hexadecimal, 0 when empty (the field holds nothing else).
uint32_t HexValue(const QString& text)
{
    uint32_t value = 0;
    zx::ParseHexField(text.toStdString(), value);
    return value;
}

} // namespace

CMainFrame::CMainFrame(CHexwrightApp& app)
    : m_app(app)
{
    setObjectName(QStringLiteral("CMainFrame"));
}

CMainFrame::~CMainFrame()
{
    // The bar's fields report losing the focus while the window goes; nothing may react then.
    m_bValidating = true;
    if (m_wndParamBar) {
        for (QObject* control : m_wndParamBar->findChildren<QObject*>())
            control->disconnect(this);
    }
    if (m_pView)
        m_pView->disconnect(this);
}

// The texts the application hands in are read as the settings read them (blanks and a 0x
// prefix allowed), and shown as they are.
void CMainFrame::SetBaseAddrText(const QString& text)
{
    m_strBaseAddr = text;
    m_params.m_dwBaseAddr = zx::ParseListNumber(text.toStdString(), 16);
}

void CMainFrame::SetSizeText(const QString& text)
{
    m_strSize = text;
    m_params.m_dwSize = zx::ParseListNumber(text.toStdString(), 16);
    m_strLastSize = m_strSize;
}

void CMainFrame::SetEndian(int32_t nEndian)
{
    m_params.m_nEndian = nEndian;
}

bool CMainFrame::Create()
{
    resize(640, 480);
    setWindowIcon(HexwrightIcon());

    m_wndStatusBar = new QStatusBar(this);
    m_wndStatusBar->setObjectName(QStringLiteral("AFX_IDW_STATUS_BAR"));
    m_wndStatusBar->setSizeGripEnabled(false);
    auto* indicator = new QLabel(LoadHexwrightString(IDS_INDICATOR), m_wndStatusBar);
    indicator->setObjectName(QStringLiteral("IDS_INDICATOR"));
    m_wndStatusBar->addWidget(indicator);
    setStatusBar(m_wndStatusBar);

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_wndParamBar = new CParamDlgBar(client);
    layout->addWidget(m_wndParamBar);
    m_wndParamBar->BaseAddrField()->setText(m_strBaseAddr);
    m_wndParamBar->SizeField()->setText(m_strSize);
    m_wndParamBar->EndianCombo()->setCurrentIndex(m_params.m_nEndian);

    m_pView = new CChildView(m_params, m_app.DataRange(), client);
    layout->addWidget(m_pView, 1);
    setCentralWidget(client);

    zx::CHexField* base = m_wndParamBar->BaseAddrField();
    zx::CHexField* size = m_wndParamBar->SizeField();
    connect(base, &QLineEdit::textChanged, this, &CMainFrame::OnBaseAddrChange);
    connect(size, &QLineEdit::textChanged, this, &CMainFrame::OnSizeChange);
    connect(size, &zx::CHexField::focusLost, this, &CMainFrame::OnKillFocusSize);
    connect(m_wndParamBar->EndianCombo(), &QComboBox::currentIndexChanged, this, &CMainFrame::OnEndianChange);
    size->installEventFilter(this);

    CreateCommands();
    connect(m_wndParamBar->AboutIcon(), &zx::CIconLabel::clicked, this,
            [this] { m_commands.at(ID_APP_ABOUT)->trigger(); });
    connect(m_pView, &CChildView::commandStateChanged, this, &CMainFrame::UpdateCommandUI);

    m_pView->OnInitialUpdate();
    UpdateCommandUI();
    return true;
}

QAction* CMainFrame::AddCommand(int id, const QString& text, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, this);
    action->setProperty("commandId", id);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Menu prompts have no pane to go to.
    action->setStatusTip(QString());
    addAction(action);
    m_commands[id] = action;
    return action;
}

void CMainFrame::CreateCommands()
{
    const auto key = [](QKeyCombination k) { return QKeySequence(k); };
    QAction* open = AddCommand(ID_FILE_OPEN, QStringLiteral("&Open...\tCtrl+O"), {key(Qt::CTRL | Qt::Key_O)});
    QAction* merge = AddCommand(ID_FILE_MERGE, QStringLiteral("&Merge...\tCtrl+M"), {key(Qt::CTRL | Qt::Key_M)});
    QAction* save = AddCommand(ID_FILE_SAVE, QStringLiteral("&Save...\tCtrl+S"), {key(Qt::CTRL | Qt::Key_S)});
    QAction* exit = AddCommand(ID_APP_EXIT, QStringLiteral("E&xit"), {});
    QAction* undo = AddCommand(ID_EDIT_UNDO, QStringLiteral("&Undo\tCtrl+Z"),
                               {key(Qt::CTRL | Qt::Key_Z), key(Qt::ALT | Qt::Key_Backspace)});
    QAction* redo = AddCommand(ID_EDIT_REDO, QStringLiteral("&Redo\tCtrl+Y"), {key(Qt::CTRL | Qt::Key_Y)});
    QAction* fill = AddCommand(ID_MEMORY_FILL, QStringLiteral("Memory &fill...\tCtrl+F"), {key(Qt::CTRL | Qt::Key_F)});
    QAction* byteView = AddCommand(ID_VIEW_BYTE, QStringLiteral("&BYTE View"), {});
    QAction* wordView = AddCommand(ID_VIEW_WORD, QStringLiteral("&WORD View"), {});
    QAction* longView = AddCommand(ID_VIEW_LONG, QStringLiteral("&LONG View"), {});
    QAction* jump = AddCommand(ID_ADDRESS_JUMP, QStringLiteral("Address &jump...\tCtrl+J"), {key(Qt::CTRL | Qt::Key_J)});
    QAction* about = AddCommand(ID_APP_ABOUT, QStringLiteral("&About ZNTX Binary Editor..."), {});
    // Keys the accelerator table takes for commands nobody handles: they reach no control.
    AddCommand(ID_EDIT_COPY, QString(), {key(Qt::CTRL | Qt::Key_C), key(Qt::CTRL | Qt::Key_Insert)});
    AddCommand(ID_EDIT_CUT, QString(), {key(Qt::CTRL | Qt::Key_X), key(Qt::SHIFT | Qt::Key_Delete)});
    AddCommand(ID_EDIT_PASTE, QString(), {key(Qt::CTRL | Qt::Key_V), key(Qt::SHIFT | Qt::Key_Insert)});
    AddCommand(ID_NEXT_PANE, QString(), {key(Qt::Key_F6)});
    AddCommand(ID_PREV_PANE, QString(), {key(Qt::SHIFT | Qt::Key_F6)});

    for (QAction* a : {byteView, wordView, longView})
        a->setCheckable(true);

    connect(open, &QAction::triggered, this, [this] { m_app.OnFileOpen(); });
    connect(merge, &QAction::triggered, this, [this] { m_app.OnFileMerge(); });
    connect(save, &QAction::triggered, this, [this] { m_app.OnFileSave(); });
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(about, &QAction::triggered, this, [this] { m_app.OnAppAbout(); });
    connect(undo, &QAction::triggered, m_pView, &CChildView::OnEditUndo);
    connect(redo, &QAction::triggered, m_pView, &CChildView::OnEditRedo);
    connect(fill, &QAction::triggered, m_pView, &CChildView::OnMemoryFill);
    connect(jump, &QAction::triggered, m_pView, &CChildView::OnAddressJump);
    connect(byteView, &QAction::triggered, m_pView, &CChildView::OnViewByte);
    connect(wordView, &QAction::triggered, m_pView, &CChildView::OnViewWord);
    connect(longView, &QAction::triggered, m_pView, &CChildView::OnViewLong);
    // Every command ends by showing the state it left; a checkable item would otherwise
    // toggle its own check.
    for (auto& [id, action] : m_commands)
        connect(action, &QAction::triggered, this, &CMainFrame::UpdateCommandUI);

    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addActions({open, merge, save});
    file->addSeparator();
    file->addAction(exit);
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addActions({undo, redo});
    edit->addSeparator();
    edit->addAction(fill);
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->addActions({byteView, wordView, longView});
    view->addSeparator();
    view->addAction(jump);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(about);
    for (QMenu* menu : {file, edit, view, help})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

QAction* CMainFrame::Command(int id) const
{
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second;
}

void CMainFrame::UpdateCommandUI()
{
    if (!m_pView)
        return;
    const bool hasData = m_app.CanMergeOrSave();
    m_commands.at(ID_FILE_MERGE)->setEnabled(hasData);
    m_commands.at(ID_FILE_SAVE)->setEnabled(hasData);
    m_commands.at(ID_EDIT_UNDO)->setEnabled(m_pView->CanUndo());
    m_commands.at(ID_EDIT_REDO)->setEnabled(m_pView->CanRedo());
    const int32_t width = m_pView->ViewWidth();
    m_commands.at(ID_VIEW_BYTE)->setChecked(width == 0);
    m_commands.at(ID_VIEW_WORD)->setChecked(width == 1);
    m_commands.at(ID_VIEW_LONG)->setChecked(width == 2);
}

bool CMainFrame::FilterHexField(QLineEdit* field, QString& member, uint32_t& value)
{
    // A text set by the program bypasses the field's validator: anything but up to eight hex
    // digits is taken back at once.
    const QString text = field->text();
    if (text.size() > 8 || !zx::IsHexFieldText(text.toStdString())) {
        field->setText(member);
        return false;
    }
    member = text;
    value = HexValue(text);
    return true;
}

void CMainFrame::OnBaseAddrChange()
{
    if (FilterHexField(m_wndParamBar->BaseAddrField(), m_strBaseAddr, m_params.m_dwBaseAddr) && m_pView)
        m_pView->Repaint();
}

void CMainFrame::OnSizeChange()
{
    FilterHexField(m_wndParamBar->SizeField(), m_strSize, m_params.m_dwSize);
}

void CMainFrame::OnKillFocusSize()
{
    if (!m_bValidating)
        ValidateSize();
}

void CMainFrame::OnEndianChange(int index)
{
    if (index < 0)
        return;
    m_params.m_nEndian = index;
    if (m_pView)
        m_pView->Repaint();
}

bool CMainFrame::ValidateSize()
{
    m_bValidating = true;
    bool ok = zx::IsImageSizeAcceptable(m_params.m_dwSize);
    QString warning = LoadHexwrightString(IDS_SIZE_RANGE);
    // A size the memory cannot hold is refused as well: the image never passes the store.
    if (ok && !zx::EnsureImageSize(m_params.m_dwSize)) {
        ok = false;
        warning = LoadHexwrightString(IDS_NO_MEMORY);
    }
    if (ok) {
        ApplySize();
    } else {
        zx::messageBox(this, warning, QMessageBox::Warning);
        zx::CHexField* field = m_wndParamBar->SizeField();
        field->setFocus();
        field->setText(m_strLastSize);
        field->selectAll();
    }
    m_strLastSize = m_strSize;
    m_bValidating = false;
    return ok;
}

void CMainFrame::ApplySize()
{
    m_strSize = QString::fromStdString(zx::FormatHex8(m_params.m_dwSize));
    if (m_pView)
        m_pView->SetImageSize(static_cast<int32_t>(m_params.m_dwSize));
    m_wndParamBar->SizeField()->setText(m_strSize);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the Size field applies it there and then, the focus staying in the field.
    if (m_wndParamBar && watched == m_wndParamBar->SizeField() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_bValidating)
            ValidateSize();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_bValidating || !ValidateSize()) {
        event->ignore();
        return;
    }
    m_app.SaveSettings(m_app.Settings().m_strIniPath);
    const CFocusReturn focus(this);
    if (zx::messageBox(this, LoadHexwrightString(IDS_QUIT), QMessageBox::Question,
                       QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        event->ignore();
        return;
    }
    event->accept();
}
