// The sector map as a user meets it: grey with its reason without a catalogue, the device
// picked in Modsmith's Select FlashROM dialog and a Bus Size, the boundaries drawn between the
// rows, the caret's sector in the status bar, the sectors holding data listed and their erase
// list copied in the form zntx takes (checked against zntx sectors and zntx module on the same
// image), every range of data past the device named, and Modsmith's settings file never touched.
#include "hexwright/sectormapctl.h"
#include "hexwright/dialogs/sectormapdlg.h"

#include "common/qt/controlid.h"
#include "common/srecord.h"
#include "hexwright/core/imagesave.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/resource.h"
#include "modsmith/core/pdatactl.h"
#include "tests/hexwright/hexwright_fixture.h"
#include "tests/zntx/zntx_run.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using hwtest::HexwrightRun;

class SectorMapUse : public ::testing::Test {
protected:
    CSectorMapCtl& Ctl() const
    {
        CSectorMapCtl* ctl = run.app.SectorMap();
        EXPECT_NE(ctl, nullptr);
        return *ctl;
    }
    void CopyCatalogue() const { zntxtest::CopySampleCatalogue(run.Dir()); }
    // The user opens the View menu: the command looks for the catalogue again.
    void OpenViewMenu() const
    {
        for (QAction* a : run.Frame().menuBar()->actions())
            if (a->menu() && a->text() == QString::fromLatin1(kTextMenuView))
                emit a->menu()->aboutToShow();
    }
    // View > Sector map..., the device picked by maker and title in Select FlashROM, the Bus
    // Size chosen in the list, OK.
    void PickDevice(const char* maker, const char* title, const char* bus)
    {
        bool picked = false;
        hwtest::WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CSectorMapDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            hwtest::WhenModal([&](QWidget* sel) {
                auto* tree = sel->findChild<QTreeWidget*>();
                auto* list = sel->findChild<QListWidget*>();
                ASSERT_TRUE(tree && list);
                EXPECT_EQ(QStringLiteral("Select FlashROM"), sel->windowTitle());
                const QList<QTreeWidgetItem*> makers = tree->findItems(QString::fromLatin1(maker), Qt::MatchExactly);
                ASSERT_EQ(1, makers.size());
                tree->setCurrentItem(makers[0]);
                const QList<QListWidgetItem*> devices = list->findItems(QString::fromLatin1(title), Qt::MatchExactly);
                ASSERT_EQ(1, devices.size());
                list->setCurrentItem(devices[0]);
                emit list->itemDoubleClicked(devices[0]);   // a double click chooses it
                picked = true;
            });
            QTest::mouseClick(zx::FindControl<QPushButton>(dlg, CSectorMapDlg::kIdPick), Qt::LeftButton);
            EXPECT_EQ(QString::fromLatin1(title), zx::FindControl<QLineEdit>(dlg, CSectorMapDlg::kIdFlash)->text());
            auto* combo = zx::FindControl<QComboBox>(dlg, CSectorMapDlg::kIdBus);
            const int at = combo->findText(QString::fromLatin1(bus));
            ASSERT_GE(at, 0) << bus;
            combo->setCurrentIndex(at);
            QTest::mouseClick(zx::FindControl<QPushButton>(dlg, 1), Qt::LeftButton);
        });
        run.Frame().findChild<QAction*>(QStringLiteral("ID_VIEW_SECTOR_MAP"))->trigger();
        EXPECT_TRUE(picked);
    }
    // A 256 KiB image under the catalogue's AV29F800B on two 16-bit devices: 16|8*2|32|64*15,
    // so sectors at 0, 8000, C000, 10000, 20000, 40000, ... 200000.
    void ShowTwoDeviceMap()
    {
        ASSERT_TRUE(run.started);
        CopyCatalogue();
        OpenViewMenu();
        run.EnterSize(QStringLiteral("40000"));
        PickDevice("Aldervane Semiconductor", "AV29F800B", "32(16 x 2)");
    }
    // Two hex digits typed at an image offset (its block becomes data).
    void TypeAt(uint32_t offset)
    {
        run.FocusView();
        run.View().MoveCaret(static_cast<int32_t>(offset), false, false);
        run.Type("A5");
    }
    QString Pane() const { return Ctl().Pane()->isVisible() ? Ctl().Pane()->text() : QString(); }
    QStringList ListedStarts() const
    {
        QStringList starts;
        auto* list = Ctl().Window()->findChild<QTreeWidget*>();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            starts << list->topLevelItem(i)->text(1);
        return starts;
    }
    std::string ModsmithIni() const { return run.Dir() + "Modsmith.INI"; }

    mutable HexwrightRun run;
};

TEST_F(SectorMapUse, WithoutACatalogueTheCommandIsGreyAndSaysWhy)
{
    ASSERT_TRUE(run.started);
    QAction* cmd = run.Frame().findChild<QAction*>(QStringLiteral("ID_VIEW_SECTOR_MAP"));
    ASSERT_NE(cmd, nullptr);
    EXPECT_FALSE(cmd->isEnabled());
    EXPECT_EQ(QStringLiteral("&Sector map... (no Modsmith catalogue)"), cmd->text());
    EXPECT_TRUE(cmd->toolTip().contains(QString::fromStdString(run.Dir() + "ZNTX.LST"))) << cmd->toolTip().toStdString();
    EXPECT_FALSE(zxtest::FileExists(ModsmithIni()));

    // The catalogue laid into the folder while Hexwright runs is found when the menu opens.
    CopyCatalogue();
    OpenViewMenu();
    EXPECT_TRUE(cmd->isEnabled());
    EXPECT_EQ(QStringLiteral("&Sector map..."), cmd->text());
    EXPECT_FALSE(cmd->toolTip().contains(QStringLiteral("cannot load"))) << cmd->toolTip().toStdString();
    EXPECT_FALSE(zxtest::FileExists(ModsmithIni())) << "reading the catalogue made no settings file";

    // A settings file that is there stays as it is, bytes and time.
    zxtest::WriteText(ModsmithIni(), "[Initialize]\r\nFlashROM=AV29F040\r\n");
    const auto before = std::filesystem::last_write_time(ModsmithIni());
    PickDevice("Corlund Devices", "CD49LF160", "16");
    EXPECT_TRUE(Ctl().IsShown());
    const auto after = std::filesystem::last_write_time(ModsmithIni());
    EXPECT_EQ("[Initialize]\r\nFlashROM=AV29F040\r\n", zxtest::ReadText(ModsmithIni()));
    EXPECT_TRUE(before == after) << "the file's modification time changed";
}

TEST_F(SectorMapUse, TheMapShowsAndCopiesTheSectorsZntxFinds)
{
    ShowTwoDeviceMap();
    ASSERT_TRUE(Ctl().IsShown());
    EXPECT_TRUE(Ctl().Window()->isVisible());
    EXPECT_EQ(19u, Ctl().Map().Count());
    EXPECT_TRUE(ListedStarts().isEmpty()) << "an erased image holds no data";

    TypeAt(0x9000);
    TypeAt(0x1FFF0);
    TypeAt(0x20000);
    EXPECT_EQ((QStringList{"00008000", "00010000", "00020000"}), ListedStarts());
    EXPECT_TRUE(Ctl().Window()->findChild<QLabel*>(QStringLiteral("IDC_SECTORS_HEADER"))
                    ->text()
                    .startsWith(QStringLiteral("AV29F800B on Bus Size 32(16 x 2) at 00000000: 3 of 19")));

    // The status bar names the caret's sector.
    struct PaneCase {
        uint32_t offset;
        const char* text;
    };
    for (const PaneCase& c : {PaneCase{0x9000, "Sector 1 of 19: 00008000, 16 KB"},
                              PaneCase{0x7FFF, "Sector 0 of 19: 00000000, 32 KB"},
                              PaneCase{0x3FFFF, "Sector 4 of 19: 00020000, 128 KB"}}) {
        run.View().MoveCaret(static_cast<int32_t>(c.offset), false, false);
        EXPECT_EQ(c.text, Pane().toStdString()) << std::hex << c.offset;
    }

    // The boundary at 8000 is a line between two rows; the row above has none.
    run.View().MoveCaret(0x8000, false, true);
    const int row = 0x800 - run.View().TopRow();
    const int rowH = run.View().Layout().m_nRowHeight;
    const QImage shot = run.View().viewport()->grab().toImage();
    EXPECT_EQ(QColor(0, 102, 204), shot.pixelColor(2, row * rowH));
    EXPECT_NE(QColor(0, 102, 204), shot.pixelColor(2, (row - 1) * rowH));

    // Copy erase list: the list zntx sectors prints for the same image, and one zntx module takes.
    QApplication::clipboard()->clear();
    QTest::mouseClick(Ctl().Window()->findChild<QPushButton*>(QStringLiteral("IDC_COPY_ERASE_LIST")), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(QStringLiteral("00008000,00010000,00020000"), copied);
    const std::string image = run.Dir() + "image.mot";
    ASSERT_EQ(0u, zx::SaveSRecord(run.app.Document(), image, 0, 0x40000, nullptr));
    const std::vector<std::string> where = {"--catalogue", ZX_SAMPLE_CATALOGUE_DIR, "--device", "AV29F800B",
                                            "--bus", "32(16 x 2)"};
    std::vector<std::string> args = {"sectors", image};
    args.insert(args.end(), where.begin(), where.end());
    const zntxtest::ZntxRun sectors = zntxtest::RunZntx(args);
    ASSERT_EQ(0, sectors.status) << sectors.err;
    EXPECT_NE(std::string::npos, sectors.out.find("\nerase " + copied.toStdString() + "\n")) << sectors.out;
    args = {"module", "--erase", copied.toStdString(), "-o", run.Dir() + "m.mot"};
    args.insert(args.end(), where.begin(), where.end());
    const zntxtest::ZntxRun module = zntxtest::RunZntx(args);
    EXPECT_EQ(0, module.status) << module.err;

    // A double click on a listed sector takes the caret to its start.
    auto* list = Ctl().Window()->findChild<QTreeWidget*>();
    emit list->itemActivated(list->topLevelItem(2), 0);
    EXPECT_EQ(0x20000u, run.View().CaretOffset());
}

// A listed sector activated in WORD and LONG views puts the caret on the unit holding the
// sector's first byte, not on the unit whose number is that byte's offset.
TEST_F(SectorMapUse, AnActivatedSectorTakesTheCaretToItsStartInEveryWidth)
{
    ShowTwoDeviceMap();
    ASSERT_TRUE(Ctl().IsShown());
    TypeAt(0x9000);
    TypeAt(0x20000);
    ASSERT_EQ((QStringList{"00008000", "00020000"}), ListedStarts());
    auto* list = Ctl().Window()->findChild<QTreeWidget*>();
    for (int view : {ID_VIEW_WORD, ID_VIEW_LONG, ID_VIEW_BYTE}) {
        run.Cmd(view)->trigger();
        const int shift = static_cast<int>(run.View().ViewWidth());
        for (int item : {1, 0}) {
            const uint32_t start = item == 1 ? 0x20000u : 0x8000u;
            run.View().MoveCaret(0, false, true);
            emit list->itemActivated(list->topLevelItem(item), 0);
            EXPECT_EQ(int64_t{start >> shift}, int64_t{run.View().CaretUnit()}) << "view " << view << " " << std::hex << start;
            EXPECT_EQ(start, run.View().CaretOffset()) << "view " << view;
        }
    }
}

TEST_F(SectorMapUse, DataPastTheDeviceIsNamedAndTheMapFollowsSizeAndCloses)
{
    ASSERT_TRUE(run.started);
    CopyCatalogue();
    OpenViewMenu();
    run.EnterSize(QStringLiteral("30000"));
    // 32*4 on an 8-bit bus: the device ends at 20000.
    Ctl().ShowMap(zx::thePDataCtl.FindFlashIndex("DM25F010"), QStringLiteral("8"));
    auto* outside = Ctl().Window()->findChild<QLabel*>(QStringLiteral("IDC_SECTORS_OUTSIDE"));
    EXPECT_FALSE(outside->isVisible());
    TypeAt(0x1FFFF);
    TypeAt(0x28000);
    EXPECT_EQ(QStringList{"00018000"}, ListedStarts());
    EXPECT_TRUE(outside->isVisible());
    EXPECT_EQ(QStringLiteral("Data at 00028000-0002803F lies outside DM25F010."), outside->text());
    EXPECT_EQ("Outside DM25F010", Pane().toStdString());
    // Every range past the device is named, up to four, and the rest counted.
    TypeAt(0x2A000);
    EXPECT_EQ(QStringLiteral("Data at 00028000-0002803F, 0002A000-0002A03F lies outside DM25F010."), outside->text());
    for (uint32_t at : {0x2B000u, 0x2C000u, 0x2D000u, 0x2E000u})
        TypeAt(at);
    EXPECT_EQ(QStringLiteral("Data at 00028000-0002803F, 0002A000-0002A03F, 0002B000-0002B03F, 0002C000-0002C03F and 2 "
                             "more ranges lies outside DM25F010."),
              outside->text());

    // A smaller Size leaves the data past it out.
    run.EnterSize(QStringLiteral("20000"));
    EXPECT_FALSE(outside->isVisible());
    EXPECT_EQ("Sector 0 of 4: 00000000, 32 KB", Pane().toStdString()) << "the caret went back to the start";

    // Closing the list takes the map away.
    Ctl().Window()->close();
    EXPECT_FALSE(Ctl().IsShown());
    EXPECT_FALSE(Ctl().Pane()->isVisible());
    run.View().MoveCaret(0x8000, false, true);
    const int row = 0x800 - run.View().TopRow();
    const QImage shot = run.View().viewport()->grab().toImage();
    EXPECT_NE(QColor(0, 102, 204), shot.pixelColor(2, row * run.View().Layout().m_nRowHeight));
}

} // namespace
