// Find and Checksum driven through Hexwright's window as a user drives them: the keys, the
// dialogs, the caret and highlight a match leaves, the status bar; and the shades the view
// draws bytes in, with the data range the status bar shows.

#include "hexwright/dialogs/checksumdlg.h"
#include "hexwright/dialogs/finddlg.h"

#include "common/numparse.h"
#include "common/qt/hexfield.h"
#include "hexwright/core/checksum.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/resource.h"
#include "tests/hexwright/hexwright_fixture.h"
#include "tests/hexwright_dialogs/dialogtest.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace hwtest;

namespace {

const std::vector<uint8_t> kDeadBeef = {0xDE, 0xAD, 0xBE, 0xEF};

class FindAndSum : public ::testing::Test {
protected:
    // Types a pattern into the Find dialog the key opens and presses Enter; returns the text
    // the dialog offered.
    QString FindByKeys(const QString& pattern, bool bText = false, bool bCp932 = false, bool bBackward = false)
    {
        QString offered;
        hwtest::WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CFindDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            auto* field = Ctl<QLineEdit>(*dlg, CFindDlg::kIdPattern);
            offered = field->text();
            Ctl<QRadioButton>(*dlg, bText ? CFindDlg::kIdText : CFindDlg::kIdHex)->setChecked(true);
            Ctl<QCheckBox>(*dlg, CFindDlg::kIdCp932)->setChecked(bCp932);
            Ctl<QRadioButton>(*dlg, bBackward ? CFindDlg::kIdBackward : CFindDlg::kIdForward)->setChecked(true);
            Type(field, pattern);
            QTest::keyClick(field, Qt::Key_Return);
        });
        run.Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        Reactivate();
        return offered;
    }
    // Typed as a user types, or for what the test keyboard lacks, put in as an input method does.
    static void Type(QLineEdit* field, const QString& text)
    {
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        TypeInto(field, ascii ? text : QString());
        if (!ascii)
            field->insert(text);
    }
    // Offscreen no window manager gives the frame back its activation after a dialog.
    void Reactivate()
    {
        run.Frame().activateWindow();
        QApplication::setActiveWindow(&run.Frame());
    }
    QString Status() const { return run.Frame().findChild<QLabel*>(QStringLiteral("IDS_FIND_MESSAGE"))->text(); }
    QString DataRange() const { return run.Frame().findChild<QLabel*>(QStringLiteral("IDS_DATA_RANGE"))->text(); }
    uint32_t CaretOffset() const
    {
        return static_cast<uint32_t>(run.View().CaretUnit()) << static_cast<int>(run.View().ViewWidth());
    }
    // The offset of the highlighted match, or -1 when none is shown.
    int64_t Highlighted() const
    {
        const auto hit = run.View().FindHighlight();
        return hit ? static_cast<int64_t>(hit->start) : -1;
    }
    void SetEndian(int endian)
    {
        ChooseByKeys(run.Ctl<QComboBox>(IDC_ENDIAN), endian);
        run.FocusView();
    }

    hwtest::HexwrightRun run;
};

TEST_F(FindAndSum, NextAndPreviousVisitEveryMatchInEveryWidthAndByteOrder)
{
    ASSERT_TRUE(run.started);
    // A match at an odd offset lies inside a WORD or LONG unit: the caret goes to that unit,
    // and F3 must go on past the match, not find it again from the unit's first byte.
    for (uint32_t at : {0x100u, 0x3001u, 0x1FF00u})
        run.Fill(at, kDeadBeef);
    FindByKeys(QStringLiteral("de ad ?? ef"));
    ASSERT_EQ(0x100, Highlighted());

    struct Case {
        int view;
        int endian;
    };
    for (const Case& c : {Case{ID_VIEW_BYTE, 0}, Case{ID_VIEW_WORD, 1}, Case{ID_VIEW_LONG, 0}, Case{ID_VIEW_LONG, 1}}) {
        SCOPED_TRACE(::testing::Message() << "view " << c.view << " endian " << c.endian);
        run.Cmd(c.view)->trigger();
        SetEndian(c.endian);
        run.Key(Qt::Key_Home, Qt::ControlModifier);
        struct Step {
            bool bNext;
            uint32_t offset;
            bool bWrapped;
        };
        const Step steps[] = {
            {true, 0x100, false},  {true, 0x3001, false},  {true, 0x1FF00, false}, {true, 0x100, true},
            {false, 0x1FF00, true}, {false, 0x3001, false}, {false, 0x100, false},
        };
        for (const Step& s : steps) {
            run.Key(Qt::Key_F3, s.bNext ? Qt::NoModifier : Qt::ShiftModifier);
            EXPECT_EQ(int64_t{s.offset}, Highlighted()) << std::hex << s.offset;
            EXPECT_EQ(s.offset & ~((1u << static_cast<int>(run.View().ViewWidth())) - 1), CaretOffset());
            EXPECT_EQ(4u, run.View().FindHighlight().value_or(zx::DataSpan{}).size());
            const QString at = QString::fromStdString(zx::FormatHex8(s.offset, zx::HexCase::Upper));
            const char* text = !s.bWrapped ? kTextFound : s.bNext ? kTextFoundWrappedEnd : kTextFoundWrappedStart;
            EXPECT_EQ(QString::fromLatin1(text).arg(at), Status());
        }
    }
}

TEST_F(FindAndSum, TheHighlightLastsUntilTheCaretMovesOrTheImageChanges)
{
    ASSERT_TRUE(run.started);
    run.Fill(0x40, kDeadBeef);
    struct Case {
        const char* name;
        std::function<void()> act;
        bool bKept;
    };
    const Case cases[] = {
        {"a width switch", [&] { run.Cmd(ID_VIEW_WORD)->trigger(); }, true},
        {"a lone Shift", [&] { run.Key(Qt::Key_Shift); }, true},
        {"Right", [&] { run.Key(Qt::Key_Right); }, false},
        {"a click on another unit", [&] { QTest::mouseClick(run.View().viewport(), Qt::LeftButton, {}, QPoint(2 * run.View().Layout().m_nCharWidth * 16, 2)); }, false},
        {"a typed digit", [&] { run.Type("1"); }, false},
        {"Undo", [&] { run.Type("1"); run.Cmd(ID_EDIT_UNDO)->trigger(); }, false},
    };
    for (const Case& c : cases) {
        run.Cmd(ID_VIEW_BYTE)->trigger();
        run.Key(Qt::Key_Home, Qt::ControlModifier);
        run.Fill(0x40, kDeadBeef);
        FindByKeys(QStringLiteral("DEADBEEF"));
        ASSERT_EQ(0x40, Highlighted()) << c.name;
        ASSERT_FALSE(Status().isEmpty());
        c.act();
        EXPECT_EQ(c.bKept, Highlighted() == 0x40) << c.name;
        EXPECT_EQ(c.bKept, !Status().isEmpty()) << c.name;
    }
}

TEST_F(FindAndSum, NotFoundIsToldInTheStatusBarAndMovesNothing)
{
    ASSERT_TRUE(run.started);
    run.Key(Qt::Key_Down);
    FindByKeys(QStringLiteral("12 34 56 78"));
    EXPECT_EQ(QStringLiteral("Not found: 12 34 56 78"), Status());
    EXPECT_EQ(-1, Highlighted());
    EXPECT_EQ(16u, CaretOffset());
    run.Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(QStringLiteral("Not found: 12 34 56 78"), Status());
    FindByKeys(QStringLiteral("ZNTX"), true);
    EXPECT_EQ(QStringLiteral("Not found: \"ZNTX\""), Status());
}

TEST_F(FindAndSum, TextInEitherCodeAndTheLastPatternOfferedAgain)
{
    ASSERT_TRUE(run.started);
    // "日本" in code page 932, and an ASCII word before it.
    run.Fill(0x500, {0x93, 0xFA, 0x96, 0x7B});
    run.Fill(0x80, {'B', 'o', 'o', 't'});
    EXPECT_EQ(QString(), FindByKeys(QStringLiteral("Boot"), true));
    EXPECT_EQ(0x80, Highlighted());
    EXPECT_EQ(QStringLiteral("Boot"), FindByKeys(QStringLiteral("日本"), true, true));
    EXPECT_EQ(0x500, Highlighted());

    // The dialog comes back with the text, its mode and code, and the direction.
    hwtest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<CFindDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(QStringLiteral("日本"), Ctl<QLineEdit>(*dlg, CFindDlg::kIdPattern)->text());
        EXPECT_TRUE(Ctl<QRadioButton>(*dlg, CFindDlg::kIdText)->isChecked());
        EXPECT_TRUE(Ctl<QCheckBox>(*dlg, CFindDlg::kIdCp932)->isChecked());
        EXPECT_TRUE(Ctl<QRadioButton>(*dlg, CFindDlg::kIdForward)->isChecked());
        dlg->reject();
    });
    run.Cmd(ID_EDIT_FIND)->trigger();
    Reactivate();
    EXPECT_EQ(0x500, Highlighted()) << "a cancelled dialog leaves the match";
}

TEST_F(FindAndSum, F3BeforeAnyPatternOpensTheDialogAndBackwardGoesFromTheCaret)
{
    ASSERT_TRUE(run.started);
    run.Fill(0x20, kDeadBeef);
    run.Fill(0x60, kDeadBeef);
    run.Key(Qt::Key_PageDown);   // caret at 0x100
    bool opened = false;
    hwtest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<CFindDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        opened = true;
        Ctl<QRadioButton>(*dlg, CFindDlg::kIdBackward)->setChecked(true);
        auto* field = Ctl<QLineEdit>(*dlg, CFindDlg::kIdPattern);
        TypeInto(field, QStringLiteral("de ad be ef"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    run.Key(Qt::Key_F3);
    Reactivate();
    EXPECT_TRUE(opened);
    EXPECT_EQ(0x60, Highlighted());
    EXPECT_EQ(QStringLiteral("Found at 00000060."), Status());
}

TEST_F(FindAndSum, ABadPatternIsNamedInTheDialogWhichStaysOpen)
{
    ASSERT_TRUE(run.started);
    struct Case {
        const char* pattern;
        bool bText;
        QString message;
    };
    const Case cases[] = {
        {"12 3", false, QString::fromLatin1(kTextPatternHalfByte).arg(4)},
        {"12 zz", false, QString::fromLatin1(kTextPatternNotHex).arg(4)},
        {"1?", false, QString::fromLatin1(kTextPatternHalfByte).arg(1)},
        {"  ", false, QString::fromLatin1(kTextPatternEmpty)},
        {"Größe", true, QString::fromUtf8(kTextPatternNotAscii).arg(3)},
    };
    for (const Case& c : cases) {
        hwtest::WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CFindDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            Ctl<QRadioButton>(*dlg, c.bText ? CFindDlg::kIdText : CFindDlg::kIdHex)->setChecked(true);
            auto* field = Ctl<QLineEdit>(*dlg, CFindDlg::kIdPattern);
            Type(field, QString::fromUtf8(c.pattern));
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_TRUE(dlg->isVisible()) << c.pattern;
            EXPECT_EQ(c.message, Ctl<QLabel>(*dlg, CFindDlg::kIdMessage)->text()) << c.pattern;
            EXPECT_EQ(field, dlg->focusWidget());
            // Mended, the same dialog finds.
            Ctl<QRadioButton>(*dlg, CFindDlg::kIdHex)->setChecked(true);
            TypeInto(field, QStringLiteral("ff ff"));
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_FALSE(dlg->isVisible());
        });
        run.Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        Reactivate();
        EXPECT_EQ(0, Highlighted()) << c.pattern;
        run.Key(Qt::Key_Right);
        run.Key(Qt::Key_Home, Qt::ControlModifier);
    }
}

TEST_F(FindAndSum, CtrlFStaysMemoryFill)
{
    ASSERT_TRUE(run.started);
    QString opened;
    hwtest::WhenModal([&](QWidget* w) {
        opened = w->objectName();
        qobject_cast<QDialog*>(w)->reject();
    });
    run.Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("IDD_MEMFILL"), opened);
    Reactivate();
}

// Find Previous looks before the match shown, not one byte lower: a match starting one byte
// earlier (overlapping it) is the previous one, and from a match at the first byte the search
// wraps to the last match and says so.
TEST_F(FindAndSum, PreviousTakesTheOverlappingMatchAndWrapsFromTheFirstByte)
{
    ASSERT_TRUE(run.started);
    run.Fill(0, {0x5A, 0x5A});
    run.Fill(0x200, {0x5A, 0x5A, 0x5A});   // matches at 200 and 201
    run.Key(Qt::Key_Home, Qt::ControlModifier);
    FindByKeys(QStringLiteral("5a 5a"));
    ASSERT_EQ(0, Highlighted());
    struct Step {
        bool bNext;
        uint32_t offset;
        const char* text;
    };
    const Step steps[] = {
        {true, 0x200, kTextFound},  {true, 0x201, kTextFound},  {false, 0x200, kTextFound},
        {false, 0, kTextFound},     {false, 0x201, kTextFoundWrappedStart}, {true, 0, kTextFoundWrappedEnd},
    };
    for (const Step& s : steps) {
        run.Key(Qt::Key_F3, s.bNext ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_EQ(int64_t{s.offset}, Highlighted()) << std::hex << s.offset;
        const QString at = QString::fromStdString(zx::FormatHex8(s.offset, zx::HexCase::Upper));
        EXPECT_EQ(QString::fromLatin1(s.text).arg(at), Status()) << std::hex << s.offset;
    }
}

// The checksum dialog over the image, opened from the Tools menu: its fields, every
// algorithm against the core's figure for the same bytes, Copy, and bad ranges.
class ChecksumDialog : public FindAndSum {
protected:
    void Open(const std::function<void(CChecksumDlg&)>& action)
    {
        hwtest::WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CChecksumDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            action(*dlg);
            dlg->reject();
        });
        run.Cmd(ID_TOOLS_CHECKSUM)->trigger();
        Reactivate();
    }
    static QString Field(const CChecksumDlg& dlg, int id) { return Ctl<QLineEdit>(dlg, id)->text(); }
};

TEST_F(ChecksumDialog, DefaultRangeAndEveryAlgorithmAgreeWithTheCore)
{
    ASSERT_TRUE(run.started);
    zx::CImageDocument& doc = run.app.Document();
    std::vector<uint8_t> data(0x1003);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 37 + (i >> 8));
    struct Case {
        const char* name;
        bool bData;        // data loaded at 0x1001 (odd, and an odd length)
        int endian;
        const char* start;
        const char* size;
        uint32_t offset;
        uint32_t count;
    };
    const Case cases[] = {
        {"no data: the whole image", false, 0, "00800000", "00020000", 0, 0x20000},
        {"the data range, big", true, 0, "00801001", "00001003", 0x1001, 0x1003},
        {"the data range, little", true, 1, "00801001", "00001003", 0x1001, 0x1003},
    };
    run.Ctl<QLineEdit>(IDC_BASE_ADDR)->setText(QStringLiteral("00800000"));
    for (const Case& c : cases) {
        doc.Clear();
        if (c.bData) {
            run.Fill(0x1001, data);
            doc.AddData({0x1001, 0x2004});
        }
        SetEndian(c.endian);
        const std::span<const uint8_t> bytes(doc.Image() + c.offset, c.count);
        Open([&](CChecksumDlg& dlg) {
            EXPECT_EQ(QString::fromLatin1(c.start), Field(dlg, CChecksumDlg::kIdStart)) << c.name;
            EXPECT_EQ(QString::fromLatin1(c.size), Field(dlg, CChecksumDlg::kIdSize)) << c.name;
            auto* algo = Ctl<QComboBox>(dlg, CChecksumDlg::kIdAlgo);
            ASSERT_EQ(static_cast<int>(zx::ChecksumAlgorithms().size()), algo->count());
            for (int i = 0; i < algo->count(); ++i) {
                ChooseByKeys(algo, i);
                const zx::ChecksumInfo& info = zx::ChecksumAlgorithms()[static_cast<size_t>(i)];
                const std::string expected =
                    zx::FormatChecksum(info.algo, zx::ComputeChecksum(info.algo, bytes, c.endian ? zx::Endian::Little : zx::Endian::Big));
                EXPECT_EQ(QString::fromStdString(expected), Field(dlg, CChecksumDlg::kIdResult)) << c.name << " " << info.displayName;
            }
        });
    }
}

TEST_F(ChecksumDialog, AGivenRangeIsComputedAndCopied)
{
    ASSERT_TRUE(run.started);
    run.Fill(0x10, {'1', '2', '3', '4', '5', '6', '7', '8', '9'});
    Open([&](CChecksumDlg& dlg) {
        auto* start = Ctl<zx::CHexField>(dlg, CChecksumDlg::kIdStart);
        auto* size = Ctl<zx::CHexField>(dlg, CChecksumDlg::kIdSize);
        TypeInto(start, QStringLiteral("10"));
        TypeInto(size, QStringLiteral("9"));
        EXPECT_EQ(QString(), Field(dlg, CChecksumDlg::kIdResult)) << "no figure beside a range it is not for";
        QTest::keyClick(size, Qt::Key_Return);
        // The CRC-32 check value: the CRC of "123456789".
        EXPECT_EQ(QStringLiteral("CBF43926"), Field(dlg, CChecksumDlg::kIdResult));
        EXPECT_TRUE(dlg.isVisible()) << "Enter computes, it does not close";
        QApplication::clipboard()->clear();
        Ctl<QPushButton>(dlg, CChecksumDlg::kIdCopy)->click();
        EXPECT_EQ(QStringLiteral("CBF43926"), QApplication::clipboard()->text());
        EXPECT_TRUE(Ctl<QLineEdit>(dlg, CChecksumDlg::kIdResult)->isReadOnly());
        // The figure stands only beside the range it was computed for: editing Start alone, or
        // Size alone, takes it away, and Copy with it, until the next Compute.
        auto* copy = Ctl<QPushButton>(dlg, CChecksumDlg::kIdCopy);
        for (zx::CHexField* edited : {start, size}) {
            TypeInto(start, QStringLiteral("10"));
            TypeInto(size, QStringLiteral("9"));
            QTest::keyClick(size, Qt::Key_Return);
            ASSERT_EQ(QStringLiteral("CBF43926"), Field(dlg, CChecksumDlg::kIdResult));
            EXPECT_TRUE(copy->isEnabled());
            TypeInto(edited, QStringLiteral("8"));
            EXPECT_EQ(QString(), Field(dlg, CChecksumDlg::kIdResult)) << (edited == start ? "Start" : "Size");
            EXPECT_FALSE(copy->isEnabled()) << (edited == start ? "Start" : "Size");
        }
    });
}

TEST_F(ChecksumDialog, ABadRangeIsNamedAndLeavesNoFigure)
{
    ASSERT_TRUE(run.started);
    struct Case {
        const char* start;
        const char* size;
        QString message;
        int focus;   // the field to mend
    };
    const Case cases[] = {
        {"20000", "1", QStringLiteral("Start must lie in the image, from 00000000 to 0001FFFF."), CChecksumDlg::kIdStart},
        {"1fff0", "0", QStringLiteral("Size must be 1 or more."), CChecksumDlg::kIdSize},
        {"1fff0", "11", QStringLiteral("Start + Size passes the image end: the last address is 0001FFFF."), CChecksumDlg::kIdSize},
        {"ffffffff", "2", QStringLiteral("Start must lie in the image, from 00000000 to 0001FFFF."), CChecksumDlg::kIdStart},
    };
    Open([&](CChecksumDlg& dlg) {
        for (const Case& c : cases) {
            TypeInto(Ctl<QLineEdit>(dlg, CChecksumDlg::kIdStart), QString::fromLatin1(c.start));
            TypeInto(Ctl<QLineEdit>(dlg, CChecksumDlg::kIdSize), QString::fromLatin1(c.size));
            Ctl<QPushButton>(dlg, CChecksumDlg::kIdCompute)->click();
            EXPECT_EQ(c.message, Ctl<QLabel>(dlg, CChecksumDlg::kIdMessage)->text()) << c.start;
            EXPECT_EQ(QString(), Field(dlg, CChecksumDlg::kIdResult)) << c.start;
            EXPECT_FALSE(Ctl<QPushButton>(dlg, CChecksumDlg::kIdCopy)->isEnabled()) << c.start;
            // The dialog's focus child: whether the dialog is active yet depends on the machine.
            EXPECT_EQ(Ctl<QWidget>(dlg, c.focus), dlg.focusWidget()) << c.start;
        }
        TypeInto(Ctl<QLineEdit>(dlg, CChecksumDlg::kIdStart), QStringLiteral("1fff0"));
        TypeInto(Ctl<QLineEdit>(dlg, CChecksumDlg::kIdSize), QStringLiteral("10"));
        Ctl<QPushButton>(dlg, CChecksumDlg::kIdCompute)->click();
        EXPECT_FALSE(Field(dlg, CChecksumDlg::kIdResult).isEmpty()) << "the last 16 bytes";
    });
}

// Bytes of blocks without data are drawn paler than those of marked blocks; typed ones red.
TEST_F(FindAndSum, ShadesOfUnmarkedMarkedAndTypedBytesAndTheDataRange)
{
    ASSERT_TRUE(run.started);
    zx::CImageDocument& doc = run.app.Document();
    const QPalette pal = run.View().palette();
    const QColor text = pal.color(QPalette::Text);
    const QColor base = pal.color(QPalette::Base);
    EXPECT_EQ(QStringLiteral("No data"), DataRange());

    doc.MarkBlocks(0x80, 0xC0);   // block 2 holds data
    run.Key(Qt::Key_Down);
    run.Type("5");                // a typed byte at 0x10 marks block 0
    run.Cmd(ID_VIEW_LONG)->trigger();
    EXPECT_EQ(QStringLiteral("Data 00000010-00000010"), DataRange());

    const QColor pale = run.View().UnitColour(0x40);
    // Between the text and the background on every channel, and clearly apart from both.
    const auto between = [](int t, int p, int b) { return (p - t) * (b - p) >= 0 && std::abs(p - t) > 40 && std::abs(b - p) > 40; };
    EXPECT_TRUE(between(text.red(), pale.red(), base.red()) && between(text.green(), pale.green(), base.green()) &&
                between(text.blue(), pale.blue(), base.blue()))
        << pale.name().toStdString();
    struct Case {
        uint32_t offset;
        QColor colour;
    };
    const Case cases[] = {
        {0x00, text},                 // block 0, marked by the typing
        {0x10, QColor(255, 0, 0)},    // the long holding the typed byte
        {0x14, text},
        {0x40, pale},                 // block 1: never marked
        {0x7C, pale},
        {0x80, text},                 // block 2
        {0xC0, pale},
        {0x1FFFC, pale},              // the last long of the image
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour, run.View().UnitColour(c.offset)) << std::hex << c.offset;

    run.Ctl<QLineEdit>(IDC_BASE_ADDR)->setText(QStringLiteral("00800000"));
    EXPECT_EQ(QStringLiteral("Data 00800010-00800010"), DataRange());
}

} // namespace
