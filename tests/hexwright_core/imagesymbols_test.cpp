// Go to Symbol's list: where each symbol's bytes lie in the image, moved by its segment's load
// offset, folded and taken from File Start to Buffer Start as the load took them; which
// symbols name no placed bytes; and the filter.
#include "hexwright/core/imagesymbols.h"

#include "tests/support/elf_file.h"

#include <gtest/gtest.h>

namespace {

using zxtest::ElfLoad;
using zxtest::ElfSectionEntry;
using zxtest::ElfSymbolEntry;

// .text loaded and run at A0001000 (P2), .data run at 8C000000 and loaded at A0001100, a .bss,
// and symbols of every kind the list leaves out.
zx::ElfFile Program()
{
    zxtest::ElfSpec spec;
    spec.segments = {ElfLoad(0xA0001000, 0xA0001000, std::vector<uint8_t>(0x40)),
                     ElfLoad(0x8C000000, 0xA0001100, std::vector<uint8_t>(0x20), 0x60)};
    spec.sections = {ElfSectionEntry(".text", 1, 6, 0xA0001000, 0, 0, 0x40),
                     ElfSectionEntry(".data", 1, 3, 0x8C000000, 1, 0, 0x20),
                     ElfSectionEntry(".bss", 8, 3, 0x8C000020, -1, 0, 0x40),
                     ElfSectionEntry(".comment", 1, 0, 0, 0, 0, 0x10)};
    spec.symbols = {ElfSymbolEntry("start", 0xA0001000, 0x10, 1),
                    ElfSymbolEntry("dead", 0xA0001020, 4, 1),
                    ElfSymbolEntry("counter", 0x8C000008, 4, 2, 0x11),
                    ElfSymbolEntry("buffer", 0x8C000020, 0x40, 3, 0x11),
                    ElfSymbolEntry("outside", 0x1234, 0, 0xFFF1, 0x10),
                    ElfSymbolEntry("missing", 0, 0, 0, 0x10),
                    ElfSymbolEntry("", 0xA0001000, 0, 1, 0x03),
                    ElfSymbolEntry("prog.c", 0, 0, 1, 0x04),
                    ElfSymbolEntry("note", 0, 0, 4, 0x11)};
    const std::vector<uint8_t> bytes = zxtest::BuildElf(spec).bytes;
    zx::ElfFile file;
    EXPECT_TRUE(zx::ReadElfBytes(bytes.data(), bytes.size(), file).Ok());
    return file;
}

std::vector<std::string> Names(const std::vector<zx::ImageSymbol>& symbols)
{
    std::vector<std::string> names;
    for (const zx::ImageSymbol& y : symbols)
        names.push_back(y.name);
    return names;
}

TEST(ImageSymbols, EachAtWhereItsBytesLie)
{
    struct Case {
        const char* name;
        uint32_t fileStart, bufferStart;
        std::vector<std::string> names;
        std::vector<uint32_t> addresses;
    };
    const Case cases[] = {
        // .data's variable where the load put it in flash, not in RAM where it runs.
        {"AsLinked", 0x00001000, 0x00001000, {"start", "dead", "counter"}, {0x1000, 0x1020, 0x1108}},
        {"FileStartNamedInP2", 0xA0001000, 0x00001000, {"start", "dead", "counter"}, {0x1000, 0x1020, 0x1108}},
        {"MovedByBufferStart", 0x00001000, 0x00400000, {"start", "dead", "counter"},
         {0x00400000, 0x00400020, 0x00400108}},
        // Below File Start the load placed nothing: those symbols are not in the image.
        {"CutByFileStart", 0x00001010, 0x00000000, {"dead", "counter"}, {0x10, 0xF8}},
    };
    const zx::ElfFile file = Program();
    for (const Case& c : cases) {
        const std::vector<zx::ImageSymbol> symbols = zx::SymbolsInImage(file, c.fileStart, c.bufferStart);
        EXPECT_EQ(Names(symbols), c.names) << c.name;
        std::vector<uint32_t> addresses;
        for (const zx::ImageSymbol& y : symbols)
            addresses.push_back(y.address);
        EXPECT_EQ(addresses, c.addresses) << c.name;
    }
    const std::vector<zx::ImageSymbol> symbols = zx::SymbolsInImage(file, 0x1000, 0x1000);
    EXPECT_EQ(symbols[2].value, 0x8C000008u);
    EXPECT_EQ(symbols[2].size, 4u);
}

TEST(ImageSymbols, FilterHoldsTheTextInEitherCase)
{
    const std::vector<zx::ImageSymbol> symbols = {{"Start"}, {"restart"}, {"counter"}, {"STARTUP_TABLE"}};
    EXPECT_EQ(zx::FilterSymbols(symbols, "start"), (std::vector<size_t>{0, 1, 3}));
    EXPECT_EQ(zx::FilterSymbols(symbols, "rtUp_"), (std::vector<size_t>{3}));
    EXPECT_EQ(zx::FilterSymbols(symbols, ""), (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_TRUE(zx::FilterSymbols(symbols, "startx").empty());
}

} // namespace
