// Address jump and Memory fill from Hexwright's menu through their dialogs: the address
// offered, where the caret goes, the bytes a fill writes in each width and byte order, and
// what a fill does to the history.

#include "hexwright/dialogs/adrjumpdlg.h"
#include "hexwright/dialogs/memfilldlg.h"

#include "hexwright/core/imagestore.h"
#include "hexwright/resource.h"
#include "tests/hexwright/hexwright_fixture.h"
#include "tests/hexwright_dialogs/dialogtest.h"

using namespace hwtest;

namespace {

// Each test triggers a menu command in a running Hexwright, works the modal dialog by keystrokes
// and then compares the caret, the scroll position, the image bytes or the state of other
// commands. Jump and Fill share one pattern: hand WhenModal a handler, then trigger the command
// that opens the dialog. Jump returns the address the dialog offered, while Fill leaves its two
// offered texts in members that the next Fill overwrites. GoogleTest builds the fixture anew for
// each test, so caret, history and image carry over only between the steps or table rows of one
// test.
class ViewCommands : public ::testing::Test {
protected:
    // Runs Address jump, typing the address; returns the text the dialog offered.
    QString Jump(const char* typed)
    {
        QString offered;
        hwtest::WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CAdrJumpDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            auto* field = Ctl<QLineEdit>(*dlg, CAdrJumpDlg::kIdAddress);
            offered = field->text();
            TypeInto(field, QString::fromLatin1(typed));
            QTest::keyClick(field, Qt::Key_Return);
        });
        // The handler has to be in place before this call, because the modal dialog holds the call
        // until Return closes it. By the time it returns, offered is filled.
        run.Cmd(ID_ADDRESS_JUMP)->trigger();
        return offered;
    }
    // Runs Memory fill with the fields typed; a null size leaves the offered one.
    void Fill(const char* start, const char* size, int width, const char* value)
    {
        hwtest::WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CMemFillDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            // Both offered texts are read before any typing replaces them.
            offeredStart = Ctl<QLineEdit>(*dlg, CMemFillDlg::kIdStart)->text();
            offeredSize = Ctl<QLineEdit>(*dlg, CMemFillDlg::kIdSize)->text();
            TypeInto(Ctl<QLineEdit>(*dlg, CMemFillDlg::kIdStart), QString::fromLatin1(start));
            // Null and "" differ here: null skips the field, so the offered size stands, while ""
            // goes through TypeInto and stands for an empty size.
            if (size)
                TypeInto(Ctl<QLineEdit>(*dlg, CMemFillDlg::kIdSize), QString::fromLatin1(size));
            ChooseByKeys(Ctl<QComboBox>(*dlg, CMemFillDlg::kIdWidth), width);
            TypeInto(Ctl<QLineEdit>(*dlg, CMemFillDlg::kIdValue), QString::fromLatin1(value));
            QTest::keyClick(Ctl<QLineEdit>(*dlg, CMemFillDlg::kIdValue), Qt::Key_Return);
        });
        run.Cmd(ID_MEMORY_FILL)->trigger();
    }
    void SetEndian(int endian)
    {
        ChooseByKeys(run.Ctl<QComboBox>(IDC_ENDIAN), endian);
        run.FocusView();
    }

    hwtest::HexwrightRun run;
    QString offeredStart;
    QString offeredSize;
};

TEST_F(ViewCommands, JumpOffersTheCaretAddressAndKeepsTheCaretInTheImage)
{
    ASSERT_TRUE(run.started);
    // The caret counts units of the current view, not bytes: address a0 in the word view is unit
    // 0x50, and 100e in the long view is 0x100E / 4 = 0x403, which starts at 100c. Addresses past
    // the end stop at the last unit, for longs 0x20000 / 4 - 1 = 0x7FFF.
    struct Case {
        int view;          // ID_VIEW_BYTE, ID_VIEW_WORD, ID_VIEW_LONG
        const char* typed;
        int32_t unit;      // where the caret goes
        const char* offered;   // what the next jump offers
    };
    const Case cases[] = {
        {ID_VIEW_BYTE, "1a0", 0x1A0, "1a0"},
        {ID_VIEW_WORD, "a0", 0x50, "a0"},
        {ID_VIEW_WORD, "a1", 0x50, "a0"},
        {ID_VIEW_LONG, "100e", 0x403, "100c"},
        {ID_VIEW_BYTE, "20000", 0x1FFFF, "1ffff"},
        {ID_VIEW_LONG, "ffffffff", 0x7FFF, "1fffc"},
        {ID_VIEW_BYTE, "", 0, "0"},
    };
    for (const Case& c : cases) {
        run.Cmd(c.view)->trigger();
        Jump(c.typed);
        EXPECT_EQ(c.unit, run.View().CaretUnit()) << c.typed;
        // The second jump is made to read what the dialog now offers; it types the same address
        // again, so the caret stays put.
        EXPECT_EQ(QString::fromLatin1(c.offered), Jump(c.typed)) << c.typed;
    }
}

TEST_F(ViewCommands, AJumpOutsideTheWindowCentresTheCaretsRow)
{
    ASSERT_TRUE(run.started);
    Jump("10000");
    const int32_t row = 0x10000 / 16;
    const int32_t rows = run.View().VisibleRows();
    ASSERT_GT(rows, 2);
    // One row of tolerance leaves room for rounding when the number of visible rows is halved.
    EXPECT_LE(std::abs(row - (run.View().TopRow() + rows / 2)), 1) << "top row " << run.View().TopRow();
    const int32_t top = run.View().TopRow();
    // 0x10010 lies one row below 0x10000, so with the caret's row near the middle it is already in
    // sight.
    Jump("10010");
    EXPECT_EQ(top, run.View().TopRow()) << "a visible unit does not scroll";
}

TEST_F(ViewCommands, FillWritesTheValueInTheWidthAndByteOrder)
{
    ASSERT_TRUE(run.started);
    // The size counts bytes, and a unit the range touches is written whole: start 101 with size 2
    // covers 0x101 and 0x102, so the words at 0x100 and 0x102 are both filled. Where at lies
    // before the fill, the leading 0xFF bytes show that nothing ahead of it changed.
    struct Case {
        const char* name;
        int endian;
        const char* start;
        const char* size;
        int width;
        const char* value;
        uint32_t at;
        std::vector<uint8_t> bytes;   // the image from at on afterwards
    };
    const Case cases[] = {
        {"byte, last one", 0, "1ffff", "1", 0, "5a", 0x1FFFE, {0xFF, 0x5A}},
        {"word big, odd start", 0, "101", "2", 1, "1234", 0xFF, {0xFF, 0x12, 0x34, 0x12, 0x34, 0xFF}},
        {"word little, odd start", 1, "101", "2", 1, "1234", 0xFF, {0xFF, 0x34, 0x12, 0x34, 0x12, 0xFF}},
        {"long big", 0, "100c", "4", 2, "11223344", 0x1000,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0x22, 0x33, 0x44, 0xFF}},
        {"long little", 1, "100c", "4", 2, "11223344", 0x100C, {0x44, 0x33, 0x22, 0x11, 0xFF}},
        {"past the image end", 0, "1fffe", "100", 1, "abcd", 0x1FFFC, {0xFF, 0xFF, 0xAB, 0xCD}},
    };
    for (const Case& c : cases) {
        // Without this the previous row's bytes would remain; the two word rows, for example, fill
        // the same addresses.
        run.app.Document().Clear();
        SetEndian(c.endian);
        Fill(c.start, c.size, c.width, c.value);
        EXPECT_EQ(c.bytes, run.Bytes(c.at, static_cast<uint32_t>(c.bytes.size()))) << c.name;
        EXPECT_TRUE(run.Cmd(ID_FILE_SAVE)->isEnabled()) << c.name;
    }
}

TEST_F(ViewCommands, FillOffersTheCaretAndSizeEmptiesTheHistoryAndKeepsTheTypedMarks)
{
    ASSERT_TRUE(run.started);
    run.Type("12");
    ASSERT_TRUE(run.Cmd(ID_EDIT_UNDO)->isEnabled());
    Jump("30");
    Fill("40", nullptr, 0, "77");
    EXPECT_EQ(QStringLiteral("30"), offeredStart);
    EXPECT_EQ(QStringLiteral("00020000"), offeredSize) << "the frame's Size";
    // The offered size is the whole image, so from 0x40 it would run past the end; the fill stops
    // at the last byte, 0x1FFFF.
    EXPECT_EQ(0x77, run.Bytes(0x1FFFF, 1)[0]) << "from the start to the image end";
    EXPECT_EQ(0xFF, run.Bytes(0x3F, 1)[0]);
    EXPECT_EQ(0x40, run.View().CaretUnit()) << "the caret goes to the fill's start";
    EXPECT_FALSE(run.Cmd(ID_EDIT_UNDO)->isEnabled());
    EXPECT_FALSE(run.Cmd(ID_EDIT_REDO)->isEnabled());
    EXPECT_TRUE(run.View().History().IsModified(0)) << "typed bytes stay red";
    EXPECT_FALSE(run.View().History().IsModified(0x40)) << "filled ones are not";

    run.Type("3");
    ASSERT_TRUE(run.Cmd(ID_EDIT_UNDO)->isEnabled());
    // Taken after the typing, so the digit just typed is part of the comparison.
    const std::vector<uint8_t> before = run.Bytes(0, 0x100);
    Fill("0", "", 0, "00");
    EXPECT_EQ(before, run.Bytes(0, 0x100)) << "an empty size fills nothing";
    EXPECT_FALSE(run.Cmd(ID_EDIT_UNDO)->isEnabled()) << "but the history is gone all the same";
}

} // namespace
