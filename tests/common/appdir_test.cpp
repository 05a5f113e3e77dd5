// The program folder, on both systems: the programs find their settings and catalogue by
// appending a file name to it, so it must name the running program's own folder and end in the
// system's separator.
#include "common/platform/appdir.h"
#include "common/platform/filesystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
constexpr char kProgram[] = "platform_tests.exe";
#else
constexpr char kSeparator = '/';
constexpr char kProgram[] = "platform_tests";
#endif

TEST(ProgramFolder, IsTheRunningProgramsOwnWithItsSeparator)
{
    const std::string folder = zx::ProgramDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(kSeparator, folder.back()) << folder;
    EXPECT_TRUE(zx::IsDirectory(folder)) << folder;
    EXPECT_TRUE(zx::IsRegularFile(folder + kProgram)) << folder;
}

TEST(ProgramFolder, TheFolderOfAPathKeepsItsSeparator)
{
    EXPECT_EQ("/opt/zentrix/", zx::DirectoryOf("/opt/zentrix/modsmith"));
    EXPECT_EQ("/", zx::DirectoryOf("/modsmith"));
    EXPECT_EQ("", zx::DirectoryOf("modsmith"));
}

} // namespace
