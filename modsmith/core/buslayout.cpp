/*
 * Translates a Bus Size text into the values a module carries for its bus. ParseBusSize splits the
 * text into bus width, device width and count, and GetBusLayout reduces the last two to an index
 * from 0 to 4. That index selects the command addresses and the data mask from the tables, while
 * the instruction words are selected by a bus width. The functions keep no state between calls.
 */
#include "modsmith/core/buslayout.h"

#include "common/numparse.h"

#include <string_view>

namespace zx {

namespace {

// The values for one device double for two devices side by side and quadruple for four.
constexpr uint32_t kType3First[5] = {0x555, 0, 0xAAA, 0, 0x1554};
// The zeros at indexes 1 and 3 are never handed out: GetCommandAddresses refuses those layouts for
// Type 3 before it reads the tables.
constexpr uint32_t kType3Second[5] = {0xAAA, 0, 0x1554, 0, 0x2AA8};
constexpr uint32_t kOtherFirst[5] = {0xAAA, 0xAAA, 0x1554, 0x1554, 0x2AA8};
constexpr uint32_t kOtherSecond[5] = {0x555, 0x1554, 0xAAA, 0x2AA8, 0x1554};
// One 0xFF per device, spaced by the device width: two 8-bit devices give 0xFFFF, two 16-bit
// devices 0xFF00FF.
constexpr uint32_t kDataMask[5] = {0xFF, 0xFF, 0xFFFF, 0xFF00FF, 0xFFFFFFFF};

// At 0x70 store R0 to @R1, at 0x76 load @R1 into R0, at 0x7C cut R0 to the bus width; each
// returns with the delay slot finishing the work (zero extension for 8 and 16 bits).
constexpr std::array<uint16_t, 8> kBus16 = {0x600D, 0x000B, 0x2101, 0x6011, 0x000B, 0x600D, 0x000B, 0x600D};
constexpr std::array<uint16_t, 8> kBus32 = {0x0009, 0x000B, 0x2102, 0x6012, 0x000B, 0x0009, 0x000B, 0x0009};
constexpr std::array<uint16_t, 8> kBus8 = {0x600C, 0x000B, 0x2100, 0x6010, 0x000B, 0x600C, 0x000B, 0x600C};

} // namespace

BUS_SIZE ParseBusSize(const std::string& busText)
{
    BUS_SIZE bus {0, 0, 1};
    const std::string_view text(busText);
    const size_t open = busText.find('(');
    if (open == std::string::npos) {
        bus.nBus = bus.nDevice = ParseSignedDecimal(text);
        return bus;
    }
    bus.nBus = ParseSignedDecimal(text.substr(0, open));
    // For "32(16 x 2)" the bracket is at 2 and " x " at 5, so the device width is the 2 characters
    // from 3, "16", and the count runs from 8 up to the ')' at 9, "2". Without " x " or the
    // closing bracket the count stays 1.
    const size_t times = busText.find(" x ", open + 1);
    bus.nDevice = ParseSignedDecimal(text.substr(open + 1, times == std::string::npos ? std::string::npos : times - open - 1));
    if (times != std::string::npos) {
        const size_t close = busText.find(')', times + 3);
        if (close != std::string::npos) {
            int32_t n = ParseSignedDecimal(text.substr(times + 3, close - times - 3));
            bus.nCount = n > 0 ? n : 1;
        }
    }
    return bus;
}

int32_t GetBusLayout(const BUS_SIZE& bus)
{
    // Tested before the count, so a pair of 16-bit devices gives 3 and not 2.
    if (bus.nDevice == 16)
        return bus.nCount == 2 ? 3 : 1;
    if (bus.nCount == 2)
        return 2;
    return bus.nCount == 4 ? 4 : 0;
}

int32_t GetBusLayout(const std::string& busText)
{
    return GetBusLayout(ParseBusSize(busText));
}

std::optional<COMMAND_ADDRESSES> GetCommandAddresses(int32_t nFlashType, int32_t nLayout)
{
    if (nLayout < 0 || nLayout > 4)
        return std::nullopt;
    // Type 2 gets the same pair for each layout, but an index outside 0 to 4 has already been
    // refused.
    if (nFlashType == 2)
        return COMMAND_ADDRESSES {0xFFFFFFFFu, 0xFFFFFFFFu};
    if (nFlashType == 3) {
        if (nLayout == 1 || nLayout == 3)
            return std::nullopt;
        return COMMAND_ADDRESSES {kType3First[nLayout], kType3Second[nLayout]};
    }
    return COMMAND_ADDRESSES {kOtherFirst[nLayout], kOtherSecond[nLayout]};
}

uint32_t GetDataMask(int32_t nLayout)
{
    // An index outside the table gets the mask for one device.
    return nLayout >= 0 && nLayout <= 4 ? kDataMask[nLayout] : kDataMask[0];
}

const std::array<uint16_t, 8>& GetBusInstructions(int32_t nBusWidth)
{
    if (nBusWidth == 16)
        return kBus16;
    if (nBusWidth == 32)
        return kBus32;
    // Other widths, including the 0 read from a text without digits, get the 8-bit set.
    return kBus8;
}

} // namespace zx
