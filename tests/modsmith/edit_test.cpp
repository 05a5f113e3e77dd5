// Edit: the module folder, the overwrite question, the build and its messages, and one whole
// path as a user takes it, down to the module file's bytes.
#include "tests/modsmith/modsmith_fixture.h"
#include "common/platform/oserror.h"
#include "modsmith/resource.h"
#include "modsmith/selflashdlg.h"
#include "tests/support/srecord_text.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>

using namespace mstest;

namespace {

// S-record text written the plain way: the writer's fixed header, S3 records of 16 bytes, the trailer.
std::string SRecordFile(uint32_t address, const std::vector<uint8_t>& data)
{
    return zxtest::SRecordFile(address, data, 3, "S00E00007A785F65313061206D6F7409");
}

void PutBig32(std::vector<uint8_t>& m, size_t at, uint32_t v)
{
    m[at] = static_cast<uint8_t>(v >> 24);
    m[at + 1] = static_cast<uint8_t>(v >> 16);
    m[at + 2] = static_cast<uint8_t>(v >> 8);
    m[at + 3] = static_cast<uint8_t>(v);
}

TEST(ModsmithEdit, WholePathWithMouseAndKeyboardWritesTheModule)
{
    ModsmithRun run;
    ASSERT_TRUE(run.started) << run.error.Text();
    run.Show();

    // Pick AT49F002 of maker Alpha in dialog 509 with the mouse.
    WhenModal([](QWidget* w) {
        auto* tree = qobject_cast<QTreeWidget*>(FindById(w, IDC_MAKER));
        auto* list = qobject_cast<QListWidget*>(FindById(w, IDC_DEVICE));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == "Alpha")
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  tree->visualItemRect(tree->topLevelItem(i)).center());
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->selectedItems().front()->text(), "AT49F002");
        QTest::mouseClick(qobject_cast<QPushButton*>(FindById(w, IDOK)), Qt::LeftButton);
    });
    QTest::mouseClick(run.Ctl<QPushButton>(IDC_SELECT_FLASH), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), "AT49F002");
    run.Activate();   // the window manager's part once the selection dialog is gone

    // Two 8-bit devices on a 16-bit bus, module at 0C000000, the second and third sector.
    ChooseByKeys(run.Ctl<QComboBox>(IDC_BUS), 1);
    ASSERT_EQ(run.Ctl<QComboBox>(IDC_BUS)->currentText(), "16(8 x 2)");
    QLineEdit* module = run.Ctl<QLineEdit>(IDC_MODULE_ADDR);
    module->setFocus();
    module->selectAll();
    QTest::keyClicks(module, "C000000");
    QListWidget* sectors = run.Ctl<QListWidget>(IDC_SECTORS);
    sectors->setFocus();   // leaving the field shows the value in full
    EXPECT_EQ(module->text(), "0c000000");
    ASSERT_EQ(ItemTexts(sectors), QStringList({"00000000", "00020000", "00040000", "00060000"}));
    ClickRow(sectors, 1);
    ClickRow(sectors, 2);
    QPushButton* edit = run.Ctl<QPushButton>(IDC_EDIT);
    ASSERT_TRUE(edit->isEnabled());

    MessageLog log;
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, "Succeeded in the making of the Motorola S format file.");
    EXPECT_EQ(log.boxes[0].caption, "ZNTX E10A Generator");
    EXPECT_EQ(log.boxes[0].icon, QMessageBox::NoIcon);

    // Routine slot 0 (Type 1, big-endian, 8-bit devices), bus layout 2, one erase run.
    std::vector<uint8_t> expected = RoutineImage(0);
    PutBig32(expected, 0x58, 0x0C000300);
    PutBig32(expected, 0x5C, 0x0C00005C);
    PutBig32(expected, 0x60, 0x00000000);
    PutBig32(expected, 0x64, 0x1554);
    PutBig32(expected, 0x68, 0x0AAA);
    PutBig32(expected, 0x6C, 0xFFFF);
    const uint16_t words[8] = {0x600D, 0x000B, 0x2101, 0x6011, 0x000B, 0x600D, 0x000B, 0x600D};
    for (int i = 0; i < 8; ++i) {
        expected[0x70 + 2 * i] = static_cast<uint8_t>(words[i] >> 8);
        expected[0x71 + 2 * i] = static_cast<uint8_t>(words[i]);
    }
    PutBig32(expected, 0x300, 0x20000);            // start
    PutBig32(expected, 0x304, (128u << 16) | 2);   // 128 KB sectors, two of them
    for (size_t i = 0x308; i < 0x310; ++i)
        expected[i] = 0xFF;
    EXPECT_EQ(zxtest::ReadText(run.ModulePath()), SRecordFile(0x0C000000, expected));
}

class ModsmithEditFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.started) << run.error.Text();
        run.Show();
        ClickRow(run.Ctl<QListWidget>(IDC_SECTORS), 8);
        edit = run.Ctl<QPushButton>(IDC_EDIT);
        ASSERT_TRUE(edit->isEnabled());
    }
    ModsmithRun run;
    QPushButton* edit = nullptr;
};

TEST_F(ModsmithEditFile, AnsweringNoToTheOverwriteQuestionKeepsTheFile)
{
    zxtest::MakeFolder(run.Dir() + "module");
    zxtest::WriteText(run.ModulePath(), "old module");
    MessageLog log(QMessageBox::No);
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text.toStdString(),
              run.ModulePath() + " already exists. \nDo you want to replace it?");
    EXPECT_EQ(log.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(log.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(zxtest::ReadText(run.ModulePath()), "old module");
}

TEST_F(ModsmithEditFile, AnsweringYesReplacesTheFile)
{
    zxtest::MakeFolder(run.Dir() + "module");
    zxtest::WriteText(run.ModulePath(), "old module");
    MessageLog log(QMessageBox::Yes);
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_EQ(log.Texts(), QStringList({QString::fromStdString(run.ModulePath()) +
                                            " already exists. \nDo you want to replace it?",
                                        "Succeeded in the making of the Motorola S format file."}));
    EXPECT_EQ(zxtest::ReadText(run.ModulePath()).rfind("S00E", 0), 0u);
}

TEST_F(ModsmithEditFile, ModuleFolderThatCannotBeMadeStopsTheBuild)
{
    zxtest::WriteText(run.Dir() + "module", "a file where the folder belongs");
    MessageLog log;
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, "Failed to make module directory.");
    EXPECT_EQ(log.boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(log.boxes[0].buttons, QMessageBox::Ok);
    // Behind "Show Details...": the folder and the system's reason.
    EXPECT_EQ(log.boxes[0].detail.toStdString(), "Cannot make the folder " + run.Dir() + "module/: " + zx::ErrorText(EEXIST) + ".");
    EXPECT_EQ(zxtest::ReadText(run.Dir() + "module"), "a file where the folder belongs");
}

TEST_F(ModsmithEditFile, UnsupportedLayoutSaysWhyBeforeTheDialogsFailure)
{
    run.Dlg().OnFlashChosen(5);   // T3CHIP: Type 3 cannot drive 16-bit devices
    ClickRow(run.Ctl<QListWidget>(IDC_SECTORS), 0);
    MessageLog log;
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(log.Texts(), QStringList({"A device of Type 3 has no 16-bit device layout: choose a Bus Size of 8-bit "
                                        "devices.",
                                        "Failed to make Motorola S format file."}));
    ASSERT_EQ(log.boxes.size(), 2u);
    EXPECT_EQ(log.boxes[1].icon, QMessageBox::Critical);
    EXPECT_FALSE(zxtest::FileExists(run.ModulePath()));
}

TEST_F(ModsmithEditFile, BuilderFailureShowsItsMessageBeforeTheDialogs)
{
    // A folder where the module file belongs cannot be replaced by the file.
    zxtest::MakeFolder(run.Dir() + "module");
    zxtest::MakeFolder(run.ModulePath());
    MessageLog log(QMessageBox::Yes);
    QTest::mouseClick(edit, Qt::LeftButton);
    const QStringList texts = log.Texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.back(), "Failed to make Motorola S format file.");
    EXPECT_EQ(log.boxes.back().icon, QMessageBox::Critical);
    // The builder's own words come first and name the file it could not write.
    EXPECT_TRUE(texts[texts.size() - 2].contains(QString::fromStdString(run.ModulePath())))
        << texts.join("|").toStdString();
    EXPECT_EQ(log.boxes[log.boxes.size() - 2].icon, QMessageBox::Critical);
}

} // namespace
