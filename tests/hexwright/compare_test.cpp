// Compare as a user meets it: a module opened, File > Compare with... a read-back where bytes
// were changed by hand, the marks in the view, the Differences window with each range's verdict,
// F8 and Shift+F8 with their messages at the ends, a double click on a range, an edit that
// takes a mark away, a new Open, a failed read, Close compare; with a device, the sectors of
// each range and the erase list copied, held against zntx diff on the same files.
#include "hexwright/comparectl.h"
#include "hexwright/sectormapctl.h"

#include "common/qt/messagebox.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/dialogs/zxopendlg.h"
#include "hexwright/resource.h"
#include "modsmith/core/pdatactl.h"
#include "tests/hexwright/hexwright_fixture.h"
#include "tests/hexwright_dialogs/dialogtest.h"
#include "tests/support/bytes.h"
#include "tests/support/srecord_text.h"
#include "tests/zntx/zntx_run.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace {

using hwtest::HexwrightRun;

class CompareUse : public ::testing::Test {
protected:
    CCompareCtl& Ctl() const
    {
        CCompareCtl* ctl = run.app.Compare();
        EXPECT_NE(ctl, nullptr);
        return *ctl;
    }
    QAction* Cmd(int id) const { return Ctl().Command(id); }
    std::string File(const std::string& name) const { return files.file(name); }

    // A command that shows the open dialog (Open, Compare with...): the file chosen by name in
    // the test's folder, the fields as offered.
    void Choose(QAction* command, const std::string& name)
    {
        bool shown = false;
        hwtest::WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CZXOpenDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            shown = true;
            dialogTitle = dlg->windowTitle();
            dlg->setDirectory(QString::fromStdString(files.path()));
            auto* nameField = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            hwtest::TypeInto(nameField, QString::fromStdString(name));
            hwtest::PressEnterIn(nameField);
        });
        command->trigger();
        EXPECT_TRUE(shown);
        run.FocusView();
    }
    // The rows of the Differences window, each as its visible cells joined by " | ".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        QTableView* list = Ctl().List();
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->model()->columnCount(); ++c)
                if (!list->isColumnHidden(c))
                    cells << list->model()->index(r, c).data().toString();
            rows.push_back(cells.join(QStringLiteral(" | ")).toStdString());
        }
        return rows;
    }
    std::string Summary() const
    {
        return Ctl().Window()->findChild<QLabel*>(QStringLiteral("IDC_DIFF_SUMMARY"))->text().toStdString();
    }
    std::string Status() const
    {
        return run.Frame().findChild<QLabel*>(QStringLiteral("IDS_FIND_MESSAGE"))->text().toStdString();
    }
    // What the user sees behind a byte of the top rows in the BYTE view: the pixel at the top
    // of its first hex digit's cell.
    QColor PaintedBehind(uint32_t offset) const
    {
        const CChildView& view = run.View();
        const int k = static_cast<int>(offset % 16);
        const int cell = zx::kAddressCells + 3 * k + (k >= 8 ? zx::kHalfGapCells : 0);
        const int row = static_cast<int>(offset / 16) - view.TopRow();
        const QImage shot = const_cast<CChildView&>(view).viewport()->grab().toImage();
        return shot.pixelColor(cell * view.Layout().m_nCharWidth + 1, row * view.Layout().m_nRowHeight);
    }
    QColor Base() const { return run.View().palette().color(QPalette::Base); }

    mutable HexwrightRun run;
    zxtest::TempDir files;
    QString dialogTitle;
};

// A 1 KiB module image, and the read-back with bytes changed by hand: 1 -> 0 at 10 (needs
// erase), FF at 11 (not programmed), 0 -> 1 over 200..203 (other), the last 64 bytes missing.
struct Module {
    std::vector<uint8_t> built = zxtest::Counting(0x400, 0x40);
    std::vector<uint8_t> back = built;

    Module()
    {
        for (uint8_t& b : built)
            b = b == 0xFF ? 0x7E : b;   // the image holds no FF of its own
        back = built;
        back[0x10] = static_cast<uint8_t>(built[0x10] & 0x0F);
        back[0x11] = 0xFF;
        for (size_t i = 0x200; i < 0x204; ++i)
            back[i] = static_cast<uint8_t>(built[i] | 0x80);   // 40..43 as C0..C3
        back.resize(0x3C0);
    }
};

TEST_F(CompareUse, MarksListsStepsAndFollowsTheImage)
{
    ASSERT_TRUE(run.started);
    const Module m;
    zxtest::WriteBytes(File("module.bin"), m.built);
    zxtest::WriteBytes(File("back.bin"), m.back);
    Choose(run.Cmd(ID_FILE_OPEN), "module.bin");
    EXPECT_FALSE(Cmd(ID_FILE_CLOSE_COMPARE)->isEnabled());
    EXPECT_FALSE(Cmd(ID_EDIT_NEXT_DIFF)->isEnabled());

    Choose(Cmd(ID_FILE_COMPARE), "back.bin");
    EXPECT_EQ(QString::fromLatin1(kTextCompareTitle), dialogTitle);
    ASSERT_TRUE(Ctl().IsComparing());
    EXPECT_EQ(m.built, run.Bytes(0, 0x400)) << "the edited image stays as it was";
    EXPECT_TRUE(Ctl().Window()->isVisible());
    EXPECT_TRUE(Cmd(ID_FILE_CLOSE_COMPARE)->isEnabled());
    EXPECT_EQ((std::vector<std::string>{"00000010 | 00000010 | 1 | differ | needs erase",
                                        "00000011 | 00000011 | 1 | differ | not programmed",
                                        "00000200 | 00000203 | 4 | differ | other",
                                        "000003C0 | 000003FF | 64 | only in the image | not programmed"}),
              Rows());
    EXPECT_EQ("Against back.bin: 6 bytes differ in 3 ranges, 1 bytes in 1 ranges need erase; 64 bytes in 1 ranges "
              "are held by one image only.",
              Summary());

    // The marks: their own colour for differing bytes and another for bytes one image holds.
    const QColor differ = run.View().MarkColour(0x10), oneSided = run.View().MarkColour(0x3C0);
    EXPECT_NE(Base(), differ);
    EXPECT_NE(Base(), oneSided);
    EXPECT_NE(differ, oneSided);
    EXPECT_NE(run.View().UnitColour(0x10), differ) << "apart from the text's own colours";
    EXPECT_EQ(differ, run.View().MarkColour(0x203));
    EXPECT_EQ(Base(), run.View().MarkColour(0x12));
    EXPECT_EQ(differ, PaintedBehind(0x10));
    EXPECT_EQ(Base(), PaintedBehind(0x12));

    // F8 from the start visits every range, then says there is none after the last; Shift+F8
    // walks back and says there is none before the first.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        uint32_t caret;
        const char* status;
    } steps[] = {
        {Qt::Key_F8, Qt::NoModifier, 0x10, "Difference 1 of 4: 00000010-00000010, 1 bytes, differ, needs erase."},
        {Qt::Key_F8, Qt::NoModifier, 0x11, "Difference 2 of 4: 00000011-00000011, 1 bytes, differ, not programmed."},
        {Qt::Key_F8, Qt::NoModifier, 0x200, "Difference 3 of 4: 00000200-00000203, 4 bytes, differ, other."},
        {Qt::Key_F8, Qt::NoModifier, 0x3C0,
         "Difference 4 of 4: 000003C0-000003FF, 64 bytes, only in the image, not programmed."},
        {Qt::Key_F8, Qt::NoModifier, 0x3C0, "No difference after 000003C0."},
        {Qt::Key_F8, Qt::ShiftModifier, 0x200, "Difference 3 of 4: 00000200-00000203, 4 bytes, differ, other."},
        {Qt::Key_F8, Qt::ShiftModifier, 0x11, "Difference 2 of 4: 00000011-00000011, 1 bytes, differ, not programmed."},
        {Qt::Key_F8, Qt::ShiftModifier, 0x10, "Difference 1 of 4: 00000010-00000010, 1 bytes, differ, needs erase."},
        {Qt::Key_F8, Qt::ShiftModifier, 0x10, "No difference before 00000010."},
    };
    for (const auto& s : steps) {
        run.Key(s.key, s.mods);
        EXPECT_EQ(s.caret, run.View().CaretOffset()) << s.status;
        EXPECT_EQ(s.status, Status());
    }
    // In the LONG view a range starting inside the caret's unit is the one shown: F8 goes on.
    run.Cmd(ID_VIEW_LONG)->trigger();
    run.View().MoveCaret(0x10 / 4, false, false);
    run.Key(Qt::Key_F8);
    EXPECT_EQ(0x200u, run.View().CaretOffset());
    run.Cmd(ID_VIEW_BYTE)->trigger();

    // A double click on a row takes the caret there, the keyboard back in the view.
    QTableView* list = Ctl().List();
    const QModelIndex third = list->model()->index(2, 0);
    list->scrollTo(third);
    run.View().MoveCaret(0, false, false);
    // A double click as the system delivers it: a click, then the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(third).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(third).center());
    EXPECT_EQ(0x200u, run.View().CaretOffset());
    EXPECT_TRUE(run.View().hasFocus());

    // Typing the read-back's byte at 10 makes the two equal: its mark and row go.
    run.View().MoveCaret(0x10, false, false);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", m.back[0x10]);
    run.Type(digits);
    EXPECT_EQ(Base(), run.View().MarkColour(0x10));
    EXPECT_EQ(Base(), PaintedBehind(0x10));
    EXPECT_EQ(3u, Rows().size());
    EXPECT_EQ("Against back.bin: 5 bytes differ in 2 ranges, 0 bytes in 0 ranges need erase; 64 bytes in 1 ranges "
              "are held by one image only.",
              Summary());
    // Undo, a step for each digit, brings it back.
    run.Cmd(ID_EDIT_UNDO)->trigger();
    run.Cmd(ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(differ, run.View().MarkColour(0x10));
    EXPECT_EQ(4u, Rows().size());

    // A new Open is compared in its turn: the read-back itself holds the same data.
    Choose(run.Cmd(ID_FILE_OPEN), "back.bin");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ("back.bin holds the same data as the image.", Summary());
    EXPECT_EQ(Base(), run.View().MarkColour(0x10));

    // Close compare takes the marks, the window and the commands away.
    Choose(run.Cmd(ID_FILE_OPEN), "module.bin");
    ASSERT_EQ(4u, Rows().size());
    Cmd(ID_FILE_CLOSE_COMPARE)->trigger();
    EXPECT_FALSE(Ctl().IsComparing());
    EXPECT_FALSE(Ctl().Window()->isVisible());
    EXPECT_EQ(Base(), run.View().MarkColour(0x10));
    EXPECT_EQ(Base(), PaintedBehind(0x10));
    EXPECT_FALSE(Cmd(ID_EDIT_NEXT_DIFF)->isEnabled());
    EXPECT_FALSE(Cmd(ID_FILE_CLOSE_COMPARE)->isEnabled());
}

// A read that fails leaves the compare as it was, and says why.
TEST_F(CompareUse, AFailedReadChangesNothingAndSaysWhy)
{
    ASSERT_TRUE(run.started);
    const Module m;
    zxtest::WriteBytes(File("module.bin"), m.built);
    zxtest::WriteBytes(File("back.bin"), m.back);
    std::string bad = zxtest::SRecordFile(0, {1, 2, 3});
    bad[bad.find("S3") + 12] ^= 1;   // a data digit changed: the checksum is wrong
    zxtest::WriteText(File("bad.mot"), bad);
    Choose(run.Cmd(ID_FILE_OPEN), "module.bin");

    // Without a compare yet, nothing is shown.
    {
        hwtest::MessageLog log;
        Choose(Cmd(ID_FILE_COMPARE), "bad.mot");
        ASSERT_EQ(1u, log.boxes.size());
        EXPECT_EQ(QString::fromLatin1(kTextSRecordChecksum), log.boxes[0].text);
    }
    EXPECT_FALSE(Ctl().IsComparing());

    Choose(Cmd(ID_FILE_COMPARE), "back.bin");
    const std::vector<std::string> rows = Rows();
    {
        hwtest::MessageLog log;
        Choose(Cmd(ID_FILE_COMPARE), "bad.mot");
        ASSERT_EQ(1u, log.boxes.size());
        EXPECT_EQ(QString::fromLatin1(kTextSRecordChecksum), log.boxes[0].text);
        EXPECT_TRUE(log.boxes[0].detail.contains(QString::fromStdString(File("bad.mot"))));
    }
    EXPECT_TRUE(Ctl().IsComparing());
    EXPECT_EQ(File("back.bin"), Ctl().Comparison().Path());
    EXPECT_EQ(rows, Rows());
    EXPECT_EQ(m.built, run.Bytes(0, 0x400));
}

// "1" -> "sector 1", "0-1" -> "sectors 0-1", as zntx names the sectors of a range.
std::string ZntxSectors(const std::string& cell)
{
    if (cell == "outside")
        return cell;
    return (cell.find('-') == std::string::npos ? "sector " : "sectors ") + cell;
}

// The rows of the Differences window as zntx diff prints the same ranges, up to its summary.
std::string AsZntxLines(const std::vector<std::string>& rows)
{
    const std::map<std::string, std::string> kinds = {
        {"differ", "differ   "}, {"only in the image", "only in A"}, {"only in the file", "only in B"}};
    std::string out;
    for (const std::string& row : rows) {
        const QStringList cells = QString::fromStdString(row).split(QStringLiteral(" | "));
        out += kinds.at(cells[3].toStdString()) + "  " + cells[0].toStdString() + "-" + cells[1].toStdString() + "  " +
               cells[2].toStdString() + " bytes  " + cells[4].toStdString();
        if (cells.size() > 5)
            out += "  " + ZntxSectors(cells[5].toStdString());
        out += "\n";
    }
    return out;
}

TEST_F(CompareUse, WithADeviceTheSectorsAndTheEraseListAreZntxDiffs)
{
    ASSERT_TRUE(run.started);
    zntxtest::CopySampleCatalogue(run.Dir());
    run.EnterSize(QStringLiteral("30000"));
    // DM25F010 on an 8-bit bus: 32 KB sectors at 0, 8000, 10000 and 18000; the device ends at 20000.
    std::vector<uint8_t> built(0x30000, 0x5A);
    std::vector<uint8_t> back = built;
    back[0x7FFF] = back[0x8000] = 0x00;   // needs erase, across sectors 0 and 1
    back[0x10000] = 0xFF;                 // not programmed, sector 2
    back[0x18004] = 0x18;                 // needs erase, sector 3
    back[0x28000] = 0x7B;                 // other, past the device
    zxtest::WriteBytes(File("built.bin"), built);
    zxtest::WriteBytes(File("back.bin"), back);
    Choose(run.Cmd(ID_FILE_OPEN), "built.bin");
    Choose(Cmd(ID_FILE_COMPARE), "back.bin");
    ASSERT_TRUE(Ctl().IsComparing());
    auto* eraseLabel = Ctl().Window()->findChild<QLabel*>(QStringLiteral("IDC_DIFF_ERASE_LABEL"));
    auto* copy = Ctl().Window()->findChild<QPushButton*>(QStringLiteral("IDC_DIFF_COPY_ERASE_LIST"));
    EXPECT_EQ(QString::fromLatin1(kTextDiffNoDevice), eraseLabel->text());
    EXPECT_FALSE(copy->isVisible());
    EXPECT_TRUE(Ctl().EraseList().isEmpty());

    CSectorMapCtl& map = *run.app.SectorMap();
    ASSERT_TRUE(map.CheckCatalogue());
    map.ShowMap(zx::thePDataCtl.FindFlashIndex("DM25F010"), QStringLiteral("8"));
    const std::vector<std::string> rows = Rows();
    EXPECT_EQ((std::vector<std::string>{"00007FFF | 00008000 | 2 | differ | needs erase | 0-1",
                                        "00010000 | 00010000 | 1 | differ | not programmed | 2",
                                        "00018004 | 00018004 | 1 | differ | needs erase | 3",
                                        "00028000 | 00028000 | 1 | differ | other | outside"}),
              rows);
    EXPECT_EQ(QStringLiteral("3 sectors of DM25F010 need erase:"), eraseLabel->text());
    EXPECT_TRUE(copy->isVisible());
    // The sector map names the data past the device.
    auto* outside = map.Window()->findChild<QLabel*>(QStringLiteral("IDC_SECTORS_OUTSIDE"));
    EXPECT_EQ(QStringLiteral("Data at 00020000-0002FFFF lies outside DM25F010."), outside->text());

    QApplication::clipboard()->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(QStringLiteral("00000000,00008000,00018000"), copied);

    // zntx diff on the same files: the same ranges, verdicts and sectors, the same erase list,
    // one zntx module takes.
    const zntxtest::ZntxRun diff = zntxtest::RunZntx({"diff", "--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--device",
                                                      "DM25F010", "--bus", "8", File("built.bin"), File("back.bin")});
    EXPECT_EQ(1, diff.status) << diff.err;
    EXPECT_EQ(AsZntxLines(rows), diff.out.substr(0, AsZntxLines(rows).size()));
    EXPECT_NE(std::string::npos, diff.out.find("\nerase " + copied.toStdString() + "\n")) << diff.out;
    const zntxtest::ZntxRun module =
        zntxtest::RunZntx({"module", "--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--device", "DM25F010", "--bus", "8",
                           "--erase", copied.toStdString(), "-o", File("m.mot")});
    EXPECT_EQ(0, module.status) << module.err;

    // A new base moves the addresses listed and the erase list; the sectors stay.
    run.Ctl<QLineEdit>(IDC_BASE_ADDR)->setText(QStringLiteral("100000"));
    EXPECT_EQ("00107FFF | 00108000 | 2 | differ | needs erase | 0-1", Rows().front());
    EXPECT_EQ(QStringLiteral("00100000,00108000,00118000"), Ctl().EraseList());

    // Without the map the sectors go from the window again.
    map.HideMap();
    EXPECT_EQ("00107FFF | 00108000 | 2 | differ | needs erase", Rows().front());
    EXPECT_FALSE(copy->isVisible());
}

// A linker's image with gaps and ends inside 64-byte blocks, against a dump of the whole flash
// and against a read-back missing its last records: the editor knows data by blocks, from a
// file's first byte to its last, and zntx diff --blocks reads the files so.
TEST_F(CompareUse, FilesWithGapsAgreeWithZntxDiffBlocks)
{
    ASSERT_TRUE(run.started);
    std::vector<uint8_t> code = zxtest::Counting(0x123, 0x20), table = zxtest::Counting(0x31, 0x90);
    const std::string head = std::string(zxtest::kTestHeader) + "\r\n", tail = "S9030000FC\r\n";
    zxtest::WriteText(File("built.mot"),
                      head + zxtest::SRecordLines(0x1008, code) + zxtest::SRecordLines(0x1800, table) + tail);
    std::vector<uint8_t> dump(0x4000, 0xFF);
    std::copy(code.begin(), code.end(), dump.begin() + 0x1008);
    std::copy(table.begin(), table.end(), dump.begin() + 0x1800);
    dump[0x1010] &= 0x0F;   // 1 -> 0
    dump[0x1100] |= 0x80;   // 0 -> 1
    dump[0x1400] = 0x00;    // old data in the gap, inside the built image's span
    zxtest::WriteBytes(File("dump.bin"), dump);
    // The read-back as records, its last record gone.
    zxtest::WriteText(File("back.mot"), head + zxtest::SRecordLines(0x1008, code) + tail);
    Choose(run.Cmd(ID_FILE_OPEN), "built.mot");
    const std::map<std::string, std::vector<std::string>> expected = {
        {"dump.bin",
         {"00000000 | 00000FFF | 4096 | only in the file | other", "00001010 | 00001010 | 1 | differ | needs erase",
          "00001100 | 00001100 | 1 | differ | other", "00001400 | 00001400 | 1 | differ | needs erase",
          "00001840 | 00003FFF | 10176 | only in the file | other"}},
        {"back.mot", {"00001140 | 0000183F | 1792 | only in the image | not programmed"}},
    };
    for (const char* back : {"dump.bin", "back.mot"}) {
        Choose(Cmd(ID_FILE_COMPARE), back);
        ASSERT_TRUE(Ctl().IsComparing()) << back;
        EXPECT_EQ(expected.at(back), Rows()) << back;
        const zntxtest::ZntxRun diff = zntxtest::RunZntx({"diff", "--blocks", File("built.mot"), File(back)});
        EXPECT_EQ(1, diff.status) << diff.err;
        const std::string lines = AsZntxLines(Rows());
        EXPECT_EQ(lines, diff.out.substr(0, lines.size())) << back;
        EXPECT_EQ(std::count(diff.out.begin(), diff.out.end(), '\n'), std::count(lines.begin(), lines.end(), '\n') + 1)
            << back << ": zntx lists no other range";
    }
}

} // namespace
