// The registration dialog driven as a user would: what it shows, when "登録" can be pressed,
// the folder browsers, the messages after registering and the About box.

#include "enlister/enlisterdlg.h"

#include "enlister/aboutdlg.h"
#include "common/qt/controlid.h"
#include "tests/enlister/dialogsetup.h"
#include "enlister/enlistertexts.h"
#include "common/platform/filesystem.h"
#include "common/qt/fonts.h"
#include "common/qt/messagebox.h"
#include "enlister/resource.h"
#include "tests/enlister/whenshown.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

using namespace enlistertest;

namespace {

// Drives the dialog through its real controls, found by their resource numbers, and checks the
// edits, the messages and the database file on disk. A CDialogSetup comes first in each test,
// because the dialog is built on its prefix and registry. File dialogs, the About box and the
// context menu are handled by watcher objects, and message boxes by a scoped handler. These must
// exist before the click or event that opens the window, since that call does not return until the
// window is closed.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

QLineEdit* Edit(const QWidget& dlg, int id)
{
    return zx::FindControl<QLineEdit>(&dlg, id);
}

QPushButton* Button(const QWidget& dlg, int id)
{
    return zx::FindControl<QPushButton>(&dlg, id);
}

// A folder as Qt's file dialog gives it: the real path, with forward slashes on every system.
QString Canonical(const std::string& path)
{
    // canonical() resolves symbolic links, which the path of a temporary directory may contain,
    // and throws if the path does not exist. Only folders already made can be passed here.
    return QDir::cleanPath(QString::fromStdString(std::filesystem::canonical(path).generic_string()));
}

class EnlisterDlgTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the substitutes are known before any dialog
    // picks its font.
    static void SetUpTestSuite() { zx::RegisterFontSubstitutes(); }
};

TEST_F(EnlisterDlgTest, ShowsTheFoldersOfTheUninstallEntries)
{
    CDialogSetup setup(true);
    CEnlisterDlg dlg(setup.prefix, setup.registry, 932);
    // The two entries are treated differently. Off Windows, "C:\Tools\Hew\" is shown with its
    // final backslash, while "C:\Zentrix\" loses it and shows as "C:\Zentrix".
    EXPECT_EQ(QString::fromStdString(setup.hewEntry), Edit(dlg, IDC_HEW_DIR)->text()) << "InstallLocation as recorded";
    EXPECT_EQ(QString::fromStdString(setup.toolEntry), Edit(dlg, IDC_TOOL_DIR)->text()) << "InstallPath without its backslash";
    // Both edits are filled from the registry, so the button is ready without any typing.
    EXPECT_TRUE(Button(dlg, IDOK)->isEnabled());
}

TEST_F(EnlisterDlgTest, TextsAndFontAreTheDialogs)
{
    CDialogSetup setup(false);
    CEnlisterDlg dlg(setup.prefix, setup.registry, 932);
    EXPECT_EQ(U(zx::kDialogCaption), dlg.windowTitle());
    EXPECT_FALSE(dlg.windowIcon().pixmap(32, 32).isNull()) << "icon 128 comes from the resources";
    QStringList labels;
    for (const QLabel* label : dlg.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(U(zx::kHewLabel)));
    EXPECT_TRUE(labels.contains(U(zx::kToolLabel)));
    EXPECT_EQ(U("参照..."), Button(dlg, IDC_BROWSE_HEW)->text());
    EXPECT_EQ(U("参照..."), Button(dlg, IDC_BROWSE_TOOL)->text());
    EXPECT_EQ(U("登録"), Button(dlg, IDOK)->text());
    EXPECT_TRUE(Button(dlg, IDOK)->isDefault());
    EXPECT_EQ(U("キャンセル"), Button(dlg, IDCANCEL)->text());
    // font() gives the family asked for, and QFontInfo below gives the one really used; the two
    // differ because of the substitution.
    EXPECT_EQ(QStringLiteral("MS UI Gothic"), dlg.font().family());
    EXPECT_EQ(9, dlg.font().pointSize());
    EXPECT_EQ(QStringLiteral("IPAPGothic"), QFontInfo(dlg.font()).family()) << "the Japanese substitute is used";
    EXPECT_FALSE(dlg.windowFlags().testFlag(Qt::WindowSystemMenuHint));
}

TEST_F(EnlisterDlgTest, RegisterIsEnabledExactlyWhileBothFoldersAreGiven)
{
    CDialogSetup setup(false);
    CEnlisterDlg dlg(setup.prefix, setup.registry, 932);
    dlg.show();
    QLineEdit* hew = Edit(dlg, IDC_HEW_DIR);
    QLineEdit* tool = Edit(dlg, IDC_TOOL_DIR);
    QPushButton* ok = Button(dlg, IDOK);
    EXPECT_EQ(QString(), hew->text()) << "no entries: the user must give the folders";
    EXPECT_FALSE(ok->isEnabled());

    struct Step {
        QLineEdit* edit;
        const char* keys;   // typed; "\b" is one backspace
        bool enabled;
    };
    // The steps build on each other's text. "C:\Hew" alone is not enough; the tool folder enables
    // the button, and seven backspaces empty that edit again. A single space then counts as a
    // folder, since nothing is trimmed, and six backspaces empty the HEW edit, which disables the
    // button once more.
    const Step steps[] = {
        {hew, "C:\\Hew", false},
        {tool, "/opt/zx", true},
        {tool, "\b\b\b\b\b\b\b", false},
        {tool, " ", true},
        {hew, "\b\b\b\b\b\b", false},
    };
    for (const Step& s : steps) {
        for (const char* k = s.keys; *k; ++k) {
            // keyClicks() types printable text, so a backspace has to be sent as a key of its own.
            if (*k == '\b')
                QTest::keyClick(s.edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(s.edit, QString(QChar(*k)));
        }
        EXPECT_EQ(s.enabled, ok->isEnabled()) << s.keys << " -> " << hew->text().toStdString() << " | "
                                             << tool->text().toStdString();
    }
    // The dialog's members follow the edits as they are typed in, without the button being
    // pressed.
    EXPECT_EQ(QString(), dlg.m_strHewDir);
    EXPECT_EQ(QStringLiteral(" "), dlg.m_strToolDir);
}

TEST_F(EnlisterDlgTest, BrowserStartsOnTheEditsFolderAndTheChoiceIsShown)
{
    CDialogSetup setup(false);
    CEnlisterDlg dlg(setup.prefix, setup.registry, 932);
    dlg.show();
    // Off Windows the prefix finds a Windows-form folder in any case; Windows keeps the case typed.
    QTest::keyClicks(Edit(dlg, IDC_HEW_DIR),
                     zx::kWindowsHost ? QString::fromStdString(setup.hewEntry) : QStringLiteral("c:\\tools\\HEW\\"));
    // The last three folders do not exist, so the browser has to climb to the toolkit's folder to
    // find a place to start.
    QTest::keyClicks(Edit(dlg, IDC_TOOL_DIR), QString::fromStdString(setup.tools) + "/not/made/yet");
    const std::string other = setup.fixture.MakeFolder("Other Hew");

    QString title, start;
    CWhenModal<QFileDialog> choose([&](QFileDialog* browser) {
        title = browser->windowTitle();
        start = browser->directory().absolutePath();
        browser->setDirectory(QString::fromStdString(other));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // cast still reaches the file dialog's own version.
        static_cast<QDialog*>(browser)->accept();   // as the Choose button does
    });
    QTest::mouseClick(Button(dlg, IDC_BROWSE_HEW), Qt::LeftButton);
    ASSERT_TRUE(choose.Seen());
    EXPECT_EQ(U(zx::kBrowseHewTitle), title);
    EXPECT_EQ(Canonical(setup.hew), start) << "a Windows-form folder is found in the prefix, in any case";
    // The chosen folder replaces the typed Windows form with this machine's path, both in the edit
    // and in the member behind it.
    EXPECT_EQ(Canonical(other), Edit(dlg, IDC_HEW_DIR)->text());
    EXPECT_EQ(Canonical(other), dlg.m_strHewDir);

    CWhenModal<QFileDialog> cancel([&](QFileDialog* browser) {
        title = browser->windowTitle();
        start = browser->directory().absolutePath();
        browser->reject();
    });
    QTest::mouseClick(Button(dlg, IDC_BROWSE_TOOL), Qt::LeftButton);
    ASSERT_TRUE(cancel.Seen());
    EXPECT_EQ(U(zx::kBrowseToolTitle), title);
    EXPECT_EQ(Canonical(setup.tools), start) << "a folder not made yet starts on the nearest one above";
    EXPECT_EQ(QString::fromStdString(setup.tools) + "/not/made/yet", Edit(dlg, IDC_TOOL_DIR)->text())
        << "cancelling changes nothing";
    // The HEW edit still holds the choice from the first browser, so cancelling the second leaves
    // both edits alone.
    EXPECT_EQ(Canonical(other), Edit(dlg, IDC_HEW_DIR)->text());
}

TEST_F(EnlisterDlgTest, ChosenFoldersEnableRegister)
{
    CDialogSetup setup(false);
    CEnlisterDlg dlg(setup.prefix, setup.registry, 932);
    dlg.show();
    QString start;
    for (int id : {IDC_BROWSE_HEW, IDC_BROWSE_TOOL}) {
        // Checked at the top of both passes: first with no folder given, then with only the HEW
        // folder chosen, which must not be enough.
        EXPECT_FALSE(Button(dlg, IDOK)->isEnabled());
        CWhenModal<QFileDialog> choose([&](QFileDialog* browser) {
            start = browser->directory().absolutePath();
            browser->setDirectory(QString::fromStdString(id == IDC_BROWSE_HEW ? setup.hew : setup.tools));
            static_cast<QDialog*>(browser)->accept();   // as the Choose button does
        });
        QTest::mouseClick(Button(dlg, id), Qt::LeftButton);
        ASSERT_TRUE(choose.Seen());
        // In the second pass the tool edit is still empty, so its browser starts on drive C: again
        // and not on the folder just chosen for HEW.
        EXPECT_EQ(zx::kWindowsHost ? QStringLiteral("C:/") : Canonical(setup.fixture.DriveC()), start)
            << "an empty edit starts on drive C:";
    }
    EXPECT_TRUE(Button(dlg, IDOK)->isEnabled());
}

// Presses "登録" and answers the message, returning what it showed.
zx::MessageRequest Register(CEnlisterDlg& dlg)
{
    zx::MessageRequest shown;
    zx::CScopedMessageHandler answer([&](const zx::MessageRequest& r) {
        shown = r;
        return QMessageBox::Ok;
    });
    // The click returns only after the dialog has handled it and the message has been answered, so
    // the request is filled in by then. It keeps its default values if no message came up.
    QTest::mouseClick(Button(dlg, IDOK), Qt::LeftButton);
    return shown;
}

TEST_F(EnlisterDlgTest, RegisteringReportsSuccessAndCloses)
{
    CDialogSetup setup(true);
    CEnlisterDlg dlg(setup.prefix, setup.registry, 932);
    dlg.show();
    const zx::MessageRequest shown = Register(dlg);
    EXPECT_EQ(U("登録完了"), shown.caption);
    EXPECT_EQ(U(zx::kSucceededText), shown.text);
    EXPECT_EQ(QMessageBox::NoIcon, shown.icon);
    EXPECT_EQ(QMessageBox::StandardButtons(QMessageBox::Ok), shown.buttons);
    // The dialog is a local object, so closing it only hides it, and its result can still be read.
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    // The new lines go to the end of the [NEW_TOOLS] section, directly before [OPTIONS]. The blank
    // line already there stays above them, and the other sections are unchanged.
    EXPECT_EQ("[TOOLS]\r\n\"C:\\Other\\x.hrf\"\r\n[NEW_TOOLS]\r\n\r\n" + setup.HrfLine("Modsmith.hrf") + "\r\n" +
                  setup.HrfLine("Hexwright.hrf") + "\r\n[OPTIONS]\r\n",
              setup.Database());
    // The work file is made in the toolkit's folder and must be gone once registering is over.
    EXPECT_FALSE(zxtest::FileExists(setup.tools + "/tmp.hdb"));
}

TEST_F(EnlisterDlgTest, HostFoldersTypedByTheUserRegisterInWindowsForm)
{
    CDialogSetup setup(false);
    CEnlisterDlg dlg(setup.prefix, setup.registry, 932);
    dlg.show();
    QTest::keyClicks(Edit(dlg, IDC_HEW_DIR), QString::fromStdString(setup.hew));
    // The closing slash must do no harm: off Windows the folder is turned into its drive C: form,
    // and the line has just one backslash before the file name.
    QTest::keyClicks(Edit(dlg, IDC_TOOL_DIR), QString::fromStdString(setup.tools) + "/");
    EXPECT_EQ(U(zx::kSucceededText), Register(dlg).text);
    // On Windows a folder of this machine is already in Windows form and goes in as typed.
    const std::string line = zx::kWindowsHost ? "\"" + WindowsForm(setup.tools + "/") + "\\Hexwright.hrf\""
                                              : setup.HrfLine("Hexwright.hrf");
    // Searching for the line together with the next section header also proves that it is the last
    // one in its section.
    EXPECT_NE(std::string::npos, setup.Database().find(line + "\r\n[OPTIONS]")) << setup.Database();
}

TEST_F(EnlisterDlgTest, FailureIsReportedAndTheDatabaseKept)
{
    CDialogSetup setup(true);
    const std::string noSection = "[TOOLS]\r\n\"C:\\Other\\x.hrf\"\r\n";
    // Replaces the database before registering with one that has no [NEW_TOOLS] section, so there
    // is no place for the new lines.
    zxtest::WriteText(setup.hew + "/hewtools.hdb", noSection);
    CEnlisterDlg dlg(setup.prefix, setup.registry, 932);
    dlg.show();
    const zx::MessageRequest shown = Register(dlg);
    // The caption is the same as on success; only the text and the detail tell the two apart.
    EXPECT_EQ(U("登録完了"), shown.caption);
    EXPECT_EQ(U(zx::kFailedText), shown.text);
    EXPECT_EQ(QMessageBox::NoIcon, shown.icon);
    // The reason behind "Show Details...".
    // The registry's folder as it stands: with its backslash on Windows, through the prefix elsewhere.
    const std::string database = zx::kWindowsHost ? setup.hewEntry + "hewtools.hdb" : setup.hew + "/hewtools.hdb";
    EXPECT_EQ(QString::fromStdString("HEW's tool database " + database + " has no [NEW_TOOLS] section."),
              shown.detail);
    EXPECT_FALSE(dlg.isVisible()) << "the dialog closes whatever the result";
    // The failure leaves the database exactly as it was, and the work file is cleaned up on this
    // path too.
    EXPECT_EQ(noSection, setup.Database());
    EXPECT_FALSE(zxtest::FileExists(setup.tools + "/tmp.hdb"));
}

TEST_F(EnlisterDlgTest, EachFailureShowsItsReasonAndPrintsIt)
{
    struct Case { const char* name; const char* tools; std::string reasonStart; };
    // Each case breaks a different step: the first folder cannot be mapped to this machine, and
    // the second can be named but holds no place for the work file. Only the start of the reason
    // is compared, because its ending may differ between systems.
    const Case cases[] = {
        {"UnmappedDrive", "Q:\\Zentrix", "The folder Q:\\Zentrix is on a drive the Wine prefix does not have"},
        {"NoWorkFile", "/nonexistent/zentrix", "Cannot create the work file /nonexistent/zentrix/tmp.hdb: "},
    };
    for (const Case& c : cases) {
        if (zx::kWindowsHost && std::string(c.name) == "UnmappedDrive")
            continue;   // a Windows program maps no drive: there is no prefix to lack one
        CDialogSetup setup(true);
        CEnlisterDlg dlg(setup.prefix, setup.registry, 932);
        dlg.show();
        // The setup filled this edit from the registry, and typing would otherwise add to that
        // folder.
        Edit(dlg, IDC_TOOL_DIR)->clear();
        QTest::keyClicks(Edit(dlg, IDC_TOOL_DIR), QString::fromUtf8(c.tools));
        ::testing::internal::CaptureStderr();
        // Only the registering runs under the capture, so the comparison below covers everything
        // it printed: the message text on one line and the detail on the next.
        const zx::MessageRequest shown = Register(dlg);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(U(zx::kFailedText), shown.text) << c.name;
        EXPECT_TRUE(shown.detail.startsWith(QString::fromStdString(c.reasonStart))) << shown.detail.toStdString();
        EXPECT_EQ(std::string(zx::kFailedText) + "\n" + shown.detail.toStdString() + "\n", err) << c.name;
        EXPECT_EQ(kDatabase, setup.Database()) << c.name;
    }
}

TEST_F(EnlisterDlgTest, CancelChangesNothing)
{
    // The installed setup fills both folders, so registering was possible and the unchanged
    // database is due to the cancelling.
    CDialogSetup setup(true);
    CEnlisterDlg dlg(setup.prefix, setup.registry, 932);
    dlg.show();
    QTest::mouseClick(Button(dlg, IDCANCEL), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(QDialog::Rejected, dlg.result());
    EXPECT_EQ(kDatabase, setup.Database());
}

TEST_F(EnlisterDlgTest, AboutBoxFromTheContextMenu)
{
    CDialogSetup setup(false);
    CEnlisterDlg dlg(setup.prefix, setup.registry, 932);
    dlg.show();
    QString item, caption, text;
    // Declared before the event is sent because the About box opens from inside the menu's
    // handling. The event opens the menu, the menu's lambda picks the item, and this lambda then
    // reads the box and closes it.
    CWhenModal<CAboutDlg> about([&](CAboutDlg* box) {
        caption = box->windowTitle();
        text = zx::FindControl<QLabel>(box, IDC_ABOUT_TEXT)->text();
        QTest::mouseClick(zx::FindControl<QPushButton>(box, IDOK), Qt::LeftButton);
    });
    CWhenPopup menu([&](QMenu* popup) {
        ASSERT_EQ(1, popup->actions().size());
        item = popup->actions().first()->text();
        // Return triggers the active item of a menu, so the item has to be made active first.
        popup->setActiveAction(popup->actions().first());
        QTest::keyClick(popup, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), dlg.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&dlg, &event);
    ASSERT_TRUE(menu.Seen());
    ASSERT_TRUE(about.Seen());
    EXPECT_EQ(U("バージョン情報 Enlister(&A)..."), item);
    EXPECT_EQ(U("バージョン情報 Enlister"), caption);
    EXPECT_EQ(QStringLiteral("Enlister Version 1.0"), text);
}

} // namespace
