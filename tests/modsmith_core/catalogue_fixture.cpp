/*
 * Builds small list files and routine files in a test's temp folder. The record functions return
 * bare lines, so a caller adds the "---" itself, appends another key first, or leaves the last
 * record open. WriteCatalogue joins such records into list files and then has WriteRoutines pack
 * the images. ProgList and WriteRoutines both take their names from RoutineName, which keeps the
 * listed names and the files under FLASH in step.
 */
#include "tests/modsmith_core/catalogue_fixture.h"

#include "modsmith/core/e10aprogctl.h"
#include "modsmith/core/routinecodec.h"

#include <filesystem>

namespace mstest {

std::string AppDir(const zxtest::TempDir& dir)
{
    return dir.path() + "/";
}

std::string DataRecord(const std::string& title)
{
    return "Title=" + title + "\nblock=1\nSize=100\nSizeB=80\nPattern=1\nMag=1\n";
}

std::string ParamRecord(const std::string& title)
{
    return "Title=" + title +
           "\nType=1\nAddrType=0\nAddress=0\nEnd=FFFF\nSize=10000\nCmdRet=0\nBusSwap=0\nProgType=1\n"
           "Access=8\nKeyCode=0\nOnChip=0\n";
}

std::string FlashRecord(const std::string& title, const std::string& type, const std::string& serial)
{
    // The geometry agrees with itself: 64*8 is eight sectors of 64 KB, 512 KB in all, which is
    // 80000 in hexadecimal.
    return "Title=" + title + "\nType=" + type +
           "\nMakerCode=01\nDeviceCode=A4\nSize=512\nAccess=8,16\nAddrSpace=80000\nSectorBlock=64*8\n"
           "Lock=0\nClear=0\nSerial=" +
           serial + "\n";
}

std::string MakerRecord(const std::string& name, const std::string& serial)
{
    return "Name=" + name + "\nMakerCode=" + serial + "\nSerial=" + serial + "\n";
}

std::vector<uint8_t> PlainImage(int slot)
{
    std::vector<uint8_t> image(0x310);
    // Slot 1 starts 31, 38, 45 and slot 2 starts 62, 69, 76, so images swapped between slots
    // differ from the first byte on.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 7 + static_cast<size_t>(slot) * 31);
    return image;
}

std::string RoutineName(int slot)
{
    return "r" + std::to_string(slot) + ".rtn";
}

std::string ProgList()
{
    std::string text;
    for (int k = 0; k < zx::kRoutineSlots; ++k)
        text += std::string(zx::kRoutineKeys[k]) + RoutineName(k) + "\n";
    return text;
}

void WriteRoutines(const zxtest::TempDir& dir)
{
    std::filesystem::create_directories(dir.file("FLASH"));
    for (int k = 0; k < zx::kRoutineSlots; ++k) {
        std::vector<uint8_t> plain = PlainImage(k);
        zxtest::WriteBytes(dir.file("FLASH/" + RoutineName(k)),
                           zx::EncodeRoutine(plain.data(), static_cast<uint32_t>(plain.size()), 0x100u + k));
    }
}

::testing::AssertionResult FailedAt(const zx::LoadError& error, const std::string& file, uint32_t line,
                                    const std::string& reasonPart)
{
    // File and line must match exactly, the reason only in part; an empty reasonPart fits any
    // reason.
    if (error.file == file && error.line == line && error.reason.find(reasonPart) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got \"" << error.Text() << "\", wanted " << file << ":" << line
                                         << " with \"" << reasonPart << "\"";
}

void WriteCatalogue(const zxtest::TempDir& dir)
{
    zxtest::WriteText(dir.file("ZNTX.LST"), DataRecord("D0") + "---\n");
    zxtest::WriteText(dir.file("ZNTXP.LST"), ParamRecord("P0") + "---\n");
    // F2 has serial 1C, for which ZNTXM.LST below lists no maker.
    zxtest::WriteText(dir.file("ZNTXF.LST"), FlashRecord("F0") + "---\n" + FlashRecord("F1", "3") + "---\n" +
                                                 FlashRecord("F2", "1", "1C") + "---\n");
    zxtest::WriteText(dir.file("ZNTXFI.LST"), FlashRecord("I0", "2", "0") + "---\n" + FlashRecord("I1", "2", "0") + "---\n");
    zxtest::WriteText(dir.file("ZNTXM.LST"), MakerRecord("Maker31", "31") + "---\n");
    zxtest::WriteText(dir.file("ZXE10A.LST"), ProgList());
    WriteRoutines(dir);
}

} // namespace mstest
