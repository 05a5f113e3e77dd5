#pragma once
// Small catalogues for the builder tests, written to a temporary folder and loaded through
// the catalogue loaders, and an independent description of the module the builder must make.

#include "modsmith/core/sectors.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mstest {

struct FixtureDevice {
    std::string title;
    std::string type;
    std::string access;
    std::string sectors;
};

// Devices 0..2 of ZNTXF.LST and one on-chip device 3 of ZNTXFI.LST.
enum FixtureIndex { kType1 = 0, kType2 = 1, kType3 = 2, kOnChipType0 = 3 };

// Plain routine image of a slot: distinct bytes per slot, so a wrong choice shows.
std::vector<uint8_t> FixtureRoutine(int slot, uint32_t length);

// Writes the list files and sixteen routine files into dir (ending in '/'). lengths[k] is the
// plain length of slot k's image.
void WriteFixtureCatalogue(const std::string& dir, const std::array<uint32_t, 16>& lengths);
std::array<uint32_t, 16> StandardLengths();

// Empties the catalogues and loads the parameter, flash device and routine catalogues from
// dir; false with the loader's text in error.
bool LoadCatalogues(const std::string& dir, std::string& error);

// The module as the builder must lay it out, computed here without the builder's code.
struct ExpectedModule {
    std::vector<uint8_t> routine;
    bool little = false;
    uint32_t moduleAddr = 0;
    uint32_t baseAddr = 0;
    uint32_t command1 = 0;
    uint32_t command2 = 0;
    uint32_t mask = 0;
    std::array<uint16_t, 8> words {};
    std::vector<zx::ERASE_SECTOR> runs;   // end record included
};
std::vector<uint8_t> MakeExpected(const ExpectedModule& m);

// Instruction words of a bus width, as the module carries them.
std::array<uint16_t, 8> WordsFor(int busWidth);

// Reads an S-record file back with objcopy and objdump: the bytes and the address of its one
// section. False with a reason when the tools fail or the file does not hold one section.
bool ReadBackModule(const std::string& motPath, std::vector<uint8_t>& bytes, uint32_t& address, std::string& why);

} // namespace mstest
