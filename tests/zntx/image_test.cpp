// zntx image: an S-record file opened, a binary merged and a fill, saved both ways, with the
// files read back by objcopy.
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/processes.h"
#include "tests/support/srecord_text.h"
#include "tests/zntx/zntx_run.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <sstream>

using namespace zxtest;
using namespace zntxtest;

namespace {

using Bytes = std::vector<uint8_t>;

class ZntxImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZX_REQUIRE_PEERS("objcopy");
        // The S-record input is objcopy's own, at 0x1000 of a 0x10000-byte image at 0x00400000.
        m_first = zxtest::RandomBytes(0x345, 1);
        m_second = zxtest::RandomBytes(0x300, 2);
        WriteBytes(dir.file("first.bin"), m_first);
        WriteBytes(dir.file("second.bin"), m_second);
        ASSERT_EQ(RunCommand("objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x00401000 " +
                             Quote(dir.file("first.bin")) + " " + Quote(dir.file("first.mot"))),
                  0);
    }

    // The image Hexwright would hold after the same Open, Merge and Fill.
    Bytes Expected() const
    {
        Bytes image(0x10000, 0xFF);
        std::copy(m_first.begin(), m_first.end(), image.begin() + 0x1000);
        // File Start 0x10, Size 0x100 of the binary at Buffer Start 0x00403000.
        std::copy(m_second.begin() + 0x10, m_second.begin() + 0x110, image.begin() + 0x3000);
        // A little-endian WORD fill from an odd start begins at the word below it.
        for (size_t i = 0x5000; i < 0x5042; i += 2) {
            image[i] = 0xB4;
            image[i + 1] = 0xA5;
        }
        return image;
    }

    ZntxRun Build(const std::vector<std::string>& outputs)
    {
        std::vector<std::string> args = {"image",       "--base", "00400000",         "--size", "10000",
                                         "--endian",    "little", "--in",             "first.mot",
                                         "--in",        "second.bin@10:403000:100",
                                         "--fill",      "405001:41:a5b4:word"};
        args.insert(args.end(), outputs.begin(), outputs.end());
        return RunZntx(args, dir.path());
    }

    TempDir dir;
    Bytes m_first, m_second;
};

TEST_F(ZntxImage, SavedBothWaysAsHexwrightSavesThem)
{
    const ZntxRun run = Build({"--srec", "out.mot", "--bin", "out.bin"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes image = Expected();

    // Binary: from the base up to the end of the data rounded up to 64 bytes, gaps as 0xFF.
    EXPECT_EQ(ReadBytes(dir.file("out.bin")), Bytes(image.begin(), image.begin() + 0x5080));

    // S-records, read by objcopy with its gaps filled as the image has them: the data from the
    // first marked block up to the last.
    ASSERT_EQ(RunCommand("cd " + Quote(dir.path()) + " && objcopy -I srec -O binary --gap-fill 0xFF out.mot peer.bin"),
              0);
    EXPECT_EQ(ReadBytes(dir.file("peer.bin")), Bytes(image.begin() + 0x1000, image.begin() + 0x5080));

    // Only the marked blocks are written: [1000, 1380), [3000, 3100), [5000, 5080).
    std::istringstream lines(ReadText(dir.file("out.mot")));
    std::string line;
    int records = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("S3", 0) != 0)
            continue;
        const uint32_t offset = static_cast<uint32_t>(std::stoul(line.substr(4, 8), nullptr, 16)) - 0x00400000;
        const bool inBlocks = (offset >= 0x1000 && offset < 0x1380) || (offset >= 0x3000 && offset < 0x3100) ||
                              (offset >= 0x5000 && offset < 0x5080);
        EXPECT_TRUE(inBlocks) << line;
        ++records;
    }
    EXPECT_EQ(records, (0x380 + 0x100 + 0x80) / 16);
}

// Inputs as a script gives them: a binary at a base other than 0 still starts at its first
// byte, a fill alone makes an image, and an '@' may be part of a file's name.
TEST_F(ZntxImage, InputsOfEveryShape)
{
    WriteBytes(dir.file("rev@2.bin"), m_second);
    WriteText(dir.file("at@12"), zxtest::SRecordFile(0, m_second));
    const auto padded = [](Bytes bytes, size_t at = 0) {
        bytes.insert(bytes.begin(), at, 0xFF);
        bytes.resize((bytes.size() + 63) / 64 * 64, 0xFF);
        return bytes;
    };
    const Bytes secondPart(m_second.begin() + 0x10, m_second.begin() + 0x30);
    const struct {
        const char* name;
        std::vector<std::string> args;
        Bytes out;
    } cases[] = {
        {"binary at a non-zero base", {"--base", "400000", "--size", "10000", "--in", "first.bin"}, padded(m_first)},
        {"binary placed by Buffer Start", {"--base", "400000", "--size", "10000", "--in", "first.bin@:400100"},
         padded(m_first, 0x100)},
        {"fill without any input", {"--base", "400000", "--size", "10000", "--fill", "400010:8:5a"},
         padded(Bytes(8, 0x5A), 0x10)},
        {"two fills without input", {"--fill", "0:4:1", "--fill", "2:4:2"}, padded({1, 1, 2, 2, 2, 2})},
        {"'@' inside the name", {"--in", "rev@2.bin"}, padded(m_second)},
        {"'@' inside the name, with fields", {"--in", "rev@2.bin@10::20"}, padded(secondPart)},
        {"an S-record name ending in '@' and hex", {"--in", "at@12@"}, padded(m_second)},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"image"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--bin", "o.bin"});
        std::filesystem::remove(Fs(dir.file("o.bin")));
        const ZntxRun run = RunZntx(args, dir.path());
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(ReadBytes(dir.file("o.bin")), c.out) << c.name;
    }
}

TEST_F(ZntxImage, SaveFieldsChooseTheStretch)
{
    const ZntxRun run = Build({"--srec", "part.mot@403008:20", "--bin", "part.bin@401340:100"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes image = Expected();
    // S-records of the stretch only: two records from 0x00403008.
    const std::string text = ReadText(dir.file("part.mot"));
    EXPECT_NE(text.find("S31500403008"), std::string::npos) << text;
    EXPECT_NE(text.find("S31500403018"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    // The binary stretch runs past the first file's data into the gap, as the image holds it.
    EXPECT_EQ(ReadBytes(dir.file("part.bin")), Bytes(image.begin() + 0x1340, image.begin() + 0x1440));
}

const ZntxFailure kFailures[] = {
    {"MissingInput", {"--in", "missing.mot", "--bin", "o.bin"}, 3, "missing.mot: " + NoSuchFile()},
    {"ChecksumWithLine", {"--in", "bad.mot", "--bin", "o.bin"}, 3, "bad.mot:3: wrong checksum"},
    {"BinaryFileStartPastEnd", {"--in", "first.bin@400", "--bin", "o.bin"}, 3, "at or past the end of the file"},
    {"BufferStartOutside", {"--in", "first.mot@:20001", "--bin", "o.bin"}, 2, "Buffer Start 00020001 is outside"},
    {"NothingInRange", {"--in", "first.mot@0:0:80", "--bin", "o.bin"}, 3, "no data falls inside the image"},
    {"FillOutside", {"--in", "first.bin", "--fill", "20000:10:ff", "--bin", "o.bin"}, 2, "is outside the image"},
    {"FillBeforeOpen", {"--fill", "0:10:ff", "--in", "first.bin", "--bin", "o.bin"}, 2, "would erase it"},
    {"NoOutput", {"--in", "first.bin"}, 2, "no output"},
    {"SizeTooLarge", {"--size", "8000001", "--in", "first.bin", "--bin", "o.bin"}, 2, "image size must be"},
    {"EmptyImage", {"--bin", "o.bin"}, 2, "holds no data"},
    {"UnwritableOutput", {"--in", "first.bin", "--bin", "nodir/o.bin"}, 4, "nodir/o.bin"},
};

class ZntxImageFailure : public ::testing::TestWithParam<ZntxFailure> {};

TEST_P(ZntxImageFailure, ClearMessageAndNoOutput)
{
    const ZntxFailure& c = GetParam();
    TempDir dir;
    WriteBytes(dir.file("first.bin"), zxtest::RandomBytes(0x400, 3));
    WriteText(dir.file("first.mot"), Record(0, 0, {}) + "\n" + Record(1, 0x1000, Counting(16)) + "\n" +
                                         Record(9, 0, {}) + "\n");
    WriteText(dir.file("bad.mot"), Record(0, 0, {}) + "\r\n" + Record(1, 0x0, Counting(16)) + "\r\n" +
                                       Record(1, 0x10, Counting(16), 1) + "\r\n" + Record(9, 0, {}) + "\r\n");
    std::vector<std::string> args = {"image"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ZntxRun run = RunZntx(args, dir.path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(dir.file("o.bin")));
}

INSTANTIATE_TEST_SUITE_P(Inputs, ZntxImageFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Names outside ASCII and with blanks reach zntx whole: on Windows they come through the wide
// command line, cut by the runtime's rules, not through the ANSI code page.
TEST(ZntxArguments, NamesOutsideAsciiWithBlanks)
{
    TempDir dir;
    const Bytes bytes = zxtest::RandomBytes(0x40, 3);
    WriteBytes(dir.file("データ ü.bin"), bytes);
    const ZntxRun run =
        RunZntx({"image", "--size", "400", "--in", "データ ü.bin", "--bin", "出力 é.bin"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The data range is saved: 0x40 bytes, a whole number of 64-byte blocks.
    EXPECT_EQ(ReadBytes(dir.file("出力 é.bin")), bytes);

    // A name from the root ("/...") is a file, not an option (CLI11 reads /name as an option on
    // Windows unless told otherwise): a missing one is reported as missing, status 3, not 2.
    const ZntxRun fromRoot = RunZntx({"info", "/zx-no-such-folder/a.mot"}, dir.path());
    EXPECT_EQ(fromRoot.status, 3) << fromRoot.err;
    EXPECT_NE(fromRoot.err.find("zntx: /zx-no-such-folder/a.mot: "), std::string::npos) << fromRoot.err;
}

} // namespace
