// Start-up as the program runs it: settings file, the four catalogues in order, settings.

#include "tests/modsmith_core/catalogue_fixture.h"
#include "modsmith/core/cpunames.h"
#include "modsmith/core/datactl.h"
#include "common/numparse.h"
#include "modsmith/core/e10aprogctl.h"
#include "modsmith/core/mechactl.h"
#include "modsmith/core/modsmithstartup.h"
#include "modsmith/core/pdatactl.h"

#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <set>

namespace {

namespace fs = std::filesystem;

// Sum of a sector layout in KB ("8*8|64*3" is 256).
uint32_t LayoutKilobytes(const std::string& layout)
{
    uint32_t total = 0;
    size_t pos = 0;
    // The comparison lets pos equal the size, so an empty layout or one ending in a bar still gets
    // a last, empty field, which adds 0.
    while (pos <= layout.size()) {
        size_t bar = layout.find('|', pos);
        std::string field = layout.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
        size_t star = field.find('*');
        // Without a star, substr takes the whole field as the size, and the next line counts it as
        // one sector: "64" adds 64.
        int32_t size = zx::ParseSignedDecimal(field.substr(0, star));
        int32_t count = star == std::string::npos ? 1 : zx::ParseSignedDecimal(field.substr(star + 1));
        // For "8*8|64*3" the two fields add 64 and 192. A negative count adds nothing, so it
        // cannot lower the total.
        total += static_cast<uint32_t>(size * (count > 0 ? count : 0));
        if (bar == std::string::npos)
            break;
        pos = bar + 1;
    }
    return total;
}

TEST(Startup, SampleCatalogueLoads)
{
    zxtest::TempDir dir;
    // The start-up creates Modsmith.INI in its directory, so it runs on a copy and leaves the
    // sample folder as it is.
    fs::copy(ZX_SAMPLE_CATALOGUE, dir.path(), fs::copy_options::recursive);
    zx::ModsmithSettings settings;
    zx::LoadError error;
    ASSERT_TRUE(zx::StartModsmith(mstest::AppDir(dir), settings, error)) << error.Text();
    EXPECT_TRUE(zxtest::FileExists(dir.file("Modsmith.INI")));

    // These are lower limits: the sample can grow without breaking the test, but must keep enough
    // entries to show the different kinds.
    EXPECT_GE(zx::theDataCtl.m_nCount, 1);
    EXPECT_GE(zx::thePDataCtl.m_nCount, 2);
    int32_t chips = zx::thePDataCtl.GetFlashCount();
    int32_t devices = zx::thePDataCtl.GetFlashTitleCount();
    EXPECT_GE(chips, 12);
    EXPECT_GE(devices - chips, 2);

    std::set<std::string> makers, access;
    std::set<int32_t> types;
    bool serialWithoutMaker = false;
    bool uniform = false, bootBlock = false;
    for (int32_t n = 0; n < devices; ++n) {
        std::string layout = zx::thePDataCtl.GetSectorBlock(n);
        // The sectors are listed in KB and have to add up to the device's size in bytes.
        EXPECT_EQ(LayoutKilobytes(layout) * 1024, zx::thePDataCtl.GetFlashSize(n)) << n << " " << layout;
        (layout.find('|') == std::string::npos ? uniform : bootBlock) = true;
        access.insert(zx::thePDataCtl.GetFlashAccess(n));
        types.insert(zx::thePDataCtl.GetFlashType(n));
        // Indexes below the chip count are looked up by maker; the rest are on-chip devices, whose
        // title must be the same through both functions.
        if (n < chips) {
            std::string maker = zx::GetMakerName(zx::thePDataCtl.GetFlashSerial(n));
            // This text is what comes back when no maker has the serial number. The sample must
            // contain such a chip as well as known makers.
            if (maker.rfind("Serial = [", 0) == 0)
                serialWithoutMaker = true;
            else
                makers.insert(maker);
        } else {
            EXPECT_EQ(zx::GetFlashTitle(n), zx::thePDataCtl.GetFlashListTitle(n));
        }
    }
    EXPECT_GE(makers.size(), 4u);
    EXPECT_TRUE(serialWithoutMaker);
    EXPECT_TRUE(uniform && bootBlock);
    for (const char* a : {"8", "16", "8,16", "32"})
        EXPECT_TRUE(access.count(a)) << a;
    for (int32_t t : {1, 2, 3})
        EXPECT_TRUE(types.count(t)) << t;

    // Every routine image has the module layout: 0x310 bytes, parameter block left zero,
    // erase-table room at the end.
    for (int k = 0; k < zx::kRoutineSlots; ++k) {
        std::vector<uint8_t> image = zx::GetRoutineImage(k);
        // Has to stop the test on a wrong size, because the ranges below are taken from fixed
        // offsets into the image.
        ASSERT_EQ(image.size(), 0x310u) << zx::kRoutineKeys[k];
        EXPECT_TRUE(std::all_of(image.begin() + 0x58, image.begin() + 0x80, [](uint8_t b) { return b == 0; }));
        EXPECT_TRUE(std::all_of(image.begin() + 0x300, image.end(), [](uint8_t b) { return b == 0xFF; }));
    }
}

TEST(Startup, StartingTwiceLoadsTheSame)
{
    zxtest::TempDir dir;
    mstest::WriteCatalogue(dir);
    zx::ModsmithSettings settings;
    zx::LoadError error;
    ASSERT_TRUE(zx::StartModsmith(mstest::AppDir(dir), settings, error)) << error.Text();
    // The catalogues are global and still full from the first start. If a start did not empty
    // them, the counts below would double or the keys would be reported as given twice.
    ASSERT_TRUE(zx::StartModsmith(mstest::AppDir(dir), settings, error)) << error.Text();
    EXPECT_EQ(zx::theDataCtl.m_nCount, 1);
    EXPECT_EQ(zx::thePDataCtl.GetFlashTitleCount(), 5);
    EXPECT_EQ(zx::theMechaCtl.GetMakerCount(), 1);
    EXPECT_EQ(zx::theE10AProgCtl.GetLoadedCount(), 16);
    // The fixture's maker list has no entry for this number, so the text with the number in
    // hexadecimal comes back.
    EXPECT_EQ(zx::GetMakerName(0x1C), "Serial = [1c]");
}

// Each catalogue file broken in turn: start-up stops there, names it, and loads nothing later.
struct StopCase {
    const char* name;
    const char* file;
    bool remove;          // remove the file instead of breaking a line
    // 0 must hold even when an earlier test in the same process loaded sixteen, so a start has to
    // empty the routines before it can fail on another list.
    int loadedAfter;      // routines loaded when start-up stopped
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StartupStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(StartupStops, AtTheFirstFailingFile)
{
    const StopCase& c = GetParam();
    zxtest::TempDir dir;
    mstest::WriteCatalogue(dir);
    // A missing file and a bad line must both be reported under the file's own name. The bad line
    // is added at the end, so the whole list before it is read first.
    if (c.remove)
        fs::remove(dir.file(c.file));
    else
        zxtest::WriteText(dir.file(c.file), zxtest::ReadText(dir.file(c.file)) + "oops\n");
    zx::ModsmithSettings settings;
    zx::LoadError error;
    ASSERT_FALSE(zx::StartModsmith(mstest::AppDir(dir), settings, error));
    EXPECT_EQ(error.file, dir.file(c.file)) << error.Text();
    EXPECT_EQ(zx::theE10AProgCtl.GetLoadedCount(), c.loadedAfter);
    // The settings file is created before the catalogues and stays.
    EXPECT_TRUE(zxtest::FileExists(dir.file("Modsmith.INI")));
}

// The list of routines comes last. Its bad line stands behind all sixteen names, so the routines
// are already loaded when the start fails; for the other lists none are.
INSTANTIATE_TEST_SUITE_P(Cases, StartupStops,
                         ::testing::Values(StopCase{"DataList", "ZNTX.LST", false, 0},
                                           StopCase{"ParamList", "ZNTXP.LST", true, 0},
                                           StopCase{"FlashList", "ZNTXF.LST", false, 0},
                                           StopCase{"OnChipList", "ZNTXFI.LST", false, 0},
                                           StopCase{"MakerList", "ZNTXM.LST", true, 0},
                                           StopCase{"ProgList", "ZXE10A.LST", false, 16}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// One catalogue loaded again alone: emptied first (not doubled), its own file's fault reported,
// the other catalogues left as they were.
TEST(Startup, OneCatalogueReloadsAloneAndEmptiedFirst)
{
    // The order of these counts must match the order of the Catalogue values, because the value is
    // used below as an index into them.
    const auto counts = [] {
        return std::vector<int>{zx::theDataCtl.m_nCount, zx::thePDataCtl.GetFlashTitleCount(),
                                zx::theMechaCtl.GetMakerCount(), zx::theE10AProgCtl.GetLoadedCount()};
    };
    const struct {
        zx::Catalogue which;
        const char* file;   // one of its files
    } cases[] = {
        {zx::Catalogue::Data, "ZNTX.LST"},
        {zx::Catalogue::PData, "ZNTXFI.LST"},
        {zx::Catalogue::Mecha, "ZNTXM.LST"},
        {zx::Catalogue::E10AProg, "ZXE10A.LST"},
    };
    for (const auto& c : cases) {
        zxtest::TempDir dir;
        mstest::WriteCatalogue(dir);
        zx::LoadError error;
        // Loads everything afresh in each round, since the round before left one catalogue in a
        // failed state.
        ASSERT_TRUE(zx::LoadModsmithCatalogues(mstest::AppDir(dir), error)) << error.Text();
        const std::vector<int> loaded = counts();
        ASSERT_EQ(loaded, (std::vector<int>{1, 5, 1, 16}));

        ASSERT_TRUE(zx::LoadModsmithCatalogue(c.which, mstest::AppDir(dir), error)) << c.file << ": " << error.Text();
        // The same counts again show that the catalogue was emptied first: five devices stay five
        // and do not become ten.
        EXPECT_EQ(counts(), loaded) << c.file;

        zxtest::WriteText(dir.file(c.file), zxtest::ReadText(dir.file(c.file)) + "oops\n");
        EXPECT_FALSE(zx::LoadModsmithCatalogue(c.which, mstest::AppDir(dir), error)) << c.file;
        EXPECT_EQ(error.file, dir.file(c.file)) << error.Text();
        std::vector<int> others = counts(), othersBefore = loaded;
        const size_t k = static_cast<size_t>(c.which);
        // Removes the reloaded catalogue's own count from both lists, since what it holds after a
        // failure is not what is being checked; the other three must be unchanged.
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(k));
        othersBefore.erase(othersBefore.begin() + static_cast<std::ptrdiff_t>(k));
        EXPECT_EQ(others, othersBefore) << c.file;
    }
}

TEST(Startup, SettingsFileThatCannotBeMadeFails)
{
    zxtest::TempDir dir;
    zx::ModsmithSettings settings;
    zx::LoadError error;
    // The folder does not exist and is not created, so the start fails at the settings file,
    // before any catalogue is read.
    ASSERT_FALSE(zx::StartModsmith(dir.file("missing") + "/", settings, error));
    EXPECT_EQ(error.file, dir.file("missing/Modsmith.INI"));
    EXPECT_NE(error.reason.find("settings file"), std::string::npos) << error.reason;
}

// A named pipe where a start-up file belongs never holds the start up: it is reported as a
// file that cannot be read, by its name, at once.
TEST(Startup, ANamedPipeAmongTheFilesFailsAtOnceNamingIt)
{
    ZX_POSIX_ONLY("named pipes as files");
    // The names cover different readers: catalogue lists, a routine file that a list names, and
    // the settings file.
    for (const std::string name : {"ZNTX.LST", "ZNTXM.LST", "ZXE10A.LST", "FLASH/r5.rtn", "Modsmith.INI"}) {
        zxtest::TempDir dir;
        mstest::WriteCatalogue(dir);
        const std::string path = dir.file(name);
        fs::remove(path);
        ASSERT_TRUE(zxtest::MakePipeFile(path));
        zx::ModsmithSettings settings;
        zx::LoadError error;
        // Runs on a thread of its own, because opening a pipe that has no writer can block and
        // would hold up the test itself.
        auto start = std::async(std::launch::async, [&] { return zx::StartModsmith(mstest::AppDir(dir), settings, error); });
        // Has to come before get(), which would wait without limit if the start were stuck on the
        // pipe.
        EXPECT_TRUE(zxtest::EndsWithoutWaitingOn(start, path)) << name << ": start-up waited on the pipe";
        EXPECT_FALSE(start.get()) << name;
        // For a routine file, error.file names the list and the path stands in the reason, so both
        // are searched together.
        EXPECT_NE((error.file + " " + error.reason).find(path), std::string::npos) << name << ": " << error.Text();
        EXPECT_NE(error.reason.find("read"), std::string::npos) << name << ": " << error.Text();
    }
}

TEST(Startup, CpuNames)
{
    // The order matters, not just the names: the dialog keeps a CPU as its index here, so SH4 has
    // to stay at 3.
    const char* expected[] = {"SH2", "SH2A", "SH3", "SH4", "SH4A"};
    ASSERT_EQ(zx::kCpuCount, 5);
    for (int i = 0; i < zx::kCpuCount; ++i)
        EXPECT_STREQ(zx::theCpuNames[i], expected[i]);
}

} // namespace
