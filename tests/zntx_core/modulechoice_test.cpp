// The module choice: words of the command line to the builder's configuration by the
// dialog's rules, on the sample catalogue.
#include "zntx/core/modulechoice.h"

#include "modsmith/core/modsmithstartup.h"
#include "modsmith/core/pdatactl.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Runs module choices through the configuration maker and compares the device, byte order, bus
// text, base and erase runs with the expected ones, or the message with a part of the refusal. The
// fixture loads the sample catalogue into program-wide state before its tests, and the device
// lookups, sector layouts and device list all read from there. The table covers the choices, and
// two plain tests on the same fixture check the sector addresses and the device list that such
// choices are made from. Erase runs hold offsets from the flash base with sizes in KB, whereas
// choices name full addresses.
struct Erase {
    uint32_t start;
    uint16_t size;
    uint16_t count;
};

struct ChoiceCase {
    const char* name;
    zx::ModuleChoice choice;
    // A chosen configuration, or the part of the message of a refusal.
    const char* device;
    zx::Endian endian;
    // The catalogue's spelling, not the typed one: "32(16x2)" in a choice is expected back as
    // "32(16 x 2)".
    const char* bus;
    std::vector<Erase> runs;   // without the end record
    // Also decides the kind of row: any text here means a refusal is expected, and the
    // configuration columns are then ignored.
    std::string error;
};

std::ostream& operator<<(std::ostream& o, const ChoiceCase& c)
{
    return o << c.name;
}

// Builds a choice in one expression so that a row stays readable. The erase addresses include the
// base, so 0x01008000 with base 0x01000000 means offset 0x8000.
zx::ModuleChoice Choice(const char* cpu, const char* endian, const char* device, const char* bus, uint32_t base,
                        bool all, std::vector<uint32_t> erase, const char* maker = "")
{
    zx::ModuleChoice c;
    c.strCpu = cpu;
    c.strEndian = endian;
    c.strDevice = device;
    c.strBus = bus;
    c.strMaker = maker;
    c.dwBaseAddr = base;
    c.bEraseAll = all;
    c.eraseAddrs = std::move(erase);
    return c;
}

class ChoiceCases : public ::testing::TestWithParam<ChoiceCase> {
protected:
    // Has to come before any test body, because even the expected device index is looked up in the
    // loaded catalogue.
    static void SetUpTestSuite()
    {
        zx::LoadError error;
        ASSERT_TRUE(zx::LoadModsmithCatalogues(ZX_SAMPLE_CATALOGUE_DIR, error)) << error.Text();
    }
};

TEST_P(ChoiceCases, MakesTheDialogsConfigurationOrSaysWhyNot)
{
    const ChoiceCase& c = GetParam();
    zx::MODULE_CONFIG config;
    std::string error;
    const bool ok = zx::MakeModuleConfig(c.choice, config, error);
    if (!c.error.empty()) {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        return;
    }
    ASSERT_TRUE(ok) << error;
    // Compares by lookup instead of a fixed number, so reordering the catalogue does not break the
    // rows.
    EXPECT_EQ(zx::FindFlashIndex(c.device), config.nFlash);
    EXPECT_EQ(c.endian, config.endian);
    EXPECT_EQ(c.bus, config.strBusText);
    EXPECT_EQ(c.choice.dwBaseAddr, config.dwBaseAddr);
    // The extra entry is the end record. Stopping on a wrong count keeps the loop below from
    // indexing past the runs.
    ASSERT_EQ(c.runs.size() + 1, config.eraseRuns.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
        EXPECT_EQ(c.runs[i].start, config.eraseRuns[i].dwStart) << i;
        EXPECT_EQ(c.runs[i].size, config.eraseRuns[i].wSize) << i;
        EXPECT_EQ(c.runs[i].count, config.eraseRuns[i].wCount) << i;
    }
    EXPECT_EQ(zx::kEraseSectorEnd.dwStart, config.eraseRuns.back().dwStart);
}

// Neighbouring sectors of one size join into a run. In the paired little-endian row the offsets
// are 0x8000, 0xC000 and 0x20000; the first two lie 16 KB apart and become {0x8000, 16, 2}, while
// the 128 KB sector stays alone. With base 0x1000 the 64 KB sectors start at 0x1000, 0x11000 and
// so on, so 0x10000 hits none.
INSTANTIATE_TEST_SUITE_P(
    SampleCatalogue, ChoiceCases,
    ::testing::Values(
        ChoiceCase{"WholeChip", Choice("SH2", "", "AV29F040", "8", 0, true, {}), "AV29F040", zx::Endian::Big, "8", {{0, 64, 8}}, ""},
        // Case and blanks of the Bus Size do not matter; the device's own text is kept.
        ChoiceCase{"PairedChipsLittleEndian",
                   Choice("sh4", "LITTLE", "AV29LV160B", "32(16x2)", 0x01000000, false,
                          {0x01008000, 0x0100C000, 0x01020000}),
                   "AV29LV160B", zx::Endian::Little, "32(16 x 2)", {{0x8000, 16, 2}, {0x20000, 128, 1}}, ""},
        // Letters of a Bus Size match in either case.
        ChoiceCase{"BusSizeInCapitals", Choice("SH4", "", "AV29LV160B", "32(16X2)", 0, false, {0}), "AV29LV160B",
                   zx::Endian::Big, "32(16 x 2)", {{0, 16, 1}}, ""},
        // Sectors given out of order are erased in list order.
        ChoiceCase{"BootBlockSectorsInAnyOrder",
                   Choice("SH3", "big", "AV29F800B", "16", 0xA0000000, false, {0xA0006000, 0xA0000000, 0xA0004000}),
                   "AV29F800B", zx::Endian::Big, "16", {{0, 16, 1}, {0x4000, 8, 2}}, ""},
        ChoiceCase{"FirstBusSizeByDefault", Choice("SH4A", "", "DM29GL032T", "", 0, false, {0x003E0000}),
                   "DM29GL032T", zx::Endian::Big, "8", {{0x3E0000, 64, 1}}, ""},
        ChoiceCase{"UnknownCpu", Choice("SH5", "", "AV29F040", "", 0, true, {}), "", zx::Endian::Big, "", {},
                   "unknown CPU 'SH5' (SH2, SH2A, SH3, SH4 or SH4A)"},
        ChoiceCase{"UnknownByteOrder", Choice("SH4", "middle", "AV29F040", "", 0, true, {}), "", zx::Endian::Big, "", {},
                   "unknown byte order 'middle' (big or little)"},
        ChoiceCase{"LittleEndianWhereTheCpuHasNone", Choice("SH2A", "little", "AV29F040", "", 0, true, {}), "", zx::Endian::Big,
                   "", {}, "SH2A modules are always big-endian"},
        ChoiceCase{"UnknownDevice", Choice("SH2", "", "NOPE", "", 0, true, {}), "", zx::Endian::Big, "", {},
                   "unknown device 'NOPE' (zntx module --list shows the devices)"},
        ChoiceCase{"UnknownMaker", Choice("SH2", "", "AV29F040", "", 0, true, {}, "Nobody"), "", zx::Endian::Big, "", {},
                   "unknown device 'AV29F040' of maker 'Nobody'"},
        ChoiceCase{"BusSizeNotOffered", Choice("SH2", "", "AV29F040", "16", 0, true, {}), "", zx::Endian::Big, "", {},
                   "the device 'AV29F040' offers no Bus Size '16'; it offers: \"8\" \"16(8 x 2)\" \"32(8 x 4)\""},
        // An address is a sector start only with the base address added.
        ChoiceCase{"NoSectorStartsThere", Choice("SH2", "", "AV29F040", "8", 0x1000, false, {0x10000}), "", zx::Endian::Big, "",
                   {}, "starts at 00010000 (flash ROM base 00001000;"},
        ChoiceCase{"NothingToErase", Choice("SH2", "", "AV29F040", "8", 0, false, {}), "", zx::Endian::Big, "", {},
                   "no sector to erase: give --erase with sector addresses or all"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// Uses the fixture only for its catalogue; a TEST_F has no row, so GetParam() must not be called
// here.
TEST_F(ChoiceCases, SectorAddressesAreTheListsWithTheBase)
{
    const int32_t flash = zx::FindFlashIndex("AV29F800B");
    const std::vector<uint32_t> addrs = zx::CSectorLayout::OfDevice(flash, "16").StartAddresses(0xA0000000);
    ASSERT_GE(addrs.size(), 4u);
    EXPECT_EQ((std::vector<uint32_t>{0xA0000000, 0xA0004000, 0xA0006000, 0xA0008000}),
              std::vector<uint32_t>(addrs.begin(), addrs.begin() + 4));
    // One address a sector (16, 8, 8, 32 and fifteen of 64 KB): the last is the last sector's
    // start, not the end of the chip.
    ASSERT_EQ(19u, addrs.size());
    // The first four sectors fill 64 KB and fourteen of the 64 KB ones follow before the last, so
    // it starts at 960 KB, which is 0xF0000.
    EXPECT_EQ(0xA00F0000u, addrs.back());
    // Two chips side by side double every offset.
    const std::vector<uint32_t> paired = zx::CSectorLayout::OfDevice(flash, "32(16 x 2)").StartAddresses(0);
    ASSERT_EQ(addrs.size(), paired.size());
    EXPECT_EQ(0x8000u, paired[1]);
    // Twice the single chip's 0xF0000, as paired[1] is twice 0x4000.
    EXPECT_EQ(0x1E0000u, paired.back());
}

TEST_F(ChoiceCases, EveryDeviceIsListedWithItsBusSizes)
{
    const std::vector<zx::DeviceRow> rows = zx::ListDevices();
    ASSERT_EQ(static_cast<size_t>(zx::thePDataCtl.GetFlashCount()), rows.size());
    for (const zx::DeviceRow& r : rows) {
        EXPECT_EQ(zx::GetFlashTitle(r.nIndex), r.strTitle);
        EXPECT_FALSE(r.strMaker.empty()) << r.strTitle;
    }
    // Takes a device's flash index as its position in the list, so this relies on the rows coming
    // in index order.
    const zx::DeviceRow& av = rows[static_cast<size_t>(zx::FindFlashIndex("AV29F040"))];
    EXPECT_EQ((std::vector<std::string>{"8", "16(8 x 2)", "32(8 x 4)"}), av.busEntries);
}

} // namespace
