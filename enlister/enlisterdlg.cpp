/*
 * Lets the user name two folders and registers the tools with them. The two string members hold
 * the folders, the edits show them, and UpdateData copies in either direction. Typing flows from
 * edits to members, while the registry search and the folder browser set members first and then
 * show them. Each path ends by enabling the register button only when both folders are filled in.
 * Registering closes the dialog whether it succeeds or fails.
 */
#include "enlister/enlisterdlg.h"

#include "enlister/aboutdlg.h"
#include "common/qt/controlid.h"
#include "common/qt/dialogunits.h"
#include "enlister/enlistericon.h"
#include "enlister/enlistermessage.h"
#include "enlister/enlistertexts.h"
#include "common/qt/fonts.h"
#include "enlister/core/installdirs.h"
#include "enlister/core/registration.h"
#include "enlister/resource.h"
#include "enlister/core/wineprefix.h"
#include "enlister/registrationfailure.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <cstdio>

// Keeps references to the prefix and the registry, so both must outlive the dialog.
CEnlisterDlg::CEnlisterDlg(const zx::CWinePrefix& prefix, const zx::IRegistryReader& registry, unsigned codePage,
                           QWidget* parent)
    : QDialog(parent), m_prefix(prefix), m_registry(registry), m_nCodePage(codePage)
{
    setObjectName(QStringLiteral("IDD_ENLISTER_DIALOG"));
    setProperty("dialogId", IDD_ENLISTER_DIALOG);
    setWindowTitle(QString::fromUtf8(zx::kDialogCaption));
    setWindowIcon(EnlisterIcon());
    // A modal frame with a title and no window menu or buttons of its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The controls must exist before the connects below and before OnInitDialog, which writes to
    // the edits.
    CreateControls();

    connect(m_btnBrowseHew, &QPushButton::clicked, this, &CEnlisterDlg::OnBrowseHew);
    connect(m_btnBrowseTool, &QPushButton::clicked, this, &CEnlisterDlg::OnBrowseTool);
    connect(m_btnRegister, &QPushButton::clicked, this, &CEnlisterDlg::OnRegister);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* edit : {m_editHewDir, m_editToolDir}) {
        connect(edit, &QLineEdit::textChanged, this, &CEnlisterDlg::OnEditChange);
        connect(edit, &QLineEdit::editingFinished, this, &CEnlisterDlg::OnEditChange);
    }
    OnInitDialog();
}

void CEnlisterDlg::CreateControls()
{
    // The font comes first because the dialog units that size and place everything are computed
    // from it.
    setFont(zx::DialogFont());
    zx::CDialogUnits du(font());
    du.FixSize(this, 306, 119);

    auto* hewLabel = new QLabel(QString::fromUtf8(zx::kHewLabel), this);
    du.Place(hewLabel, 10, 12, 224, 8);
    m_editHewDir = new QLineEdit(this);
    zx::SetControlId(m_editHewDir, IDC_HEW_DIR, "IDC_HEW_DIR");
    du.Place(m_editHewDir, 10, 26, 228, 14);
    m_btnBrowseHew = new QPushButton(QString::fromUtf8(zx::kBrowseText), this);
    zx::SetControlId(m_btnBrowseHew, IDC_BROWSE_HEW, "IDC_BROWSE_HEW");
    du.Place(m_btnBrowseHew, 244, 26, 50, 14);

    auto* toolLabel = new QLabel(QString::fromUtf8(zx::kToolLabel), this);
    du.Place(toolLabel, 10, 52, 224, 8);
    m_editToolDir = new QLineEdit(this);
    zx::SetControlId(m_editToolDir, IDC_TOOL_DIR, "IDC_TOOL_DIR");
    du.Place(m_editToolDir, 10, 65, 228, 14);
    m_btnBrowseTool = new QPushButton(QString::fromUtf8(zx::kBrowseText), this);
    zx::SetControlId(m_btnBrowseTool, IDC_BROWSE_TOOL, "IDC_BROWSE_TOOL");
    du.Place(m_btnBrowseTool, 244, 65, 50, 14);

    m_btnRegister = new QPushButton(QString::fromUtf8(zx::kRegisterText), this);
    zx::SetControlId(m_btnRegister, IDOK, "IDOK");
    m_btnRegister->setDefault(true);
    du.Place(m_btnRegister, 190, 92, 50, 16);
    m_btnCancel = new QPushButton(QString::fromUtf8(zx::kCancelText), this);
    zx::SetControlId(m_btnCancel, IDCANCEL, "IDCANCEL");
    // A QPushButton in a dialog is auto-default and would take over the Enter key when focused.
    // Turning that off here and on the browse buttons leaves Enter to the register button.
    m_btnCancel->setAutoDefault(false);
    du.Place(m_btnCancel, 244, 92, 50, 16);

    for (QPushButton* b : {m_btnBrowseHew, m_btnBrowseTool})
        b->setAutoDefault(false);
}

void CEnlisterDlg::OnInitDialog()
{
    m_btnRegister->setEnabled(false);
    FindInstallDirs();
    // Needed although the edits may just have been filled: UpdateData(false) mutes OnEditChange,
    // which would otherwise set the button.
    UpdateRegisterButton();
}

void CEnlisterDlg::FindInstallDirs()
{
    // The search works on a copy, so the members and edits stay as they are when it returns false.
    zx::InstallDirs dirs{m_strHewDir.toStdString(), m_strToolDir.toStdString()};
    if (!zx::FindInstallDirs(m_registry, dirs))
        return;
    m_strHewDir = QString::fromStdString(dirs.strHewDir);
    m_strToolDir = QString::fromStdString(dirs.strToolDir);
    UpdateData(false);
}

void CEnlisterDlg::UpdateData(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_strHewDir = m_editHewDir->text();
        m_strToolDir = m_editToolDir->text();
        return;
    }
    // Showing the members is no edit of the user's.
    m_bUpdating = true;
    // setText emits textChanged at once. Without the flag, showing the first folder would run
    // OnEditChange, which would read the second edit's old text back over m_strToolDir before it
    // is shown.
    m_editHewDir->setText(m_strHewDir);
    m_editToolDir->setText(m_strToolDir);
    m_bUpdating = false;
}

void CEnlisterDlg::UpdateRegisterButton()
{
    // Tests only for empty text; whether the folders exist is not checked here.
    m_btnRegister->setEnabled(!m_strHewDir.isEmpty() && !m_strToolDir.isEmpty());
}

QString CEnlisterDlg::StartFolder(const QString& text) const
{
    // The edit's folder, or the nearest folder above it that exists; with nothing usable,
    // drive C: of the prefix, where Windows programs are installed, else the home folder.
    std::string host;
    if (!text.isEmpty() && zx::ResolveHostFolder(m_prefix, text.toStdString(), host)) {
        QDir dir(QString::fromStdString(host));
        // A relative path is made absolute against the current directory, so that the climb below
        // can reach the root.
        if (dir.isRelative())
            dir.setPath(QDir::current().absoluteFilePath(dir.path()));
        // With /a/b/c typed and only /a present, this tries /a/b/c, then /a/b, and returns /a. The
        // root is its own parent, which ends the loop.
        for (QString path = QDir::cleanPath(dir.path());;) {
            if (QFileInfo(path).isDir())
                return path;
            const QString parent = QFileInfo(path).path();
            if (parent == path)
                break;
            path = parent;
        }
    }
    if (zx::ResolveHostFolder(m_prefix, "C:\\", host) && QFileInfo(QString::fromStdString(host)).isDir())
        return QString::fromStdString(host);
    return QDir::homePath();
}

// folder supplies the starting point and is overwritten only on success; a cancelled browser or an
// empty selection leaves it alone.
bool CEnlisterDlg::BrowseForFolder(const QString& title, QString& folder)
{
    QFileDialog browser(this, title, StartFolder(folder));
    browser.setObjectName(QStringLiteral("BrowseForFolder"));
    browser.setFileMode(QFileDialog::Directory);
    browser.setOption(QFileDialog::ShowDirsOnly);
    if (browser.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = browser.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return false;
    folder = QDir::cleanPath(chosen.first());
    return true;
}

void CEnlisterDlg::OnBrowseHew()
{
    BrowseInto(QString::fromUtf8(zx::kBrowseHewTitle), m_strHewDir);
}

void CEnlisterDlg::OnBrowseTool()
{
    BrowseInto(QString::fromUtf8(zx::kBrowseToolTitle), m_strToolDir);
}

void CEnlisterDlg::BrowseInto(const QString& title, QString& member)
{
    // Picks up the edits' current text first, so the browser starts from what is shown and the
    // final UpdateData(false) does not put back an older text in the other edit.
    UpdateData(true);
    QString folder = member;
    if (!BrowseForFolder(title, folder))
        return;
    // The browser returns a path of this machine, so the edit then shows a host path rather than a
    // Windows one.
    member = folder;
    UpdateRegisterButton();
    UpdateData(false);
}

void CEnlisterDlg::OnEditChange()
{
    if (m_bUpdating)
        return;
    UpdateData(true);
    UpdateRegisterButton();
}

void CEnlisterDlg::OnRegister()
{
    // Reads the edits once more, so what is registered is the text on screen.
    UpdateData(true);
    zx::ToolDbStatus status;
    const int result =
        zx::RegisterTools(m_prefix, m_nCodePage, m_strHewDir.toStdString(), m_strToolDir.toStdString(), &status);
    // Only 1 counts as success; with any other result, status supplies the reason.
    if (result == 1) {
        EnlisterMessage(this, QString::fromUtf8(zx::kDoneCaption), QString::fromUtf8(zx::kSucceededText));
    } else {
        // The fixed failure sentence says nothing of the cause: the reason goes behind
        // "Show Details..." and to stderr.
        const std::string reason = RegistrationFailureText(status);
        std::fprintf(stderr, "%s\n%s\n", zx::kFailedText, reason.c_str());
        EnlisterMessage(this, QString::fromUtf8(zx::kDoneCaption), QString::fromUtf8(zx::kFailedText),
                        QMessageBox::NoIcon, QMessageBox::Ok, QString::fromStdString(reason));
    }
    // Reached after a failure too, once its message is dismissed: another attempt needs the
    // program to be started again.
    accept();
}

void CEnlisterDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // The desktop's window menu cannot take items of ours: the About entry lives here.
    QMenu menu(this);
    menu.addAction(QString::fromUtf8(zx::kAboutMenuText), this, &CEnlisterDlg::OnAbout);
    // exec blocks until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

void CEnlisterDlg::OnAbout()
{
    CAboutDlg about(this);
    about.exec();
}
