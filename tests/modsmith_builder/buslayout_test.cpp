// Bus Size texts and what they select: widths, device count, layout index, command
// addresses and data mask.
#include "modsmith/core/buslayout.h"

#include <gtest/gtest.h>

using namespace zx;

TEST(ParseBusSize, WidthsCountAndLayout)
{
    struct Case { const char* text; int32_t b, d, n, layout; };
    const Case cases[] = {
        {"8", 8, 8, 1, 0},
        {"16", 16, 16, 1, 1},
        {"32", 32, 32, 1, 0},
        {"16(8 x 2)", 16, 8, 2, 2},
        {"32(16 x 2)", 32, 16, 2, 3},
        {"32(8 x 4)", 32, 8, 4, 4},
        {"64", 64, 64, 1, 0},
        {"32(8 x 0)", 32, 8, 1, 0},       // a count of 0 or less is one device
        {"32(8 x -4)", 32, 8, 1, 0},
        {"32(16 x 4)", 32, 16, 4, 1},     // 16-bit devices not in pairs
        {"32(8 x 3)", 32, 8, 3, 0},
        {"32(8 x 4", 32, 8, 1, 0},        // no ")" after " x ": one device
        {"32(8x4)", 32, 8, 1, 0},         // no " x ": the device width is read up to the first non-digit
        {"", 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const BUS_SIZE bus = ParseBusSize(c.text);
        EXPECT_EQ(bus.nBus, c.b) << c.text;
        EXPECT_EQ(bus.nDevice, c.d) << c.text;
        EXPECT_EQ(bus.nCount, c.n) << c.text;
        EXPECT_EQ(GetBusLayout(c.text), c.layout) << c.text;
    }
}

TEST(GetCommandAddresses, Type3HasNoSixteenBitDeviceLayouts)
{
    EXPECT_FALSE(GetCommandAddresses(3, 1));
    EXPECT_FALSE(GetCommandAddresses(3, 3));
    for (int32_t layout : {0, 2, 4})
        EXPECT_TRUE(GetCommandAddresses(3, layout)) << layout;
    for (int32_t type : {0, 1, 2, 4, -1})
        for (int32_t layout = 0; layout < 5; ++layout)
            EXPECT_TRUE(GetCommandAddresses(type, layout)) << type << "/" << layout;
}
