/*
 * Writes S-records to temporary files and compares each whole file, byte for byte, with the
 * header, the expected data lines and the trailer. Short inputs have their lines spelled out,
 * longer ones take them from a plain formatter. Data goes out either through the single call
 * MotoSWriteFile or through a CSRecordWriter taken through Create, WriteData and Close. The last
 * tests cover refusals, where the errno value comes back as the result and the writer must not
 * stay open.
 */
#include "common/srecord.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/srecord_text.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <random>

namespace {

using zxtest::ReadText;
using zxtest::TempDir;

using zxtest::Counting;

// The plain formatter, record by record, to hold the buffered writer against.
std::string ReferenceRecords(uint32_t addr, const std::vector<uint8_t>& data)
{
    return zxtest::SRecordLines(addr, data, 3);
}

struct WriteCase {
    const char* name;
    uint32_t addr;
    std::vector<uint8_t> data;
    std::string records;   // expected lines between header and trailer
};

// Lets a failing case print as its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& o, const WriteCase& c)
{
    return o << c.name;
}


class WriteFileCases : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteFileCases, WritesExactText)
{
    const WriteCase& c = GetParam();
    TempDir dir;
    std::string path = dir.file("out.mot");
    ASSERT_EQ(0u, MotoSWriteFile(path, c.addr, c.data.data(), static_cast<uint32_t>(c.data.size())));
    EXPECT_EQ(std::string(kMotoSHeader) + c.records + kMotoSTrailer, ReadText(path));
}

// A full record holds 16 data bytes, so its count is 4 address + 16 data + 1 checksum = 21, or
// 0x15; the seventeenth byte gets a record of its own with count 6. The checksum is the complement
// of the low byte of the sum: for ThreeBytes 08+10+01+02+03 = 1E, which gives E1. The names become
// test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Writer, WriteFileCases,
    ::testing::Values(
        WriteCase{"Empty", 0, {}, ""},
        WriteCase{"ThreeBytes", 0x1000, {1, 2, 3}, "S30800001000010203E1\r\n"},
        WriteCase{"SeventeenBytesSplit", 0, Counting(17),
                  "S31500000000000102030405060708090A0B0C0D0E0F72\r\n"
                  "S3060000001010D9\r\n"},
        WriteCase{"UpperCaseDigits", 0, Counting(4, 0xFC), "S30900000000FCFDFEFF00\r\n"},
        WriteCase{"WrapsPastTop", 0xFFFFFFF8, Counting(24),
                  ReferenceRecords(0xFFFFFFF8, Counting(24))}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the formatter itself, since the WrapsPastTop case trusts it. The first 16 bytes start at
// FFFFFFF8 and are not cut at the top of 32 bits; the next address is FFFFFFF8 + 10 = 00000008,
// with the 8 bytes left and count 0D.
TEST(Writer, WrapRecordsCarryTheWrappedAddresses)
{
    std::string text = ReferenceRecords(0xFFFFFFF8, Counting(24));
    EXPECT_EQ(0u, text.find("S315FFFFFFF8"));
    EXPECT_NE(std::string::npos, text.find("\r\nS30D00000008"));
}

TEST(Writer, LargeRunMatchesRecordByRecordFormatting)
{
    // Larger than the writer's chunk, so records straddle chunk boundaries.
    std::mt19937 rng(7);
    // The odd 5 bytes leave a short last record after 44800 full ones.
    std::vector<uint8_t> data(700 * 1024 + 5);
    for (auto& b : data)
        b = static_cast<uint8_t>(rng());
    TempDir dir;
    std::string path = dir.file("big.mot");
    ASSERT_EQ(0u, MotoSWriteFile(path, 0x12345678, data.data(), static_cast<uint32_t>(data.size())));
    EXPECT_EQ(std::string(kMotoSHeader) + ReferenceRecords(0x12345678, data) + kMotoSTrailer, ReadText(path));
}

TEST(Writer, SeparateCallsNeverMergeRecords)
{
    TempDir dir;
    std::string path = dir.file("two.mot");
    auto a = Counting(8, 0x10), b = Counting(8, 0x20);
    zx::CSRecordWriter writer;
    ASSERT_EQ(0u, writer.Create(path));
    EXPECT_TRUE(writer.IsOpen());
    EXPECT_EQ(0u, writer.WriteData(0x100, a.data(), 8));
    // 0x108 is right where the first run ends, so a writer that joined runs would give one record
    // of 16 bytes here instead of two of 8.
    EXPECT_EQ(0u, writer.WriteData(0x108, b.data(), 8));
    EXPECT_EQ(0u, writer.Close());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(std::string(kMotoSHeader) + ReferenceRecords(0x100, a) + ReferenceRecords(0x108, b) + kMotoSTrailer,
              ReadText(path));
}

TEST(Writer, CloseWithoutOpenFileDoesNothing)
{
    zx::CSRecordWriter writer;
    EXPECT_EQ(0u, writer.Close());
    uint8_t b = 1;
    EXPECT_EQ(static_cast<uint32_t>(EBADF), writer.WriteData(0, &b, 1));
}

TEST(Writer, CreateReplacesAnExistingFile)
{
    TempDir dir;
    std::string path = dir.file("old.mot");
    zxtest::WriteText(path, std::string(10000, 'x'));
    // A null pointer is accepted with size 0. The new text is far shorter than the 10000 old
    // characters, so any left behind would show.
    ASSERT_EQ(0u, MotoSWriteFile(path, 0, nullptr, 0));
    EXPECT_EQ(std::string(kMotoSHeader) + kMotoSTrailer, ReadText(path));
}

TEST(Writer, FileHeldByAnotherWriterIsRefusedAndKept)
{
    TempDir dir;
    std::string path = dir.file("held.mot");
    zxtest::WriteText(path, "keep me");
    {
        const zxtest::HeldFile other(path, zxtest::Hold::Writing);
        ASSERT_TRUE(other.held());
        uint8_t b = 1;
        EXPECT_EQ(static_cast<uint32_t>(EBUSY), MotoSWriteFile(path, 0, &b, 1));
        zx::CSRecordWriter writer;
        EXPECT_EQ(static_cast<uint32_t>(EBUSY), writer.Create(path));
        EXPECT_FALSE(writer.IsOpen());
    }
    // The refusal has to come before the old contents are cut off.
    EXPECT_EQ("keep me", ReadText(path));
}

TEST(Writer, FailuresReturnTheSystemError)
{
    TempDir dir;
    uint8_t b = 1;
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), MotoSWriteFile(dir.file("no/such/folder.mot"), 0, &b, 1));
    zx::CSRecordWriter writer;
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), writer.Create(dir.file("no/such/folder.mot")));
    EXPECT_FALSE(writer.IsOpen());
    // The first failed write ends the call with its error. Only the real device refuses
    // writes; a plain file left at that name by something else would take them.
    if (std::filesystem::is_character_file("/dev/full")) {
        EXPECT_EQ(static_cast<uint32_t>(ENOSPC), MotoSWriteFile("/dev/full", 0, &b, 1));
        // The error already comes from Create, before any WriteData, so a caller must check its
        // result too.
        EXPECT_EQ(static_cast<uint32_t>(ENOSPC), writer.Create("/dev/full"));
        EXPECT_FALSE(writer.IsOpen());
    }
}

} // namespace
