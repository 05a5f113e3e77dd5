// The routine-file encoding and the packer program that writes it.

#include "tests/modsmith_core/catalogue_fixture.h"
#include "tests/support/processes.h"
#include "modsmith/core/routinecodec.h"

#include <gtest/gtest.h>

namespace {

// Worked out by hand from the format's description, to pin the format down.
TEST(RoutineCodec, KnownAnswers)
{
    const uint8_t abc[] = {'A', 'B', 'C'};
    // Nineteen bytes: a 16-byte header and the three of the body. The length 3 and the key 1 are
    // stored low byte first, from byte 4 and byte 8.
    const std::vector<uint8_t> abcKey1 = {0x5A, 0x58, 0x52, 0x31, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00,
                                          0x00, 0x00, 0x6B, 0x2F, 0x84, 0x5C, 0x3A, 0x79, 0xFF};
    EXPECT_EQ(zx::EncodeRoutine(abc, 3, 1), abcKey1);
    const uint8_t zeros[] = {0, 0};
    // Key 0 does not mean "unencoded": the two zero bytes still come out changed.
    const std::vector<uint8_t> zerosKey0 = {0x5A, 0x58, 0x52, 0x31, 0x02, 0x00, 0x00, 0x00, 0x00,
                                            0x00, 0x00, 0x00, 0xCD, 0x97, 0x76, 0x11, 0x60, 0xCB};
    EXPECT_EQ(zx::EncodeRoutine(zeros, 2, 0), zerosKey0);
}

TEST(RoutineCodec, DecodesInPlaceAndZeroesWhatIsBehind)
{
    // The sizes take in an empty body, a single byte, the length of a module image and one beyond
    // 16 bits.
    for (uint32_t size : {0u, 1u, 0x310u, 70000u}) {
        for (uint32_t key : {0u, 1u, 0xFFFFFFFFu}) {
            std::vector<uint8_t> plain(size);
            for (uint32_t i = 0; i < size; ++i)
                plain[i] = static_cast<uint8_t>(i * 13 + 5);
            std::vector<uint8_t> block = zx::EncodeRoutine(plain.data(), size, key);
            // Taken before the block grows. The decoder is told the size of the encoded file, not
            // that of the block with its spare bytes.
            uint32_t count = static_cast<uint32_t>(block.size());
            block.resize(count + zx::kRoutineSpare, 0);
            EXPECT_EQ(zx::DecodeRoutine(block.data(), count), size);
            EXPECT_TRUE(std::equal(plain.begin(), plain.end(), block.begin())) << size << " " << key;
            // Decoding moves the image to the front, so 16 bytes of old file content would remain
            // behind it if they were not cleared. For 0x310 bytes the zeros run from 784 to 816.
            EXPECT_TRUE(std::all_of(block.begin() + size, block.end(), [](uint8_t b) { return b == 0; }));
        }
    }
}

TEST(RoutineCodec, BodyDoesNotShowThePlainImage)
{
    std::vector<uint8_t> plain(0x310, 0);
    std::vector<uint8_t> file = zx::EncodeRoutine(plain.data(), 0x310, 0x1234);
    size_t zeros = static_cast<size_t>(std::count(file.begin() + 16, file.end(), 0));
    // The limit is 784 / 16 = 49 zeros. Evenly spread bytes would give about 784 / 256, or 3,
    // while a body that let the zero image through would give 784.
    EXPECT_LT(zeros, 0x310u / 16);
}

struct BadCase {
    const char* name;
    // Changes a valid file in place and may shorten it. Lambdas without captures convert to this
    // plain pointer.
    void (*spoil)(std::vector<uint8_t>&);
    zx::RoutineDecode status;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// An empty file (as zxpack -d reads one) has no block at all behind it.
TEST(RoutineCodec, EmptyInputIsTooShort)
{
    // data() of an empty vector may be null, so the size has to be checked before any byte is
    // read.
    std::vector<uint8_t> none;
    uint32_t length = 1;
    EXPECT_EQ(zx::DecodeRoutineChecked(none.data(), 0, length), zx::RoutineDecode::TooShort);
    EXPECT_EQ(length, 0u);
}

class RoutineCodecBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(RoutineCodecBad, GivesLengthZeroAndAZeroedBlock)
{
    std::vector<uint8_t> plain = mstest::PlainImage(1);
    std::vector<uint8_t> file = zx::EncodeRoutine(plain.data(), 0x310, 77);
    GetParam().spoil(file);
    // Measured after the damage, because two of the cases shorten the file, and before the spare
    // bytes are added.
    uint32_t count = static_cast<uint32_t>(file.size());
    file.resize(count + zx::kRoutineSpare, 0);
    uint32_t length = 1;
    EXPECT_EQ(zx::DecodeRoutineChecked(file.data(), count, length), GetParam().status);
    EXPECT_EQ(length, 0u);
    // The first call has already zeroed the block, so this one fails as well. DecodeRoutine
    // reports failure only as length 0, which an empty image gives too.
    EXPECT_EQ(zx::DecodeRoutine(file.data(), count), 0u);
    EXPECT_TRUE(std::all_of(file.begin(), file.end(), [](uint8_t b) { return b == 0; }));
}

// The cases follow the order of the checks: header size, start mark, length, checksum. Setting
// byte 7 turns the length 0x310 into 0xFF000310, far more than the body holds. A changed key
// leaves the header plausible but decodes to other bytes, which the checksum catches.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineCodecBad,
    ::testing::Values(
        BadCase{"ShortHeader", [](std::vector<uint8_t>& f) { f.resize(15); }, zx::RoutineDecode::TooShort},
        BadCase{"WrongMagic", [](std::vector<uint8_t>& f) { f[3] = '2'; }, zx::RoutineDecode::BadMagic},
        BadCase{"BodyCutShort", [](std::vector<uint8_t>& f) { f.pop_back(); }, zx::RoutineDecode::BadLength},
        BadCase{"HugeLength", [](std::vector<uint8_t>& f) { f[7] = 0xFF; }, zx::RoutineDecode::BadLength},
        BadCase{"FlippedBodyBit", [](std::vector<uint8_t>& f) { f[0x200] ^= 0x80; }, zx::RoutineDecode::BadChecksum},
        BadCase{"OtherKey", [](std::vector<uint8_t>& f) { f[8] ^= 1; }, zx::RoutineDecode::BadChecksum}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

// The packer is a program of its own; run it as a user would. Its exit status.
int Packer(const std::vector<std::string>& args)
{
    return zxtest::RunProgram(ZX_PACKER, args).status;
}

TEST(Packer, PacksAndUnpacks)
{
    zxtest::TempDir dir;
    std::vector<uint8_t> plain = mstest::PlainImage(5);
    zxtest::WriteBytes(dir.file("plain.bin"), plain);
    ASSERT_EQ(Packer({dir.file("plain.bin"), dir.file("a.rtn")}), 0);
    // The key is read as hexadecimal, with or without a leading zero: "0abc" is 0xABC.
    ASSERT_EQ(Packer({"-k", "0abc", dir.file("plain.bin"), dir.file("b.rtn")}), 0);
    std::vector<uint8_t> a = zxtest::ReadBytes(dir.file("a.rtn"));
    std::vector<uint8_t> b = zxtest::ReadBytes(dir.file("b.rtn"));
    // Without -k the packer uses another key, so the same image gives a different file.
    EXPECT_NE(a, b);
    EXPECT_EQ(b, zx::EncodeRoutine(plain.data(), 0x310, 0xABC));
    uint32_t count = static_cast<uint32_t>(a.size());
    // The decoder needs the spare bytes behind the file; resize fills them with zeros.
    a.resize(count + 16);
    EXPECT_EQ(zx::DecodeRoutine(a.data(), count), 0x310u);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), a.begin()));

    ASSERT_EQ(Packer({"-d", dir.file("b.rtn"), dir.file("back.bin")}), 0);
    EXPECT_EQ(zxtest::ReadBytes(dir.file("back.bin")), plain);
}

TEST(Packer, RefusesBadInput)
{
    zxtest::TempDir dir;
    zxtest::WriteBytes(dir.file("plain.bin"), mstest::PlainImage(0));
    const std::string plain = dir.file("plain.bin");
    const std::string out = dir.file("out");
    // Status 2 stands for a command line that cannot be used, status 1 for a file that cannot be
    // read or unpacked.
    EXPECT_EQ(Packer({}), 2);
    EXPECT_EQ(Packer({"-k", "xyz", plain, out}), 2);
    EXPECT_EQ(Packer({dir.file("none"), out}), 1);
    // A folder given as input is a read error, for packing and unpacking alike.
    EXPECT_EQ(Packer({dir.path(), out}), 1);
    EXPECT_EQ(Packer({"-d", dir.path(), out}), 1);
    // Unpacking a file that is no routine file fails and writes nothing.
    EXPECT_EQ(Packer({"-d", plain, out}), 1);
    // None of the refused calls above may have left an output file, since they share this path.
    EXPECT_FALSE(zxtest::FileExists(dir.file("out")));
}

} // namespace
