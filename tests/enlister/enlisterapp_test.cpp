// The program's run: the question at start, then the dialog or nothing.

#include "enlister/enlisterapp.h"

#include "common/qt/controlid.h"
#include "tests/enlister/dialogsetup.h"
#include "enlister/enlisterdlg.h"
#include "enlister/enlistertexts.h"
#include "common/qt/messagebox.h"
#include "enlister/resource.h"
#include "tests/enlister/whenshown.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace enlistertest;

namespace {

// Runs the whole program against a given prefix and records what the user would have seen. The
// handler answers the question at start, and a watcher reads the two folder edits and cancels the
// dialog if it opens. Nothing is therefore ever registered, and the tests compare the recorded
// texts and the database file.
struct Outcome {
    zx::MessageRequest question;
    bool dialogShown = false;
    QString hewDir, toolDir;
};

Outcome RunEnlister(const zx::CWinePrefix& prefix, QMessageBox::StandardButton answer)
{
    Outcome run;
    zx::CScopedMessageHandler handler([&](const zx::MessageRequest& r) {
        run.question = r;
        return answer;
    });
    // Both the handler and this watcher must be in place before InitInstance(), which does not
    // return until the question and the dialog are over.
    CWhenModal<CEnlisterDlg> dialog([&](CEnlisterDlg* dlg) {
        run.hewDir = zx::FindControl<QLineEdit>(dlg, IDC_HEW_DIR)->text();
        run.toolDir = zx::FindControl<QLineEdit>(dlg, IDC_TOOL_DIR)->text();
        dlg->reject();
    });
    CEnlisterApp app(prefix);
    EXPECT_FALSE(app.InitInstance()) << "the program always ends after its run";
    run.dialogShown = dialog.Seen();
    return run;
}

TEST(EnlisterApp, NoAtTheQuestionEndsWithoutTheDialog)
{
    CDialogSetup setup(true);
    const Outcome run = RunEnlister(setup.prefix, QMessageBox::No);
    EXPECT_EQ(QString::fromUtf8("登録確認"), run.question.caption);
    EXPECT_EQ(QString::fromUtf8(zx::kQuestionText), run.question.text);
    EXPECT_EQ(QMessageBox::Question, run.question.icon);
    EXPECT_EQ(QMessageBox::Yes | QMessageBox::No, run.question.buttons);
    EXPECT_FALSE(run.dialogShown);
    // The prefix has both entries, so registering would have been possible; the answer alone
    // stopped it.
    EXPECT_EQ(kDatabase, setup.Database());
}

TEST(EnlisterApp, YesRunsTheDialogOnTheFoldersFoundInThePrefix)
{
    CDialogSetup setup(true);
    const Outcome run = RunEnlister(setup.prefix, QMessageBox::Yes);
    ASSERT_TRUE(run.dialogShown);
    EXPECT_EQ(QString::fromStdString(setup.hewEntry), run.hewDir);
    EXPECT_EQ(QString::fromStdString(setup.toolEntry), run.toolDir);
    EXPECT_EQ(kDatabase, setup.Database()) << "cancelled: nothing registered";
}

TEST(EnlisterApp, WithoutAPrefixTheFoldersAreLeftToTheUser)
{
    zxtest::TempDir tmp;
    // The temporary directory exists but "no-prefix" is never made in it. A missing prefix is no
    // error: the dialog still opens, with both edits empty.
    const Outcome run = RunEnlister(zx::CWinePrefix(tmp.file("no-prefix")), QMessageBox::Yes);
    ASSERT_TRUE(run.dialogShown);
    EXPECT_EQ(QString(), run.hewDir);
    EXPECT_EQ(QString(), run.toolDir);
}

} // namespace
