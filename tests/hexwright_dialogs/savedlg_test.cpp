// The Save dialog: its types, the format and extension they choose whatever extension is
// typed, the fields, and the question before a file is replaced.

#include "hexwright/dialogs/zxsavedlg.h"

#include "hexwright/dialogs/hexwrighttexts.h"
#include "tests/hexwright_dialogs/dialogtest.h"
#include "tests/support/files.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

using namespace hwtest;

namespace {

// The tests fill in one save dialog and read the outcome from Choice() once it is accepted. The
// chosen type alone decides the format; it also supplies the extension, but only for a name typed
// without one. SaveAs() needs the dialog shown first, and since accepting hides it, loops call
// Show() again on the same object. Nothing here writes the chosen file, so a replace question
// arises only for a file the test itself has made.
class SaveDlgTest : public NoUnexpectedBoxes {
protected:
    QComboBox* Types() const { return dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); }
    QLineEdit* FileName() const { return dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    void Show()
    {
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    // Types the name, chooses the type and presses Enter in the name field.
    void SaveAs(int type, const QString& name)
    {
        // The type goes first, since in save mode Qt's dialog may swap the extension of a name
        // already in the field when the filter changes.
        ChooseByKeys(Types(), type);
        TypeInto(FileName(), name);
        PressEnterIn(FileName());
    }

    // Declared before dlg, which takes its path from here and must be destroyed first.
    zxtest::TempDir dir;
    CZXSaveDlg dlg{nullptr, 0x00400000, 0x20000, QString::fromStdString(dir.path())};
};

TEST_F(SaveDlgTest, OffersThreeTypesAndTheStretchOfTheImage)
{
    EXPECT_EQ(QStringLiteral("Save"), dlg.windowTitle());
    EXPECT_EQ(QFileDialog::AcceptSave, dlg.acceptMode());
    ASSERT_EQ(3, Types()->count());
    EXPECT_EQ(QString::fromLatin1(kTextSRecordType), Types()->itemText(0));
    EXPECT_EQ(QStringLiteral("Binary Files (*.bin)"), Types()->itemText(1));
    EXPECT_EQ(QStringLiteral("Intel HEX Files (*.hex)"), Types()->itemText(2));
    EXPECT_EQ(QStringLiteral("00400000"), Ctl<QLineEdit>(dlg, CZXSaveDlg::kIdFileStart)->text());
    EXPECT_EQ(QStringLiteral("00020000"), Ctl<QLineEdit>(dlg, CZXSaveDlg::kIdSize)->text());
    // The suffix fits the first type before the user has chosen any, so a bare name gets an
    // extension even if the type is left alone.
    EXPECT_EQ(QStringLiteral("mot"), dlg.defaultSuffix());
}

TEST_F(SaveDlgTest, TheTypeChoosesFormatAndExtension)
{
    using zx::ImageFormat;
    struct Case {
        int type;
        const char* typed;
        const char* saved;
        ImageFormat format;
    };
    // Type 1 with dump gives dump.bin in Binary. Type 0 with dump.bin keeps the name and still
    // gives SRecord, so the extension typed never decides the format. Binary comes first so that
    // the suffix has to move away from the initial mot.
    for (const Case& c : {Case{1, "dump", "dump.bin", ImageFormat::Binary},
                          Case{0, "dump", "dump.mot", ImageFormat::SRecord},
                          Case{2, "dump", "dump.hex", ImageFormat::IntelHex},
                          Case{0, "dump.bin", "dump.bin", ImageFormat::SRecord},
                          Case{1, "image.mot", "image.mot", ImageFormat::Binary},
                          Case{2, "image.mot", "image.mot", ImageFormat::IntelHex}}) {
        Show();
        SaveAs(c.type, QString::fromLatin1(c.typed));
        ASSERT_EQ(QDialog::Accepted, dlg.result()) << c.typed;
        const CZXSaveDlg::CChoice choice = dlg.Choice();
        EXPECT_EQ(dir.file(c.saved), choice.path) << c.typed;
        EXPECT_EQ(c.format, choice.format) << c.typed;
    }
}

TEST_F(SaveDlgTest, FieldsAreReadBack)
{
    Show();
    TypeInto(Ctl<QLineEdit>(dlg, CZXSaveDlg::kIdFileStart), QStringLiteral("400008"));
    TypeInto(Ctl<QLineEdit>(dlg, CZXSaveDlg::kIdSize), QStringLiteral("20"));
    SaveAs(0, QStringLiteral("part"));
    ASSERT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_EQ(0x400008u, dlg.Choice().dwFileStart);
    EXPECT_EQ(0x20u, dlg.Choice().dwSize);
}

TEST_F(SaveDlgTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    zxtest::WriteText(dir.file("old.mot"), "old");
    // No comes first because it leaves the dialog open and the file in place, so the same question
    // can be asked again and answered Yes.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        Show();
        QString asked;
        // The answer is queued before SaveAs(), which does not return while the question is up;
        // the timer fires in the event loop running meanwhile.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            asked = box->text();
            box->button(answer)->click();
        });
        SaveAs(0, QStringLiteral("old"));
        // Only old was typed, so the question naming old.mot shows that the extension is added
        // before the check for an existing file.
        EXPECT_TRUE(asked.contains(QStringLiteral("old.mot"))) << asked.toStdString();
        EXPECT_EQ(answer == QMessageBox::Yes, !dlg.isVisible());
    }
}

} // namespace
