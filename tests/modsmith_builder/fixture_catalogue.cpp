/*
 * Writes a small catalogue to disk, loads it through the real loaders, and works out independently
 * which module a build from it should give. WriteFixtureCatalogue has to run before LoadCatalogues
 * on the same folder, and the loaded data then sits in the global catalogues the builder reads.
 * MakeExpected lays the module out from plain values, while ReadBackModule recovers the bytes and
 * address of a written module with objcopy and objdump, so a test can compare the two.
 */
#include "tests/modsmith_builder/fixture_catalogue.h"

#include "modsmith/core/e10aprogctl.h"
#include "modsmith/core/pdatactl.h"
#include "modsmith/core/routinecodec.h"
#include "tests/support/files.h"
#include "tests/support/processes.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace mstest {

using namespace zxtest;

namespace {

// The order matters: it gives the indices 0 to 2 of FixtureIndex. The space and the letter in "
// 3x" are deliberate input for the type parser, and the tests expect Type 3 from it.
const FixtureDevice kChips[] = {
    {"Chip T1", "1", "8,16", "8*8|64*3"},
    {"Chip T2", "2", "16", "64*4"},
    {"Chip T3", " 3x", "8,16", "64*4"},
};
// Comes after the three flash devices as index 3. Its empty type text has to end up as Type 0.
const FixtureDevice kOnChip = {"Inner T0", "", "32", "4*16"};

std::string DeviceRecord(const FixtureDevice& d)
{
    return "Title=" + d.title + "\r\nType=" + d.type + "\r\nMakerCode=01\r\nDeviceCode=A2\r\nSize=256\r\n"
           "Access=" + d.access + "\r\nAddrSpace=40000\r\nSectorBlock=" + d.sectors + "\r\nLock=0\r\nClear=0\r\n"
           "Serial=1C\r\n---\r\n";
}

} // namespace

// The factor 29 is odd, so the first bytes of the 16 slots all differ: slot 0 starts with 7, slot
// 1 with 36. A shorter image is a prefix of the longer one.
std::vector<uint8_t> FixtureRoutine(int slot, uint32_t length)
{
    std::vector<uint8_t> image(length);
    for (uint32_t i = 0; i < length; ++i)
        image[i] = static_cast<uint8_t>(i * 13 + slot * 29 + 7);
    return image;
}

// 0x310 is the length the builder insists on: 0x300 bytes that are kept and 16 that give way to
// the erase runs.
std::array<uint32_t, 16> StandardLengths()
{
    std::array<uint32_t, 16> lengths;
    lengths.fill(0x310);
    return lengths;
}

void WriteFixtureCatalogue(const std::string& dir, const std::array<uint32_t, 16>& lengths)
{
    WriteText(dir + "ZNTXP.LST", "");
    std::string chips = "// flash devices\r\n";
    for (const FixtureDevice& d : kChips)
        chips += DeviceRecord(d);
    WriteText(dir + "ZNTXF.LST", chips);
    WriteText(dir + "ZNTXFI.LST", DeviceRecord(kOnChip));

    std::filesystem::create_directories(dir + "FLASH/sub");
    std::string list = "; routine images\n";
    for (int k = 0; k < 16; ++k) {
        // One file in a subfolder of FLASH/, as the list allows.
        std::string name = std::string(k == 13 ? "sub/" : "") + "r" + std::to_string(k) + ".zxr";
        std::vector<uint8_t> plain = FixtureRoutine(k, lengths[k]);
        WriteBytes(dir + "FLASH/" + name, zx::EncodeRoutine(plain.data(), lengths[k], 0x1234u + k));
        // The key already ends in '=', so slot 5 gives "NameL16=r5.zxr". The name is relative to
        // FLASH/.
        list += std::string(zx::kRoutineKeys[k]) + name + "\n";
    }
    WriteText(dir + "ZXE10A.LST", list);
}

bool LoadCatalogues(const std::string& dir, std::string& error)
{
    zx::thePDataCtl.Reset();
    zx::theE10AProgCtl.Reset();
    zx::LoadError e;
    // The routine list is loaded only if the device lists were, so the error text belongs to the
    // first step that failed.
    if (!zx::LoadPDataLists(dir, e) || !zx::LoadE10AProgList(dir, e)) {
        error = e.Text();
        return false;
    }
    return true;
}

std::array<uint16_t, 8> WordsFor(int busWidth)
{
    if (busWidth == 16)
        return {0x600D, 0x000B, 0x2101, 0x6011, 0x000B, 0x600D, 0x000B, 0x600D};
    if (busWidth == 32)
        return {0x0009, 0x000B, 0x2102, 0x6012, 0x000B, 0x0009, 0x000B, 0x0009};
    // Widths other than 16 and 32 end here, 64 included.
    return {0x600C, 0x000B, 0x2100, 0x6010, 0x000B, 0x600C, 0x000B, 0x600C};
}

std::vector<uint8_t> MakeExpected(const ExpectedModule& m)
{
    // Drops the 16 bytes at the end of the routine, which leaves 0x300 of a 0x310 image. The runs
    // are written from there and the vector grows as they need.
    std::vector<uint8_t> out(m.routine.begin(), m.routine.end() - 16);
    // Stores v in the module's byte order. 0x0AAA in 4 bytes becomes 00 00 0A AA in big endian and
    // AA 0A 00 00 in little endian.
    auto put = [&](size_t at, uint32_t v, int bytes) {
        if (out.size() < at + bytes)
            out.resize(at + bytes);
        for (int i = 0; i < bytes; ++i) {
            int shift = m.little ? 8 * i : 8 * (bytes - 1 - i);
            out[at + i] = static_cast<uint8_t>(v >> shift);
        }
    };
    // The address of the run table once the module is loaded; the next word holds its own address.
    // Both move with the module base.
    put(0x58, m.moduleAddr + 0x300, 4);
    put(0x5C, m.moduleAddr + 0x5C, 4);
    put(0x60, m.baseAddr, 4);
    put(0x64, m.command1, 4);
    put(0x68, m.command2, 4);
    put(0x6C, m.mask, 4);
    for (size_t i = 0; i < 8; ++i)
        put(0x70 + 2 * i, m.words[i], 2);
    size_t at = 0x300;
    for (const zx::ERASE_SECTOR& r : m.runs) {
        put(at, r.dwStart, 4);
        // Size and count go in as one 32-bit value, so little endian swaps their places too: size
        // 64 and count 3 are stored as 03 00 40 00.
        put(at + 4, uint32_t(r.wSize) << 16 | r.wCount, 4);
        at += 8;
    }
    return out;
}

bool ReadBackModule(const std::string& motPath, std::vector<uint8_t>& bytes, uint32_t& address, std::string& why)
{
    const std::string bin = motPath + ".bin";
    const std::string sections = motPath + ".sections";
    // The binary output holds no addresses, so objdump is needed as well to learn where the
    // section lies.
    if (RunCommand("objcopy -I srec -O binary " + Quote(motPath) + " " + Quote(bin)) != 0) {
        why = "objcopy failed on " + motPath;
        return false;
    }
    if (RunCommand("objdump -h " + Quote(motPath) + " > " + Quote(sections)) != 0) {
        why = "objdump failed on " + motPath;
        return false;
    }
    bytes = ReadBytes(bin);
    std::remove(bin.c_str());
    // Section lines: "  0 .sec1  00000310  0c000000  0c000000  ..."
    std::istringstream in(ReadText(sections));
    std::remove(sections.c_str());
    std::string line;
    int found = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string idx, name, size, vma;
        // Headings and flag lines fail this test, since they lack four fields or a second field
        // that starts with ".sec".
        if (fields >> idx >> name >> size >> vma && name.rfind(".sec", 0) == 0) {
            address = static_cast<uint32_t>(std::stoul(vma, nullptr, 16));
            ++found;
        }
    }
    // A jump in the record addresses shows up as a further section, while the binary output would
    // merely pad the gap.
    if (found != 1) {
        why = "expected one section in " + motPath + ", found " + std::to_string(found);
        return false;
    }
    return true;
}

} // namespace mstest
