// The platform layer as both systems must give it: paths in UTF-8 (Japanese names included),
// kinds and sizes of files, the read-only refusal, memory reserved then committed in place.
#include "common/platform/atomicfile.h"
#include "common/platform/fileread.h"
#include "common/platform/filesystem.h"
#include "common/platform/oserror.h"
#include "common/platform/vmem.h"
#include "tests/support/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using zxtest::TempDir;

TEST(PlatformFiles, StatusTellsFilesFoldersAndNothing)
{
    TempDir dir;
    zxtest::WriteText(dir.file("a.lst"), "12345");
    ASSERT_EQ(0u, zx::MakeDirectory(dir.file("sub")));
    EXPECT_EQ(static_cast<uint32_t>(EEXIST), zx::MakeDirectory(dir.file("sub")));

    zx::FileStatus st;
    ASSERT_EQ(0u, zx::StatPath(dir.file("a.lst"), st));
    EXPECT_EQ(zx::FileKind::Regular, st.kind);
    EXPECT_EQ(5u, st.size);
    EXPECT_FALSE(st.readOnly);
    ASSERT_EQ(0u, zx::StatPath(dir.file("sub"), st));
    EXPECT_EQ(zx::FileKind::Directory, st.kind);
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), zx::StatPath(dir.file("none"), st));
    EXPECT_TRUE(zx::IsRegularFile(dir.file("a.lst")));
    EXPECT_FALSE(zx::IsRegularFile(dir.file("sub")));
    EXPECT_TRUE(zx::IsDirectory(dir.file("sub")));
    EXPECT_FALSE(zx::PathExists(dir.file("none")));

    std::string text;
    EXPECT_EQ(static_cast<uint32_t>(EISDIR), zx::ReadWholeFile(dir.file("sub"), text));
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), zx::ReadWholeFile(dir.file("none"), text));

    std::vector<std::string> names;
    ASSERT_EQ(0u, zx::ListDirectory(dir.path(), names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"a.lst", "sub"}), names);
    EXPECT_EQ(0u, zx::RemoveFile(dir.file("a.lst")));
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), zx::RemoveFile(dir.file("a.lst")));
}

// Kits from Japanese systems live in folders with Japanese names: the UTF-8 name must reach
// the system as that name, for every call, and come back the same.
TEST(PlatformFiles, AJapaneseFolderAndFileNameWorkThroughout)
{
    TempDir dir;
    const std::string folder = dir.file("ツール");
    const std::string path = folder + "/設定.ini";
    ASSERT_EQ(0u, zx::MakeDirectory(folder));
    ASSERT_EQ(0u, zx::ReplaceFileContents(path, "[E10A]\r\n", 8));
    std::string text;
    ASSERT_EQ(0u, zx::ReadWholeFile(path, text));
    EXPECT_EQ("[E10A]\r\n", text);
    ASSERT_EQ(0u, zx::ReplaceFileContents(path, "new", 3));
    EXPECT_EQ("new", zxtest::ReadText(path));

    std::vector<std::string> names;
    ASSERT_EQ(0u, zx::ListDirectory(folder, names));
    EXPECT_EQ(std::vector<std::string>{"設定.ini"}, names);
    std::string resolved;
    ASSERT_TRUE(zx::ResolvePath(path, resolved));
    EXPECT_NE(std::string::npos, resolved.find("ツール")) << resolved;
    EXPECT_TRUE(zx::IsRegularFile(resolved)) << resolved;
}

TEST(PlatformFiles, AReadOnlyFileIsRefusedAndKept)
{
    TempDir dir;
    const std::string path = dir.file("protected.mot");
    zxtest::WriteText(path, "keep");
    // Write permission off here, the read-only attribute on Windows.
    std::filesystem::permissions(zxtest::Fs(path), std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                       std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    zx::FileStatus st;
    ASSERT_EQ(0u, zx::StatPath(path, st));
    EXPECT_TRUE(st.readOnly);
    EXPECT_EQ(static_cast<uint32_t>(EACCES), zx::ReplaceFileContents(path, "lost", 4));
    EXPECT_EQ("keep", zxtest::ReadText(path));
    std::vector<std::string> names;
    ASSERT_EQ(0u, zx::ListDirectory(dir.path(), names));
    EXPECT_EQ(1u, names.size());
}

TEST(PlatformErrors, EveryCodeTheProgramsShowHasItsOwnText)
{
    std::vector<std::string> texts;
    // EEXIST's system text on Windows is a sentence: the messages that quote it add their own
    // full stop, so the text must not bring one.
    for (uint32_t code : {ENOENT, EACCES, EBUSY, ENOSPC, EISDIR, ENODATA, EEXIST}) {
        const std::string text = zx::ErrorText(static_cast<uint32_t>(code));
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_EQ(std::string::npos, text.find('\n')) << code;
        EXPECT_NE('.', text.back()) << text;
        texts.push_back(text);
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts.end(), std::unique(texts.begin(), texts.end()));
}

TEST(PlatformMemory, ReservedMemoryGrowsInPlaceKeepingItsContents)
{
    const size_t reserve = size_t{64} << 20;
    auto* base = static_cast<uint8_t*>(zx::ReserveMemory(reserve));
    ASSERT_NE(nullptr, base);
    zx::AdviseLargePages(base, reserve);
    const size_t page = zx::MemoryPageSize();
    ASSERT_EQ(0u, zx::CommitMemory(base, 1));
    std::memset(base, 0xA5, page);
    ASSERT_EQ(0u, zx::CommitMemory(base, size_t{3} << 20));
    EXPECT_EQ(0xA5, base[0]);
    EXPECT_EQ(0xA5, base[page - 1]);
    EXPECT_EQ(0, base[page]);
    EXPECT_EQ(0, base[(size_t{3} << 20) - 1]);
    base[(size_t{3} << 20) - 1] = 1;
    zx::ReleaseMemory(base, reserve);
}

} // namespace
