// Modules from the sample catalogue shipped beside Modsmith: one for every routine slot,
// which covers both byte orders, each read back with objcopy and checked byte for byte.
#include "modsmith/core/builder.h"

#include "modsmith/core/buslayout.h"
#include "modsmith/core/e10aprogctl.h"
#include "tests/modsmith_builder/fixture_catalogue.h"
#include "modsmith/core/pdatactl.h"
#include "tests/support/files.h"
#include "tests/support/processes.h"

#include <gtest/gtest.h>

#include <set>

using namespace zx;
using namespace zxtest;
using namespace mstest;

namespace {

// The module's command addresses and data masks, written out here as the reference.
struct Reference {
    uint32_t command1, command2, mask;
};

Reference ReferenceFor(int32_t type, int32_t layout)
{
    static const uint32_t masks[5] = {0xFF, 0xFF, 0xFFFF, 0xFF00FF, 0xFFFFFFFF};
    static const uint32_t other1[5] = {0xAAA, 0xAAA, 0x1554, 0x1554, 0x2AA8};
    static const uint32_t other2[5] = {0x555, 0x1554, 0xAAA, 0x2AA8, 0x1554};
    static const uint32_t type3a[5] = {0x555, 0, 0xAAA, 0, 0x1554};
    static const uint32_t type3b[5] = {0xAAA, 0, 0x1554, 0, 0x2AA8};
    if (type == 2)
        return {0xFFFFFFFF, 0xFFFFFFFF, masks[layout]};
    if (type == 3)
        return {type3a[layout], type3b[layout], masks[layout]};
    return {other1[layout], other2[layout], masks[layout]};
}

// A device of the wanted family and a Bus Size text with the wanted device width: one the
// dialog would offer when the device has it, else the width alone (64-bit devices).
bool FindDevice(bool type2, int32_t width, int32_t& device, std::string& bus)
{
    device = -1;
    for (int32_t n = 0; n < thePDataCtl.GetFlashTitleCount(); ++n) {
        const int32_t type = GetFlashType(n);
        if (type2 ? type != 2 : (type == 2 || type == 3))
            continue;
        if (device < 0) {
            device = n;
            bus = std::to_string(width);
        }
        for (const std::string& entry : BusSizeEntries(thePDataCtl.GetFlashAccess(n))) {
            if (ParseBusSize(entry).nDevice == width) {
                device = n;
                bus = entry;
                return true;
            }
        }
    }
    return device >= 0;
}

} // namespace

TEST(SampleCatalogue, ModuleForEveryRoutineSlot)
{
    ZX_REQUIRE_PEERS("objcopy", "objdump");
    const std::string dir = ZX_SAMPLE_CATALOGUE_DIR;
    std::string error;
    ASSERT_TRUE(LoadCatalogues(dir, error)) << error;

    // Distinct images, so that a wrong slot cannot pass for the right one.
    std::set<std::vector<uint8_t>> images;
    for (int k = 0; k < kRoutineSlots; ++k)
        images.insert(GetRoutineImage(k));
    ASSERT_EQ(images.size(), 16u);

    TempDir out;
    const int32_t widths[4] = {8, 16, 32, 64};
    for (int slot = 0; slot < kRoutineSlots; ++slot) {
        const bool type2 = slot & 8;
        const int32_t endian = (slot & 4) ? 1 : 0;
        const int32_t width = widths[slot & 3];
        int32_t device = -1;
        std::string bus;
        ASSERT_TRUE(FindDevice(type2, width, device, bus)) << "no device for slot " << slot;
        SCOPED_TRACE("slot " + std::to_string(slot) + ": " + GetFlashTitle(device) + " " + bus);

        // The first two sectors and the last one of the device's layout.
        std::vector<uint32_t> offsets;
        ParseSectorLayout(thePDataCtl.GetSectorBlock(device), ParseChipCount(bus), offsets);
        ASSERT_GE(offsets.size(), 4u);
        const uint32_t end = offsets.back();
        offsets.pop_back();
        MODULE_CONFIG config;
        config.nFlash = device;
        config.endian = endian == 1 ? Endian::Little : Endian::Big;
        config.dwBaseAddr = 0x00000000;
        config.dwModuleAddr = 0x0C000000 + 0x1000 * static_cast<uint32_t>(slot);
        config.strBusText = bus;
        CollectEraseSectors(offsets, end, {0, 1, static_cast<int>(offsets.size()) - 1}, config.eraseRuns);
        config.strOutputPath = out.file("zntx4e10a_" + std::to_string(slot) + ".mot");
        config.strProgramDir = dir;

        const BUILD_RESULT result = BuildModule(config);
        ASSERT_EQ(result.status, BuildStatus::Built) << result.strPath << " " << result.dwError;
        EXPECT_EQ(result.nSlot, slot);

        const BUS_SIZE parsed = ParseBusSize(bus);
        const int32_t layout = parsed.nDevice == 16 ? (parsed.nCount == 2 ? 3 : 1)
                                                    : (parsed.nCount == 2 ? 2 : parsed.nCount == 4 ? 4 : 0);
        const Reference ref = ReferenceFor(GetFlashType(device), layout);
        ExpectedModule m;
        m.routine = GetRoutineImage(slot);
        ASSERT_EQ(m.routine.size(), 0x310u);
        m.little = endian == 1;
        m.moduleAddr = config.dwModuleAddr;
        m.baseAddr = config.dwBaseAddr;
        m.command1 = ref.command1;
        m.command2 = ref.command2;
        m.mask = ref.mask;
        m.words = WordsFor(parsed.nBus);
        m.runs = config.eraseRuns;

        std::vector<uint8_t> bytes;
        uint32_t address = 0;
        ASSERT_TRUE(ReadBackModule(config.strOutputPath, bytes, address, error)) << error;
        EXPECT_EQ(address, config.dwModuleAddr);
        EXPECT_EQ(bytes, MakeExpected(m));
    }
}
