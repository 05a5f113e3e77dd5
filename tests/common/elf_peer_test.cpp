// The ELF reader against a toolchain nobody here wrote: small SH programs compiled and linked by
// Debian's cross tools in both byte orders, .data loaded in flash and run in RAM, a .bss after
// it; the image read from the ELF file is the one that toolchain's objcopy makes of it as
// S-records, byte for byte.
#include "common/elf.h"
#include "common/srecord.h"
#include "tests/support/elf_file.h"
#include "tests/support/files.h"
#include "tests/support/processes.h"

#include <gtest/gtest.h>

namespace {

using zxtest::ShProgram;

const ShProgram kPrograms[] = {
    {"Little", false, 0x00001000, 0x0C000000},
    {"Big", true, 0x00001000, 0x0C000000},
    // Flash linked in P2 and RAM in P1: the load addresses fold onto P0 as the records' do.
    {"BigInP2", true, 0xA0001000, 0x8C000000},
};

class ElfPeer : public ::testing::TestWithParam<ShProgram> {
protected:
    zxtest::TempDir dir;
};

struct Image {
    zx::CLoadResult result;
    std::vector<uint8_t> window = std::vector<uint8_t>(0x4000, 0xEE);
    std::vector<zx::DataSpan> placed;
    zx::LoadWindow Window(uint32_t fileStart)
    {
        return zx::LoadWindow{window.data(), static_cast<uint32_t>(window.size()), fileStart, nullptr, &placed};
    }
};

TEST_P(ElfPeer, ImageIsWhatTheToolchainsObjcopyMakesOfIt)
{
    ZX_REQUIRE_PEERS(ZX_SH_TOOLCHAIN);
    const ShProgram& p = GetParam();
    std::string log;
    const std::string elf = zxtest::BuildShProgram(dir.path(), p, log);
    ASSERT_FALSE(elf.empty()) << log;
    const std::string srec = dir.file("peer.srec");
    ASSERT_EQ(zxtest::RunCommand("sh-elf-objcopy -O srec " + zxtest::Quote(elf) + " " + zxtest::Quote(srec)), 0);

    // The case this is about: a load segment that runs elsewhere, with a memory tail.
    zx::ElfFile file;
    ASSERT_TRUE(zx::ReadElfFile(elf, file).Ok());
    EXPECT_EQ(file.bigEndian, p.bigEndian);
    EXPECT_EQ(file.machine, zx::kElfMachineSh);
    bool runsElsewhere = false;
    for (const zx::ElfSegment& s : file.segments)
        runsElsewhere = runsElsewhere || (s.Loaded() && s.vaddr != s.paddr && s.memSize > s.fileSize);
    EXPECT_TRUE(runsElsewhere);

    // From a little below the flash, so that the window's first bytes must stay as they were.
    const uint32_t fileStart = p.flash - 0x10;
    Image ours, theirs;
    ours.result = zx::LoadElfFile(elf, ours.Window(fileStart));
    ASSERT_TRUE(ours.result.Ok()) << zx::DescribeRecordIssue(zx::ImageFormat::Elf, ours.result.issue);
    CMotoSFile reader;
    theirs.result = reader.Load(srec, theirs.Window(fileStart));
    ASSERT_TRUE(theirs.result.Ok());
    EXPECT_EQ(ours.window, theirs.window);
    EXPECT_EQ(ours.placed, theirs.placed);
    EXPECT_EQ(ours.result.placed, theirs.result.placed);
    EXPECT_EQ(ours.result.placed.start, 0x10u);
    // .text, .rodata and .data: over 600 bytes, all of them in one run.
    ASSERT_EQ(ours.placed.size(), 1u);
    EXPECT_GT(ours.placed[0].size(), 600u);
}

INSTANTIATE_TEST_SUITE_P(Sh, ElfPeer, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
