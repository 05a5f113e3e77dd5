// Address jump and Memory fill: the texts offered, the fields' rule, the width that empties
// and limits the value, and the two warnings that keep the fill dialog open.

#include "hexwright/dialogs/adrjumpdlg.h"
#include "hexwright/dialogs/memfilldlg.h"

#include "hexwright/dialogs/hexwrighttexts.h"
#include "tests/hexwright_dialogs/dialogtest.h"

#include <QLabel>
#include <QPushButton>

using namespace hwtest;

namespace {

// Drives the two dialogs as a user would, by keys and button clicks on controls found by number,
// then reads back the texts, the focus and the resulting address or fill request. FillDlgTest
// holds the fill dialog between steps, so a test opens it, edits fields, presses OK and checks
// whether it closed. A message box fails the test unless a MessageLog is there to record it.
class EditDlgTest : public NoUnexpectedBoxes {};

// Callers compare the whole list, so an extra label or a changed order fails them too.
QStringList Labels(const QWidget& dlg)
{
    QStringList texts;
    for (const QLabel* l : dlg.findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

TEST_F(EditDlgTest, JumpOffersTheTextAndKeepsWhatIsTyped)
{
    CAdrJumpDlg dlg(nullptr, QStringLiteral("1a0"));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(QStringLiteral("Address jump"), dlg.windowTitle());
    EXPECT_EQ(QStringList{"Address :"}, Labels(dlg));
    QLineEdit* address = Ctl<QLineEdit>(dlg, CAdrJumpDlg::kIdAddress);
    EXPECT_EQ(QStringLiteral("1a0"), address->text());
    EXPECT_TRUE(address->hasFocus());
    QTest::keyClicks(address, QStringLiteral("4G"));   // replaces the selected text
    EXPECT_EQ(QStringLiteral("4"), address->text());
    // One digit is there already, so the ninth, the last zero, is dropped.
    QTest::keyClicks(address, QStringLiteral("00000000"));
    EXPECT_EQ(QStringLiteral("40000000"), address->text()) << "at most eight digits";
    Ctl<QPushButton>(dlg, 2)->setFocus();
    EXPECT_EQ(QStringLiteral("40000000"), address->text()) << "no reformatting on leaving";
    TypeInto(address, QStringLiteral("abc"));
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_EQ(0xABCu, dlg.Address());
}

class FillDlgTest : public NoUnexpectedBoxes {
protected:
    // Opening again destroys the dialog before it, so fields fetched from that one must be looked
    // up anew.
    void Open(uint32_t base, const char* start, const char* size, int width)
    {
        dlg = std::make_unique<CMemFillDlg>(nullptr, base, QString::fromLatin1(start), QString::fromLatin1(size),
                                           static_cast<zx::UnitWidth>(width));
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }
    QLineEdit* Field(int id) const { return Ctl<QLineEdit>(*dlg, id); }
    QComboBox* Width() const { return Ctl<QComboBox>(*dlg, CMemFillDlg::kIdWidth); }
    // click() presses the button without moving the focus, so the focus found afterwards is the
    // dialog's own doing.
    void PressOk() { Ctl<QPushButton>(*dlg, 1)->click(); }

    // Destroyed before the base class's handler, so a message box raised while the dialog goes
    // away still fails the test.
    std::unique_ptr<CMemFillDlg> dlg;
};

TEST_F(FillDlgTest, ShowsTheCaretAddressTheImageSizeAndTheViewWidth)
{
    Open(0, "1a0", "00020000", 1);
    EXPECT_EQ(QStringLiteral("Memory fill"), dlg->windowTitle());
    EXPECT_EQ((QStringList{"Start Addr. :", "Size :", "Value :"}), Labels(*dlg));
    EXPECT_EQ(QStringLiteral("1a0"), Field(CMemFillDlg::kIdStart)->text());
    EXPECT_EQ(QStringLiteral("00020000"), Field(CMemFillDlg::kIdSize)->text());
    EXPECT_EQ((QStringList{"BYTE", "WORD", "LONG"}),
              (QStringList{Width()->itemText(0), Width()->itemText(1), Width()->itemText(2)}));
    EXPECT_EQ(1, Width()->currentIndex());
    EXPECT_TRUE(Field(CMemFillDlg::kIdValue)->text().isEmpty());
    EXPECT_TRUE(Ctl<QPushButton>(*dlg, 1)->isDefault());
}

TEST_F(FillDlgTest, TheWidthEmptiesTheValueAndLimitsItsDigits)
{
    Open(0, "0", "00020000", 0);
    QLineEdit* value = Field(CMemFillDlg::kIdValue);
    struct Case {
        int width;
        const char* typed;
        const char* kept;
    };
    // Starting from BYTE, each width differs from the one before, so every choice is a real
    // change; the digits kept are two for each byte of the unit.
    for (const Case& c : {Case{1, "123456", "1234"}, Case{0, "123", "12"}, Case{2, "123456789", "12345678"}}) {
        QTest::keyClicks(value, QStringLiteral("ab"));
        ChooseByKeys(Width(), c.width);
        EXPECT_TRUE(value->text().isEmpty()) << c.width;
        TypeInto(value, QString::fromLatin1(c.typed));
        EXPECT_EQ(QString::fromLatin1(c.kept), value->text()) << c.width;
        // The refused letter leaves the field empty, which also lets the next round's typing start
        // from nothing.
        TypeInto(value, QStringLiteral("x"));
        EXPECT_TRUE(value->text().isEmpty()) << "not hex";
    }
}

// The bounds are addresses: base 0x400000 plus size 0x20000 less one gives 0x41ffff. The cases try
// the first address past the image and the last one below it.
TEST_F(FillDlgTest, AStartOutsideTheImageIsRefusedWithItsBounds)
{
    struct Case {
        uint32_t base;
        const char* start;
        const char* message;
    };
    for (const Case& c : {Case{0, "20000", "Please input start address from 0x00000000 to 0x0001ffff."},
                          Case{0x400000, "3fffff", "Please input start address from 0x00400000 to 0x0041ffff."}}) {
        Open(c.base, "1a0", "00020000", 0);
        TypeInto(Field(CMemFillDlg::kIdStart), QString::fromLatin1(c.start));
        // A value is given so that the warning about an empty one cannot be the box that appears.
        TypeInto(Field(CMemFillDlg::kIdValue), QStringLiteral("5a"));
        // Made only after the typing, so a box raised before OK is pressed would still fail the
        // test.
        MessageLog log;
        PressOk();
        EXPECT_EQ(QStringList{c.message}, log.Texts());
        ASSERT_EQ(1u, log.boxes.size());
        EXPECT_EQ(QMessageBox::Warning, log.boxes[0].icon);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(QStringLiteral("1a0"), Field(CMemFillDlg::kIdStart)->text()) << "the text it opened with";
        EXPECT_TRUE(Field(CMemFillDlg::kIdStart)->hasFocus());
        EXPECT_EQ(QStringLiteral("1a0"), Field(CMemFillDlg::kIdStart)->selectedText());
    }
}

TEST_F(FillDlgTest, AnEmptyValueIsAskedFor)
{
    Open(0, "1ffff", "00020000", 0);
    // The log lives through both presses, so the count of one below shows that the second press
    // raised nothing.
    MessageLog log;
    PressOk();
    EXPECT_EQ(QStringList{kTextInputValue}, log.Texts());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(Field(CMemFillDlg::kIdValue)->hasFocus());
    TypeInto(Field(CMemFillDlg::kIdValue), QStringLiteral("5A"));
    // An emptied size reads as 0, and a fill of size 0 changes no byte.
    TypeInto(Field(CMemFillDlg::kIdSize), QStringLiteral(""));
    PressOk();
    EXPECT_EQ(1u, log.boxes.size()) << "an empty size is no error";
    EXPECT_EQ(QDialog::Accepted, dlg->result());
    const zx::CFillRequest r = dlg->Request();
    EXPECT_EQ(0x1FFFFu, r.dwStart);
    EXPECT_EQ(0u, r.dwSize);
    EXPECT_EQ(zx::UnitWidth::Byte, r.width);
    EXPECT_EQ(0x5Au, r.dwValue);
}

} // namespace
