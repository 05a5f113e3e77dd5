// ZNTXP.LST, ZNTXF.LST and ZNTXFI.LST: the parameter and flash device catalogue.

#include "tests/modsmith_core/catalogue_fixture.h"
#include "modsmith/core/pdatactl.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using mstest::AppDir;
using mstest::FlashRecord;
using mstest::ParamRecord;

// Loads parameter and flash lists written from text into a CZXPDataCtl, then checks the columns it
// holds or the error it reports. Load puts the three strings of a Files into a temporary directory
// and calls LoadPDataLists, so a test replaces just the string it is about and keeps the defaults
// elsewhere. The defaults close one parameter record, three chips and two on-chip devices, which
// gives device indexes 0 to 4. A record counts once its "---" line has been read. Broken lists run
// through PDataFailure, which compares file, line and reason.
struct Files {
    std::string param = ParamRecord("P0") + "---\n";
    std::string flash = FlashRecord("F0") + "---\n" + FlashRecord("F1") + "---\n" + FlashRecord("F2") + "---\n";
    std::string onChip = FlashRecord("I0", "2") + "---\n" + FlashRecord("I1", "2") + "---\n";
};

// The caller owns the directory, because failing tests compare the reported path with dir.file()
// afterwards. A second call with the same directory writes the three lists again before it loads
// them.
bool Load(const Files& f, zx::CZXPDataCtl& ctl, zx::LoadError& error, zxtest::TempDir& dir)
{
    zxtest::WriteText(dir.file("ZNTXP.LST"), f.param);
    zxtest::WriteText(dir.file("ZNTXF.LST"), f.flash);
    zxtest::WriteText(dir.file("ZNTXFI.LST"), f.onChip);
    return ctl.LoadPDataLists(AppDir(dir), error);
}

// ZNTXF.LST fills indexes 0 to 2 and ZNTXFI.LST carries on at 3 and 4, so one index reaches both
// kinds of device.
TEST(FlashCatalogue, ChipsThenOnChipDevicesShareOneIndex)
{
    zxtest::TempDir dir;
    zx::CZXPDataCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(Load(Files{}, ctl, error, dir)) << error.Text();
    // The first count covers the chips alone and the second covers chips and on-chip devices. The
    // chip count is therefore also the index of the first on-chip device.
    EXPECT_EQ(ctl.GetFlashCount(), 3);
    EXPECT_EQ(ctl.GetFlashTitleCount(), 5);
    EXPECT_EQ(ctl.m_nCount, 1);
    // On-chip devices go by their own titles; only an index past the devices is "On-Chip".
    const char* titles[] = {"F0", "F1", "F2", "I0", "I1", "On-Chip"};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(ctl.GetFlashTitle(n), titles[n]) << n;
    EXPECT_EQ(ctl.GetFlashTitle(1000), "On-Chip");
    EXPECT_EQ(ctl.FindFlashIndex("I1"), 4);
    EXPECT_EQ(ctl.FindFlashIndex("F1"), 1);
    // The search respects letter case. A title that is not found gives 0, the same number as a hit
    // on the first device, so the result alone does not tell the two apart.
    EXPECT_EQ(ctl.FindFlashIndex("f1"), 0);
    EXPECT_EQ(ctl.FindFlashIndex("Nothing"), 0);
    EXPECT_EQ(ctl.GetFlashListTitle(3), "I0");
    EXPECT_FALSE(ctl.IsOnChip(2));
    EXPECT_TRUE(ctl.IsOnChip(3));
    EXPECT_EQ(ctl.GetFlashType(4), 2);
    EXPECT_EQ(ctl.GetFlashAccess(0), "8,16");
    EXPECT_EQ(ctl.GetSectorBlock(4), "64*8");
    EXPECT_EQ(ctl.GetFlashSerial(0), 0x31u);
}

TEST(FlashCatalogue, SharedTitleGivesTheLowerIndex)
{
    Files f;
    // "Same" ends up at index 0 and, behind the two chips, again at index 2.
    f.flash = FlashRecord("Same") + "---\n" + FlashRecord("Other") + "---\n";
    f.onChip = FlashRecord("Same", "2") + "---\n";
    zxtest::TempDir dir;
    zx::CZXPDataCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(Load(f, ctl, error, dir)) << error.Text();
    EXPECT_EQ(ctl.FindFlashIndex("Same"), 0);
}

TEST(FlashCatalogue, ValuesAndDefaults)
{
    Files f;
    // F1 gives the optional keys Blocks, MakerAddr and DeviceAddr, while F2 leaves them out. F2
    // also has a size in KB that no longer fits 32 bits once it is turned into bytes.
    f.flash = FlashRecord("F0") + "---\n" +
              "Title=F1\nType=1\nMakerCode=1\nDeviceCode=2\nSize=0x200\nAccess=8\nAddrSpace=0x100\n"
              "SectorBlock=8*8|64*3\nLock=1\nClear=2\nSerial=1c\nMakerAddr=555\nDeviceAddr=AAA \nBlocks=11\n---\n" +
              "Title=F2\nType=1\nMakerCode=1\nDeviceCode=2\nSize=4194305\nAccess=8\nAddrSpace=0\n"
              "SectorBlock=64\nLock=0\nClear=0\nSerial=0\n---\n";
    zxtest::TempDir dir;
    zx::CZXPDataCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(Load(f, ctl, error, dir)) << error.Text();
    EXPECT_EQ(ctl.m_arrSize[0], 524288u);          // 512 KB
    EXPECT_EQ(ctl.m_arrSize[1], 0u);               // decimal key: "0x200" reads as 0
    // 4194305 KB times 1024 is 4294968320, which is 2^32 + 1024; the low 32 bits leave 1024.
    EXPECT_EQ(ctl.m_arrSize[2], 1024u);            // bits shifted past 32 are lost
    EXPECT_EQ(ctl.m_arrBlocks[0], 32u);
    EXPECT_EQ(ctl.m_arrMakerAddr[0], "");
    EXPECT_EQ(ctl.m_arrDeviceAddr[0], "");
    EXPECT_EQ(ctl.m_arrBlocks[1], 11u);
    // The blank at the end of the line belongs to the value: text columns are not trimmed.
    EXPECT_EQ(ctl.m_arrDeviceAddr[1], "AAA ");
    // AddrSpace is read as hexadecimal and accepts the "0x" prefix, unlike the decimal Size above.
    // Serial takes its hexadecimal digits without a prefix.
    EXPECT_EQ(ctl.m_arrAddrSpace[1], 0x100u);
    EXPECT_EQ(ctl.m_arrSerial[1], 0x1Cu);
    // The optional columns stay aligned with the devices.
    EXPECT_EQ(ctl.m_arrBlocks.size(), 5u);
    // Three chips and two on-chip devices make five entries. A device without the key still adds
    // its default; otherwise the entries of later devices would move to a lower index.
    EXPECT_EQ(ctl.m_arrMakerAddr.size(), 5u);
    EXPECT_EQ(ctl.m_arrBlocks[2], 32u);
}

TEST(ParamCatalogue, OptionalKeysGetTheirDefaults)
{
    Files f;
    // P0 ends without the optional keys and P1 gives them, so index 0 shows the defaults and index
    // 1 the values read.
    f.param = ParamRecord("P0") + "---\n" + ParamRecord("P1") +
              "Routine=10\nPid=0x20\nChipType=x\nOffset=0\nCOffset=4\nPll=2\nE10A=e\nRAM=1\nErase=2\nWrite=3\n---\n";
    zxtest::TempDir dir;
    zx::CZXPDataCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(Load(f, ctl, error, dir)) << error.Text();
    // The checks below read index 1 of the columns, so the test must stop here if the second
    // record is absent.
    ASSERT_EQ(ctl.m_nCount, 2);
    EXPECT_EQ(ctl.m_arrRoutine[0], 0xFFFFFFFFu);
    EXPECT_EQ(ctl.m_arrPid[0], 0xFFFFFFFFu);
    EXPECT_EQ(ctl.m_arrChipType[0], "");
    EXPECT_EQ(ctl.m_arrOffset[0], 0x20u);
    EXPECT_EQ(ctl.m_arrCOffset[0], 0u);
    EXPECT_EQ(ctl.m_arrPll[0], 1u);
    EXPECT_EQ(ctl.m_arrE10A[0], "");
    EXPECT_EQ(ctl.m_arrRAM[0], 0xC000000u);
    EXPECT_EQ(ctl.m_arrErase[0], 0xC000000u);
    EXPECT_EQ(ctl.m_arrWrite[0], 0xC000040u);
    // "10" without a prefix gives 0x10: the value is read as hexadecimal.
    EXPECT_EQ(ctl.m_arrRoutine[1], 0x10u);
    EXPECT_EQ(ctl.m_arrPid[1], 0x20u);
    // A given 0 is kept and not taken for a missing key, which would have given 0x20.
    EXPECT_EQ(ctl.m_arrOffset[1], 0u);
    EXPECT_EQ(ctl.m_arrPll[1], 2u);
    EXPECT_EQ(ctl.m_arrWrite[1], 3u);
    // "Size=" of a parameter record is its own column, not the flash sizes.
    EXPECT_EQ(ctl.m_arrPSize[0], 0x10000u);
    EXPECT_EQ(ctl.m_arrSize.size(), 5u);
}

TEST(FlashCatalogue, TypeTextReadsAsSignedDecimal)
{
    // Leading blanks are skipped, one sign is accepted and reading stops at the first character
    // that is no digit: " 3x" gives 3. Text with no digits at the front, such as "x1", gives 0.
    const std::pair<const char*, int32_t> cases[] = {{" 3x", 3}, {"", 0}, {"-2", -2}, {"+7", 7}, {"x1", 0}};
    Files f;
    // The default chips have to go first, so that device n is case n in the loop below.
    f.flash.clear();
    for (auto& c : cases)
        f.flash += FlashRecord("T", c.first) + "---\n";
    zxtest::TempDir dir;
    zx::CZXPDataCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(Load(f, ctl, error, dir)) << error.Text();
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(ctl.GetFlashType(n), cases[n].second) << cases[n].first;
}

// Which file and line each broken catalogue names, and what the load leaves behind.
struct FailCase {
    // Becomes the last part of the test's name, where GoogleTest allows letters, digits and
    // underscores.
    const char* name;
    const char* file;        // the file that is broken
    std::string text;
    // Counted from 1. For a missing key it is the "---" line, because the absence shows only when
    // the record closes.
    uint32_t line;
    // A part of the reported reason, not the whole text.
    const char* reason;
};

// GoogleTest finds this by argument lookup and prints the case name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class PDataFailure : public ::testing::TestWithParam<FailCase> {};

// Replaces the one list the case names and keeps the default text of the other two, so the error
// can come from that list alone.
TEST_P(PDataFailure, NamesTheFileAndLine)
{
    const FailCase& c = GetParam();
    Files f;
    std::string file = c.file;
    (file == "ZNTXP.LST" ? f.param : file == "ZNTXF.LST" ? f.flash : f.onChip) = c.text;
    zxtest::TempDir dir;
    zx::CZXPDataCtl ctl;
    zx::LoadError error;
    ASSERT_FALSE(Load(f, ctl, error, dir));
    EXPECT_TRUE(mstest::FailedAt(error, dir.file(c.file), c.line, c.reason));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PDataFailure,
    ::testing::Values(
        FailCase{"ParamTypeTwice", "ZNTXP.LST", ParamRecord("P") + "Type=2\n---\n", 13, "\"Type=\" given twice"},
        FailCase{"ParamMissingAccess", "ZNTXP.LST", "Title=P\nType=1\n---\n", 3, "\"Access=\""},
        FailCase{"FlashBlankLine", "ZNTXF.LST", FlashRecord("F") + "\n---\n", 12, "empty line"},
        FailCase{"FlashMissingSerial", "ZNTXF.LST", "Title=F\n---\n", 2, "\"Serial=\""},
        FailCase{"OnChipUnknownKey", "ZNTXFI.LST", FlashRecord("I") + "Colour=1\n", 12, "Colour"}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return info.param.name; });

TEST(FlashCatalogue, LeftoverAfterLastFlashSeparatorCollidesWithOnChip)
{
    // Key lines left after the last ZNTXF.LST separator occupy the first on-chip device.
    Files f;
    f.flash += "Title=Leftover\n";
    zxtest::TempDir dir;
    zx::CZXPDataCtl ctl;
    zx::LoadError error;
    ASSERT_FALSE(Load(f, ctl, error, dir));
    // The leftover title sits at index 3, behind the three closed chips. The first line of
    // ZNTXFI.LST brings a title for the same index, so the error names that file although the
    // extra line stands in ZNTXF.LST.
    EXPECT_TRUE(mstest::FailedAt(error, dir.file("ZNTXFI.LST"), 1, "\"Title=\" given twice"));
}

TEST(FlashCatalogue, UnclosedLastRecordsAreNotCounted)
{
    Files f;
    f.param += ParamRecord("open");
    f.flash += "Title=open\nType=1\n";
    zxtest::TempDir dir;
    zx::CZXPDataCtl ctl;
    zx::LoadError error;
    // The ZNTXF.LST leftover would collide with the on-chip devices; leave those out here.
    f.onChip = "// none\n";
    ASSERT_TRUE(Load(f, ctl, error, dir)) << error.Text();
    EXPECT_EQ(ctl.m_nCount, 1);
    EXPECT_EQ(ctl.GetFlashCount(), 3);
    // The open record is no device: it is neither counted nor found by its title.
    EXPECT_EQ(ctl.GetFlashTitleCount(), 3);
    EXPECT_EQ(ctl.FindFlashIndex("open"), 0);
    // Index 3 is where the open record began; past the closed devices the text is empty.
    EXPECT_EQ(ctl.GetSectorBlock(3), "");

    // Now the open record ends ZNTXFI.LST, the last list, so nothing follows that it could collide
    // with.
    Files g;
    g.onChip += "Title=open\n";
    zx::CZXPDataCtl ctl2;
    ASSERT_TRUE(Load(g, ctl2, error, dir)) << error.Text();
    EXPECT_EQ(ctl2.GetFlashTitleCount(), 5);
    // 0 is the not-found answer here, not a device with that title.
    EXPECT_EQ(ctl2.FindFlashIndex("open"), 0);
}

TEST(FlashCatalogue, EmptyParamFileLoadsAndMissingOnChipFileFails)
{
    Files f;
    f.param = "";
    zxtest::TempDir dir;
    zx::CZXPDataCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(Load(f, ctl, error, dir)) << error.Text();
    EXPECT_EQ(ctl.m_nCount, 0);

    zx::CZXPDataCtl ctl2;
    // LoadPDataLists is called directly after this, because Load would write the removed file
    // again.
    std::filesystem::remove(dir.file("ZNTXFI.LST"));
    ASSERT_FALSE(ctl2.LoadPDataLists(AppDir(dir), error));
    EXPECT_EQ(error.file, dir.file("ZNTXFI.LST"));
    EXPECT_EQ(error.line, 0u);
}

TEST(FlashCatalogue, NameKeysOfParamRecordsMayRepeat)
{
    Files f;
    // The name keys stand both before the record's other keys and after them, twice with the same
    // key. They escape the "given twice" check and still belong to a single record.
    f.param = "NameB8=a\nNameB8=b\nNameL64=c\n" + ParamRecord("P") + "NameB8=d\n---\n";
    zxtest::TempDir dir;
    zx::CZXPDataCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(Load(f, ctl, error, dir)) << error.Text();
    EXPECT_EQ(ctl.m_nCount, 1);
}

TEST(FlashCatalogue, AFailedFileStopsTheLaterOnes)
{
    Files f;
    f.param = "Bad\n";
    zxtest::TempDir dir;
    zx::CZXPDataCtl ctl;
    zx::LoadError error;
    ASSERT_FALSE(Load(f, ctl, error, dir));
    EXPECT_EQ(error.file, dir.file("ZNTXP.LST"));
    // The parameter list is read first, so its error has to leave the flash columns of this fresh
    // object untouched.
    EXPECT_TRUE(ctl.m_arrFlashTitle.empty());
}

} // namespace
