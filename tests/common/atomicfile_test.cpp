#include "common/platform/atomicfile.h"
#include "tests/support/test_support.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using zxtest::ReadText;
using zxtest::TempDir;

size_t EntriesIn(const std::string& dir)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(ReplaceFile, NewAndExistingFilesGetTheNewContentsAndKeepTheirMode)
{
    TempDir dir;
    std::string path = dir.file("a.txt");
    ASSERT_EQ(0u, zx::ReplaceFileContents(path, "one", 3));
    EXPECT_EQ("one", ReadText(path));
    ASSERT_EQ(0, ::chmod(path.c_str(), 0640));
    ASSERT_EQ(0u, zx::ReplaceFileContents(path, "two!", 4));
    EXPECT_EQ("two!", ReadText(path));
    struct stat st {};
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_EQ(1u, EntriesIn(dir.path()));
}

TEST(ReplaceFile, ALinkStaysAndTheFileItNamesIsReplaced)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    std::string real = dir.file("real/settings.ini"), link = dir.file("settings.ini");
    zxtest::WriteText(real, "old");
    std::filesystem::create_symlink(real, link);
    ASSERT_EQ(0u, zx::ReplaceFileContents(link, "new", 3));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ("new", ReadText(real));
    EXPECT_EQ(1u, EntriesIn(dir.file("real")));
}

TEST(ReplaceFile, AFileWithoutWritePermissionIsRefusedAndKept)
{
    // Checked on the mode bits, so it holds for root as well.
    TempDir dir;
    std::string path = dir.file("protected.mot");
    zxtest::WriteText(path, "keep");
    ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
    EXPECT_EQ(static_cast<uint32_t>(EACCES), zx::ReplaceFileContents(path, "lost", 4));
    std::string temp;
    int fd = -1;
    EXPECT_EQ(static_cast<uint32_t>(EACCES), zx::CreateTempBeside(path, temp, fd));
    EXPECT_EQ("keep", ReadText(path));
    EXPECT_EQ(1u, EntriesIn(dir.path()));
}

TEST(ReplaceFile, AFolderInTheWayIsRefused)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    EXPECT_EQ(static_cast<uint32_t>(EISDIR), zx::ReplaceFileContents(dir.file("sub"), "x", 1));
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), zx::ReplaceFileContents(dir.file("none/x"), "x", 1));
    EXPECT_EQ(1u, EntriesIn(dir.path()));
}

TEST(ReplaceFile, CommitOfAPathWrittenElsewhere)
{
    TempDir dir;
    std::string path = dir.file("out.mot"), temp;
    zxtest::WriteText(path, "old");
    int fd = -1;
    ASSERT_EQ(0u, zx::CreateTempBeside(path, temp, fd));
    ::close(fd);
    zxtest::WriteText(temp, "written by another writer");
    ASSERT_EQ(0u, zx::CommitTempPath(temp, path));
    EXPECT_EQ("written by another writer", ReadText(path));
    EXPECT_EQ(1u, EntriesIn(dir.path()));
}

} // namespace
