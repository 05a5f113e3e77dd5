// The Open/Merge dialog as a user sees it: its title, types and fields, the File Start that
// follows the type, the hex field rule, the Buffer Start check and the request read back.

#include "hexwright/dialogs/zxopendlg.h"

#include "hexwright/dialogs/hexwrighttexts.h"
#include "tests/hexwright_dialogs/dialogtest.h"
#include "tests/support/files.h"

#include <QAbstractItemView>
#include <QFileSystemModel>
#include <QListView>

using namespace hwtest;

namespace {

// The tests type and press keys in the dialog's own widgets, then check what the widgets show or
// what Request() returns. The fixture lays out a temporary folder with files for each type and one
// without an extension, and opens the dialog on it with an image of kSize bytes at kBase, so valid
// addresses run from 00400000 to 0041FFFF. Show() must come before a test that depends on the file
// list or on typing. Choosing a type changes both the list and File Start, so tests that set File
// Start themselves choose the type first.
constexpr uint32_t kBase = 0x00400000;
constexpr uint32_t kSize = 0x20000;

class OpenDlgTest : public NoUnexpectedBoxes {
protected:
    OpenDlgTest()
    {
        // The members are built before this body runs, so dlg already points at the folder when
        // the files appear in it. Listed() therefore has to be polled and not read once.
        for (const char* name : {"a.mot", "b.sr", "c.bin", "d.hex", "e.elf", "plain"})
            zxtest::WriteText(dir.file(name), "S9030000FC\r\n");
    }
    QLineEdit* Field(int id) const { return Ctl<QLineEdit>(dlg, id); }
    // This object name and the two like it belong to Qt's own widget dialog. With a native dialog
    // the lookup would give null.
    QComboBox* Types() const { return dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); }
    QLineEdit* FileName() const { return dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    // Names the list shows under the chosen type, once the folder has been read.
    QStringList Listed() const
    {
        auto* view = dlg.findChild<QListView*>(QStringLiteral("listView"));
        QStringList names;
        // A missing view gives an empty list, so the comparison fails and the test does not crash.
        if (!view)
            return names;
        // Rows are counted under the view's root index, which is the folder shown; the model's top
        // level is the file system's root.
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            names << view->model()->index(r, 0, root).data().toString();
        // Sorting keeps the expected lists independent of the order in which the view shows the
        // files.
        names.sort();
        return names;
    }
    void Show()
    {
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }

    // The folder must be declared before dlg, whose initializer reads its path. Destruction runs
    // the other way, so the dialog goes before its folder.
    zxtest::TempDir dir;
    CZXOpenDlg dlg{nullptr, QStringLiteral("Merge"), kBase, kSize, QString::fromStdString(dir.path())};
};

TEST_F(OpenDlgTest, OffersTheFiveTypesAndTheFrameValues)
{
    EXPECT_EQ(QStringLiteral("Merge"), dlg.windowTitle());
    EXPECT_TRUE(dlg.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(QFileDialog::ExistingFile, dlg.fileMode());
    ASSERT_NE(Types(), nullptr);
    ASSERT_EQ(5, Types()->count());
    EXPECT_EQ(QString::fromLatin1(kTextSRecordType), Types()->itemText(CZXOpenDlg::kTypeSRecord));
    EXPECT_EQ(QStringLiteral("Binary Files (*.bin)"), Types()->itemText(CZXOpenDlg::kTypeBinary));
    EXPECT_EQ(QStringLiteral("Intel HEX Files (*.hex)"), Types()->itemText(CZXOpenDlg::kTypeIntelHex));
    EXPECT_EQ(QStringLiteral("ELF Executables (*.elf)"), Types()->itemText(CZXOpenDlg::kTypeElf));
    EXPECT_EQ(QStringLiteral("All Files (*.*)"), Types()->itemText(CZXOpenDlg::kTypeAll));
    EXPECT_EQ(0, Types()->currentIndex());
    EXPECT_EQ(QStringLiteral("00400000"), Field(CZXOpenDlg::kIdFileStart)->text());
    EXPECT_EQ(QStringLiteral("00400000"), Field(CZXOpenDlg::kIdBufferStart)->text());
    EXPECT_EQ(QStringLiteral("00020000"), Field(CZXOpenDlg::kIdSize)->text());
    EXPECT_EQ(QString::fromStdString(dir.path()), dlg.directory().absolutePath());
}

TEST_F(OpenDlgTest, EachTypeListsItsFilesOnly)
{
    Show();
    // No type is chosen yet, so this checks the filter the dialog opens with. The extra
    // parentheses keep the macro from splitting the list at its comma.
    QTRY_COMPARE(Listed(), (QStringList{"a.mot", "b.sr"}));
    ChooseByKeys(Types(), CZXOpenDlg::kTypeBinary);
    QTRY_COMPARE(Listed(), QStringList{"c.bin"});
    ChooseByKeys(Types(), CZXOpenDlg::kTypeIntelHex);
    QTRY_COMPARE(Listed(), QStringList{"d.hex"});
    ChooseByKeys(Types(), CZXOpenDlg::kTypeElf);
    QTRY_COMPARE(Listed(), QStringList{"e.elf"});
    // "*.*" stands for every file, those without an extension too.
    ChooseByKeys(Types(), CZXOpenDlg::kTypeAll);
    QTRY_COMPARE(Listed(), (QStringList{"a.mot", "b.sr", "c.bin", "d.hex", "e.elf", "plain"}));
}

TEST_F(OpenDlgTest, FileStartFollowsTheType)
{
    Show();
    // Record files' and ELF files' addresses are flash addresses: they are offered the base
    // address.
    struct Case {
        int type;
        const char* fileStart;
    };
    // The dialog opens with File Start at the base address, so Binary comes first to force a
    // change to 0. S-Record comes last, after All has set 0 again, to show that the base address
    // returns.
    for (const Case& c : {Case{CZXOpenDlg::kTypeBinary, "00000000"}, Case{CZXOpenDlg::kTypeIntelHex, "00400000"},
                          Case{CZXOpenDlg::kTypeElf, "00400000"}, Case{CZXOpenDlg::kTypeAll, "00000000"},
                          Case{CZXOpenDlg::kTypeSRecord, "00400000"}}) {
        ChooseByKeys(Types(), c.type);
        EXPECT_EQ(QString::fromLatin1(c.fileStart), Field(CZXOpenDlg::kIdFileStart)->text()) << c.type;
    }
    EXPECT_EQ(QStringLiteral("00400000"), Field(CZXOpenDlg::kIdBufferStart)->text()) << "only File Start changes";
}

TEST_F(OpenDlgTest, FieldsTakeEightHexDigitsAndShowEightOnLeaving)
{
    Show();
    QLineEdit* fileStart = Field(CZXOpenDlg::kIdFileStart);
    TypeInto(fileStart, QStringLiteral("12345678"));
    EXPECT_EQ(QStringLiteral("12345678"), fileStart->text());
    QTest::keyClicks(fileStart, QStringLiteral("9"));
    EXPECT_EQ(QStringLiteral("12345678"), fileStart->text()) << "a ninth digit is undone";
    TypeInto(fileStart, QStringLiteral("abG"));
    EXPECT_EQ(QStringLiteral("ab"), fileStart->text()) << "a G is undone";
    QTest::keyClicks(fileStart, QStringLiteral("c"));
    // Moving the focus away is what pads the field: abc becomes 00000abc, with the case of the
    // digits kept.
    Field(CZXOpenDlg::kIdSize)->setFocus();
    EXPECT_EQ(QStringLiteral("00000abc"), fileStart->text());
}

TEST_F(OpenDlgTest, BufferStartMustLieInTheImageOrAtItsEnd)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    // The limits are kBase and kBase + kSize, 00400000 + 20000 = 00420000, both accepted. The
    // refused values lie one below the first and one above the second.
    for (const Case& c : {Case{"003fffff", false}, Case{"00420001", false}, Case{"00420000", true},
                          Case{"00400000", true}}) {
        // An accepted dialog closes, so each case gets a new one, with its fields at their
        // starting values.
        CZXOpenDlg open(nullptr, QStringLiteral("Open"), kBase, kSize, QString::fromStdString(dir.path()));
        open.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&open));
        MessageLog log;
        TypeInto(Ctl<QLineEdit>(open, CZXOpenDlg::kIdBufferStart), QString::fromLatin1(c.text));
        auto* name = open.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        TypeInto(name, QStringLiteral("a.mot"));
        PressEnterIn(name);
        // A refused address leaves the dialog open after exactly one message; an accepted one
        // closes it with none.
        EXPECT_EQ(c.accepted, !open.isVisible()) << c.text;
        EXPECT_EQ(c.accepted ? QStringList{} : QStringList{kTextInvalidAddress}, log.Texts()) << c.text;
        if (!c.accepted) {
            // This stops the test before boxes[0] is read from an empty log.
            ASSERT_EQ(1u, log.boxes.size());
            EXPECT_EQ(QMessageBox::Critical, log.boxes[0].icon);
        }
    }
}

TEST_F(OpenDlgTest, RequestCarriesTheFileAndTheFields)
{
    Show();
    // The type is chosen before the fields are filled, because a later change of type would
    // overwrite the 80 typed into File Start.
    ChooseByKeys(Types(), 1);
    TypeInto(Field(CZXOpenDlg::kIdFileStart), QStringLiteral("80"));
    TypeInto(Field(CZXOpenDlg::kIdBufferStart), QStringLiteral("401000"));
    TypeInto(Field(CZXOpenDlg::kIdSize), QStringLiteral("100"));
    TypeInto(FileName(), QStringLiteral("c.bin"));
    PressEnterIn(FileName());
    ASSERT_EQ(QDialog::Accepted, dlg.result());
    // The fields are read as hexadecimal without a prefix, so 80 gives 0x80, and the bare file
    // name comes back joined to the folder. Buffer Start 401000 lies inside the image, so Enter is
    // not refused.
    const zx::CLoadRequest r = dlg.Request();
    EXPECT_EQ(dir.file("c.bin"), r.path);
    EXPECT_EQ(0x80u, r.dwFileStart);
    EXPECT_EQ(0x401000u, r.dwBufferStart);
    EXPECT_EQ(0x100u, r.dwSize);
}

} // namespace
