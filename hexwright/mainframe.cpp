/*
 * Runs the main window: the parameter bar, the view, the status bar and the commands with their
 * menus. A typed base address or a chosen endian goes to the document at once, while a typed size
 * waits in m_dwTypedSize until ValidateSize has the document accept it. Changes of the document
 * come back through the view's signals and refresh the commands and the data range. Open, Merge,
 * Save and About leave as commandRequested; the editing and view commands go straight to the view.
 * The three setters are meant to run before Create, which fills the controls from what they
 * stored.
 */
#include "hexwright/mainframe.h"

#include "common/numparse.h"
#include "common/qt/hexfield.h"
#include "common/qt/iconlabel.h"
#include "common/qt/messagebox.h"
#include "hexwright/childview.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/focusreturn.h"
#include "hexwright/hexwrighticon.h"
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

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

// A field's text as the frame reads it: hexadecimal, 0 when empty (the field holds nothing else).
uint32_t HexValue(const QString& text)
{
    uint32_t value = 0;
    zx::ParseHexField(text.toStdString(), value);
    return value;
}

} // namespace

// Makes no controls, so that the setters and Params can be used before Create. A frame may also be
// destroyed in that state.
CMainFrame::CMainFrame(zx::CImageDocument& doc)
    : m_doc(doc)
{
    setObjectName(QStringLiteral("CMainFrame"));
}

CMainFrame::~CMainFrame()
{
    // The bar's fields report losing the focus while the window goes; nothing may react then.
    m_bValidating = true;
    // Bar and view are missing when the start-up failed before Create. Otherwise they outlive this
    // body, as QWidget's destructor deletes the children, and a signal sent then would reach a
    // frame whose members are gone.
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
    // The field gets this text in Create. A later call would move the base but leave the field as
    // it reads.
    m_strBaseAddr = text;
    m_doc.SetBase(zx::ParseListNumber(text.toStdString(), 16));
}

void CMainFrame::SetSizeText(const QString& text)
{
    m_strSize = text;
    // Kept here only; the document is not resized. The application does that through StartSize,
    // and later ValidateSize does.
    m_dwTypedSize = zx::ParseListNumber(text.toStdString(), 16);
    m_strLastSize = m_strSize;
}

void CMainFrame::SetEndian(zx::Endian endian)
{
    m_doc.SetEndian(endian);
}

// Base and endian are the document's, but the size is the one in the bar, which may not be
// accepted yet. With an image of 0x80000 and 100000 just typed, Ctrl+O starts its dialog with
// 0x100000.
zx::CImageParams CMainFrame::Params() const
{
    zx::CImageParams params = m_doc.Params();
    params.m_dwSize = m_dwTypedSize;
    return params;
}

// To be called once, after the setters. The order matters: the fields are filled before their
// signals are connected, the view exists before the commands that call it, and UpdateCommandUI
// comes last because it needs the commands, the view and the data range label.
bool CMainFrame::Create()
{
    resize(640, 480);
    setWindowIcon(HexwrightIcon());

    m_wndStatusBar = new QStatusBar(this);
    m_wndStatusBar->setObjectName(QStringLiteral("AFX_IDW_STATUS_BAR"));
    m_wndStatusBar->setSizeGripEnabled(false);
    auto* indicator = new QLabel(Text(kTextIndicator), m_wndStatusBar);
    indicator->setObjectName(QStringLiteral("IDS_INDICATOR"));
    m_wndStatusBar->addWidget(indicator);
    // What a find tells, beside the indicator; the data range at the right end.
    m_wndFindMessage = new QLabel(m_wndStatusBar);
    m_wndFindMessage->setObjectName(QStringLiteral("IDS_FIND_MESSAGE"));
    // A long text is cut at the pane's end; it never widens the window.
    m_wndFindMessage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_wndStatusBar->addWidget(m_wndFindMessage, 1);
    m_wndDataRange = new QLabel(m_wndStatusBar);
    m_wndDataRange->setObjectName(QStringLiteral("IDS_DATA_RANGE"));
    m_wndDataRange->setContentsMargins(6, 0, 6, 0);
    m_wndStatusBar->addPermanentWidget(m_wndDataRange);
    setStatusBar(m_wndStatusBar);

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_wndParamBar = new CParamDlgBar(client);
    layout->addWidget(m_wndParamBar);
    // Nothing is connected yet, so filling the fields and the list does not run the change
    // handlers or pass values back to the document.
    m_wndParamBar->BaseAddrField()->setText(m_strBaseAddr);
    m_wndParamBar->SizeField()->setText(m_strSize);
    // The index follows the order of the list, Big at 0 and Little at 1; OnEndianChange relies on
    // the same order.
    m_wndParamBar->EndianCombo()->setCurrentIndex(m_doc.Params().m_endian == zx::Endian::Little ? 1 : 0);

    m_pView = new CChildView(m_doc, client);
    ShowSizeText();
    layout->addWidget(m_pView, 1);
    setCentralWidget(client);

    zx::CHexField* base = m_wndParamBar->BaseAddrField();
    zx::CHexField* size = m_wndParamBar->SizeField();
    connect(base, &QLineEdit::textChanged, this, &CMainFrame::OnBaseAddrChange);
    connect(size, &QLineEdit::textChanged, this, &CMainFrame::OnSizeChange);
    connect(size, &zx::CHexField::focusLost, this, &CMainFrame::OnKillFocusSize);
    connect(m_wndParamBar->EndianCombo(), &QComboBox::currentIndexChanged, this, &CMainFrame::OnEndianChange);
    // Lets eventFilter see Enter in this field.
    size->installEventFilter(this);

    CreateCommands();
    // The icon triggers the menu's own action, so both ways to the About box stay one command.
    connect(m_wndParamBar->AboutIcon(), &zx::CIconLabel::clicked, this,
            [this] { m_commands.at(ID_APP_ABOUT)->trigger(); });
    connect(m_pView, &CChildView::commandStateChanged, this, &CMainFrame::UpdateCommandUI);
    connect(m_pView, &CChildView::documentChanged, this, &CMainFrame::OnDocumentChanged);
    connect(m_pView, &CChildView::statusMessage, m_wndFindMessage, &QLabel::setText);

    // Runs after the connections, so that whatever the view reports while it sets itself up
    // reaches the frame.
    m_pView->OnInitialUpdate();
    UpdateCommandUI();
    return true;
}

// Registers a command under its id, which must be new: a second action with the same id would
// replace the first in the map, and Command and UpdateCommandUI would no longer reach that one.
QAction* CMainFrame::AddCommand(int id, const QString& text, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, this);
    action->setProperty("commandId", id);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Menu prompts have no pane to go to.
    action->setStatusTip(QString());
    // A window shortcut works only for an action that belongs to a widget of the window. Adding it
    // to the frame makes the keys work for commands that are in no menu, such as F6.
    addAction(action);
    m_commands[id] = action;
    return action;
}

void CMainFrame::CreateCommands()
{
    const auto key = [](QKeyCombination k) { return QKeySequence(k); };
    QAction* open = AddCommand(ID_FILE_OPEN, Text(kTextCmdOpen), {key(Qt::CTRL | Qt::Key_O)});
    QAction* merge = AddCommand(ID_FILE_MERGE, Text(kTextCmdMerge), {key(Qt::CTRL | Qt::Key_M)});
    QAction* save = AddCommand(ID_FILE_SAVE, Text(kTextCmdSave), {key(Qt::CTRL | Qt::Key_S)});
    QAction* exit = AddCommand(ID_APP_EXIT, Text(kTextCmdExit), {});
    // The first key sequence is the one the menu shows; the second works as well.
    QAction* undo = AddCommand(ID_EDIT_UNDO, Text(kTextCmdUndo),
                               {key(Qt::CTRL | Qt::Key_Z), key(Qt::ALT | Qt::Key_Backspace)});
    QAction* redo = AddCommand(ID_EDIT_REDO, Text(kTextCmdRedo), {key(Qt::CTRL | Qt::Key_Y)});
    QAction* fill = AddCommand(ID_MEMORY_FILL, Text(kTextCmdFill), {key(Qt::CTRL | Qt::Key_F)});
    // Ctrl+F stays Memory fill's: Find takes Ctrl+Shift+F.
    QAction* find = AddCommand(ID_EDIT_FIND, Text(kTextCmdFind), {key(Qt::CTRL | Qt::SHIFT | Qt::Key_F)});
    QAction* findNext = AddCommand(ID_EDIT_FIND_NEXT, Text(kTextCmdFindNext), {key(Qt::Key_F3)});
    QAction* findPrev = AddCommand(ID_EDIT_FIND_PREV, Text(kTextCmdFindPrev), {key(Qt::SHIFT | Qt::Key_F3)});
    QAction* checksum = AddCommand(ID_TOOLS_CHECKSUM, Text(kTextCmdChecksum), {});
    QAction* byteView = AddCommand(ID_VIEW_BYTE, Text(kTextCmdByteView), {});
    QAction* wordView = AddCommand(ID_VIEW_WORD, Text(kTextCmdWordView), {});
    QAction* longView = AddCommand(ID_VIEW_LONG, Text(kTextCmdLongView), {});
    QAction* jump = AddCommand(ID_ADDRESS_JUMP, Text(kTextCmdJump), {key(Qt::CTRL | Qt::Key_J)});
    QAction* about = AddCommand(ID_APP_ABOUT, Text(kTextCmdAbout), {});
    // Keys the accelerator table takes for commands nobody handles: they reach no control.
    AddCommand(ID_EDIT_COPY, QString(), {key(Qt::CTRL | Qt::Key_C), key(Qt::CTRL | Qt::Key_Insert)});
    AddCommand(ID_EDIT_CUT, QString(), {key(Qt::CTRL | Qt::Key_X), key(Qt::SHIFT | Qt::Key_Delete)});
    AddCommand(ID_EDIT_PASTE, QString(), {key(Qt::CTRL | Qt::Key_V), key(Qt::SHIFT | Qt::Key_Insert)});
    AddCommand(ID_NEXT_PANE, QString(), {key(Qt::Key_F6)});
    AddCommand(ID_PREV_PANE, QString(), {key(Qt::SHIFT | Qt::Key_F6)});

    for (QAction* a : {byteView, wordView, longView})
        a->setCheckable(true);

    // These four are carried out by the application, whose switch on the id ignores numbers it
    // does not know. A command added here needs its case there too.
    for (QAction* a : {open, merge, save, about}) {
        const int id = a->property("commandId").toInt();
        connect(a, &QAction::triggered, this, [this, id] { emit commandRequested(id); });
    }
    connect(exit, &QAction::triggered, this, &QWidget::close);
    // The handlers are connected before the loop over m_commands below. Qt calls slots in the
    // order they were connected, so UpdateCommandUI sees the state after the command has run.
    connect(undo, &QAction::triggered, m_pView, &CChildView::OnEditUndo);
    connect(redo, &QAction::triggered, m_pView, &CChildView::OnEditRedo);
    connect(fill, &QAction::triggered, m_pView, &CChildView::OnMemoryFill);
    connect(jump, &QAction::triggered, m_pView, &CChildView::OnAddressJump);
    connect(find, &QAction::triggered, m_pView, &CChildView::OnFind);
    connect(findNext, &QAction::triggered, m_pView, &CChildView::OnFindNext);
    connect(findPrev, &QAction::triggered, m_pView, &CChildView::OnFindPrevious);
    connect(checksum, &QAction::triggered, m_pView, &CChildView::OnChecksum);
    connect(byteView, &QAction::triggered, m_pView, &CChildView::OnViewByte);
    connect(wordView, &QAction::triggered, m_pView, &CChildView::OnViewWord);
    connect(longView, &QAction::triggered, m_pView, &CChildView::OnViewLong);
    // Every command ends by showing the state it left; a checkable item would otherwise
    // toggle its own check.
    for (auto& [id, action] : m_commands)
        connect(action, &QAction::triggered, this, &CMainFrame::UpdateCommandUI);

    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(Text(kTextMenuFile));
    file->addActions({open, merge, save});
    file->addSeparator();
    file->addAction(exit);
    QMenu* edit = bar->addMenu(Text(kTextMenuEdit));
    edit->addActions({undo, redo});
    edit->addSeparator();
    edit->addAction(fill);
    edit->addSeparator();
    edit->addActions({find, findNext, findPrev});
    QMenu* view = bar->addMenu(Text(kTextMenuView));
    view->addActions({byteView, wordView, longView});
    view->addSeparator();
    view->addAction(jump);
    QMenu* tools = bar->addMenu(Text(kTextMenuTools));
    tools->addAction(checksum);
    QMenu* help = bar->addMenu(Text(kTextMenuHelp));
    help->addAction(about);
    // Lets AddMenuCommands find a menu by its FrameMenu value.
    m_menus = {{FrameMenu::File, file}, {FrameMenu::Edit, edit}, {FrameMenu::View, view},
               {FrameMenu::Tools, tools}, {FrameMenu::Help, help}};
    // Opening a menu refreshes the items too, so what it shows does not depend on a change having
    // been reported.
    for (QMenu* menu : {file, edit, view, tools, help})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

// Gives null for an unknown id, where the frame's own m_commands.at would throw.
QAction* CMainFrame::Command(int id) const
{
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second;
}

// Adds commands made elsewhere to one of the menus. They do not enter m_commands, so Command does
// not find them and UpdateCommandUI leaves their state alone; beforeShow is the place to set it.
// An unknown beforeId other than 0 throws.
void CMainFrame::AddMenuCommands(FrameMenu which, const QList<QAction*>& actions, int beforeId,
                                 std::function<void()> beforeShow)
{
    // Puts the actions on the window as well, for their shortcuts.
    addActions(actions);
    QMenu* menu = m_menus.at(which);
    if (beforeId == 0) {
        menu->addSeparator();
        menu->addActions(actions);
    } else {
        // The new separator goes in front of the beforeId command and the actions in front of that
        // separator. With ID_ADDRESS_JUMP the View menu reads Byte, Word, Long, separator, the new
        // actions, separator, Jump.
        menu->insertActions(menu->insertSeparator(m_commands.at(beforeId)), actions);
    }
    // A grey item's tooltip says why it is grey.
    menu->setToolTipsVisible(true);
    // The first action is the context of the connection, so the callback ends with it; an empty
    // list has none and gets no callback. The callback runs after the frame's own UpdateCommandUI,
    // which was connected to the menu earlier.
    if (beforeShow && !actions.isEmpty())
        connect(menu, &QMenu::aboutToShow, actions.front(), std::move(beforeShow));
}

// One change can carry several flags. UpdateCommandUI also shows the data range, so a change of
// the base alone is the only case that needs ShowDataRange by itself. The signals go out last,
// when the frame's own display is up to date.
void CMainFrame::OnDocumentChanged(const zx::DocumentChange& change)
{
    // Undo, Redo, Merge, Save and the data range follow the history and the range; the range
    // is shown as flash addresses.
    if (change.history || change.range)
        UpdateCommandUI();
    else if (change.base)
        ShowDataRange();
    if (change.base)
        emit baseChanged();
    if (change.size)
        emit sizeChanged();
}

// Sets everything from the present state of the document and the view, so it can be called at any
// time once Create has made the commands.
void CMainFrame::UpdateCommandUI()
{
    // Merge and Save are offered only while the image holds data.
    const bool hasData = m_doc.HasData();
    // Disabling an action switches off its shortcuts as well, so Ctrl+M and Ctrl+S do nothing
    // without data.
    m_commands.at(ID_FILE_MERGE)->setEnabled(hasData);
    m_commands.at(ID_FILE_SAVE)->setEnabled(hasData);
    m_commands.at(ID_EDIT_UNDO)->setEnabled(m_pView->CanUndo());
    m_commands.at(ID_EDIT_REDO)->setEnabled(m_pView->CanRedo());
    const zx::UnitWidth width = m_pView->ViewWidth();
    // The three marks are no action group; comparing each with the view's width is what keeps them
    // exclusive.
    m_commands.at(ID_VIEW_BYTE)->setChecked(width == zx::UnitWidth::Byte);
    m_commands.at(ID_VIEW_WORD)->setChecked(width == zx::UnitWidth::Word);
    m_commands.at(ID_VIEW_LONG)->setChecked(width == zx::UnitWidth::Long);
    ShowDataRange();
}

void CMainFrame::ShowDataRange()
{
    const zx::DataSpan& range = m_doc.Range();
    // Has to be tested before the addresses are worked out: an empty range has no last byte, and
    // end - 1 would wrap around for an end of 0.
    if (range.empty()) {
        m_wndDataRange->setText(Text(kTextNoData));
        return;
    }
    // As flash addresses, the last one inclusive.
    const uint32_t base = m_doc.Params().m_dwBaseAddr;
    const auto address = [](uint32_t a) { return QString::fromStdString(zx::FormatHex8(a, zx::HexCase::Upper)); };
    // The end of the range is exclusive, hence the - 1. With a base of A0000000, a range from 0 to
    // 0x400 is shown as A0000000 and A00003FF.
    m_wndDataRange->setText(
        Text(kTextDataRange)
            .arg(address(base + static_cast<uint32_t>(range.start)), address(base + static_cast<uint32_t>(range.end - 1))));
}

// Returns true and sets member and value when the text is accepted. Otherwise the field goes back
// to member, and this call leaves both untouched.
bool CMainFrame::FilterHexField(QLineEdit* field, QString& member, uint32_t& value)
{
    // A text set by the program bypasses the field's validator: anything but up to eight hex
    // digits is taken back at once.
    const QString text = field->text();
    if (text.size() > 8 || !zx::IsHexFieldText(text.toStdString())) {
        // Sets off textChanged again, so the handler runs a second time inside this call with the
        // old text, which normally passes. A ninth digit after 12345678 is undone this way, and
        // the outer call then returns false.
        field->setText(member);
        return false;
    }
    member = text;
    // Eight digits reach FFFFFFFF at most, so the value fits 32 bits.
    value = HexValue(text);
    return true;
}

void CMainFrame::OnBaseAddrChange()
{
    // The base follows each keystroke: typing A000 moves it to A, A0, A00 and then A000, and an
    // emptied field means 0. After a refused text this 0 is not used, because FilterHexField
    // returned false.
    uint32_t base = 0;
    if (FilterHexField(m_wndParamBar->BaseAddrField(), m_strBaseAddr, base))
        m_doc.SetBase(base);
}

void CMainFrame::OnSizeChange()
{
    // The result is not needed: after a refusal m_strSize still holds the last text taken, which
    // is what the view should show. The document keeps its size until ValidateSize.
    FilterHexField(m_wndParamBar->SizeField(), m_strSize, m_dwTypedSize);
    ShowSizeText();
}

void CMainFrame::ShowSizeText()
{
    m_pView->SetSizeText(m_strSize);
}

void CMainFrame::OnKillFocusSize()
{
    // The warning box of ValidateSize takes the focus from the field itself; without this test
    // that would start a second validation inside the first.
    if (!m_bValidating)
        ValidateSize();
}

void CMainFrame::OnEndianChange(int index)
{
    // Qt reports -1 when the list has no selection, which is no choice of an endian.
    if (index < 0)
        return;
    // The list holds Big, then Little.
    m_doc.SetEndian(index == 1 ? zx::Endian::Little : zx::Endian::Big);
}

// Offers the typed size to the document and returns whether it was taken. It runs when the Size
// field loses the focus, on Enter in it and before closing, also when the size has not changed.
bool CMainFrame::ValidateSize()
{
    // Held until the end of the method, over the message box and the change of focus. A return
    // added in between would have to clear it, or the size would never be checked again and the
    // window could not close.
    m_bValidating = true;
    bool ok = zx::IsImageSizeAcceptable(m_dwTypedSize);
    QString warning = Text(kTextSizeRange);
    // A size the memory cannot hold is refused as well: the image never passes the store.
    // An accepted one goes to the document, and the view follows it.
    if (ok && !m_doc.SetSize(m_dwTypedSize)) {
        ok = false;
        warning = Text(kTextNoMemory);
    }
    if (ok) {
        ApplySize();
    } else {
        zx::messageBox(this, warning, QMessageBox::Warning);
        zx::CHexField* field = m_wndParamBar->SizeField();
        field->setFocus();
        // Runs OnSizeChange, which puts m_strSize and m_dwTypedSize back as well. If 10 is refused
        // after 00080000, the field, the view's text and the typed size all return to 00080000.
        field->setText(m_strLastSize);
        field->selectAll();
    }
    // Right for both outcomes: m_strSize is now either the accepted size or the one just put back.
    m_strLastSize = m_strSize;
    m_bValidating = false;
    return ok;
}

void CMainFrame::ApplySize()
{
    // Shows the accepted number in one form, however it was typed. The member is set before the
    // field, so the OnSizeChange that setText may cause finds the same text and value.
    m_strSize = QString::fromStdString(zx::FormatHex8(m_dwTypedSize));
    m_wndParamBar->SizeField()->setText(m_strSize);
    ShowSizeText();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the Size field applies it there and then, the focus staying in the field.
    if (watched == m_wndParamBar->SizeField() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main Enter key and the one on the number pad count. The event is passed on
        // afterwards, so the field still handles the key itself.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_bValidating)
            ValidateSize();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Closing need not take the focus off the Size field, so a size just typed may still be
    // unchecked here. A refused one keeps the window open with the last good size back in the
    // field. While a validation is showing its box, closing is ignored.
    if (m_bValidating || !ValidateSize()) {
        event->ignore();
        return;
    }
    emit closing();
    // If the user cancels, the keys go back to the control that had them before the question.
    const CFocusReturn focus(this);
    if (zx::messageBox(this, Text(kTextQuit), QMessageBox::Question,
                       QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        event->ignore();
        return;
    }
    event->accept();
}
