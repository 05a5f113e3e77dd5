// What the platform layer does where Windows differs: share modes instead of advisory locks,
// the read-only attribute, devices by name, leftovers of writers found by process id, the
// registry, and the system's own error texts.
#include "common/platform/appdir.h"
#include "common/platform/atomicfile.h"
#include "common/platform/fileread.h"
#include "common/platform/filesystem.h"
#include "common/platform/oserror.h"
#include "common/platform/registry.h"
#include "tests/support/files.h"
#include "tests/support/processes.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using zxtest::ReadText;
using zxtest::TempDir;

using zxtest::OtherOpen;
using zxtest::OpenAs;

// Ways other programs open a file: what they do and what they let others do.
constexpr OpenAs kViewer {false, true, true, false};        // reads, lets others read and write
constexpr OpenAs kSharingWriter {true, true, true, false};  // writes, lets others read and write
constexpr OpenAs kReader {false, true, false, false};       // reads, lets others only read
constexpr OpenAs kAlone {true, false, false, false};        // writes, lets nobody in

size_t EntriesIn(const std::string& dir)
{
    std::vector<std::string> names;
    zx::ListDirectory(dir, names);
    return names.size();
}

// An editor or viewer that keeps the file open without letting it be deleted, or a program
// that shares nothing: the save fails, and the file and folder are as they were.
TEST(WindowsReplace, AFileAnotherProgramHoldsOpenIsKeptWhole)
{
    for (const OpenAs other : {kViewer, kAlone}) {
        TempDir dir;
        const std::string path = dir.file("module.mot");
        zxtest::WriteText(path, "old");
        const std::string how = other.write ? "held alone" : "viewed";
        {
            OtherOpen holder(path, other);
            ASSERT_TRUE(holder.open()) << how;
            EXPECT_EQ(static_cast<uint32_t>(EBUSY), zx::ReplaceFileContents(path, "new", 3)) << how;
            zx::CFileReplacement save;
            if (save.Begin(path) == 0) {
                zxtest::WriteText(save.WritePath(), "new");
                EXPECT_EQ(static_cast<uint32_t>(EBUSY), save.Commit()) << how;
            }
            EXPECT_EQ(1u, EntriesIn(dir.path())) << how;
        }
        EXPECT_EQ("old", ReadText(path)) << how;
        EXPECT_EQ(0u, zx::ReplaceFileContents(path, "new", 3)) << how;
        EXPECT_EQ("new", ReadText(path)) << how;
        EXPECT_EQ(1u, EntriesIn(dir.path())) << how;
    }
}

TEST(WindowsReplace, TheReadOnlyAttributeRefusesTheSave)
{
    TempDir dir;
    const std::string path = dir.file("protected.ini");
    zxtest::WriteText(path, "keep");
    ASSERT_TRUE(zxtest::SetWritable(path, false));
    EXPECT_EQ(static_cast<uint32_t>(EACCES), zx::ReplaceFileContents(path, "lost", 4));
    zx::CFileReplacement save;
    EXPECT_EQ(static_cast<uint32_t>(EACCES), save.Begin(path));
    EXPECT_EQ("keep", ReadText(path));
    EXPECT_EQ(1u, EntriesIn(dir.path()));
    EXPECT_TRUE(zxtest::SetWritable(path, true));
}

// The attributes of the old file carry over to the new one, as the mode bits do elsewhere.
TEST(WindowsReplace, TheReplacedFileKeepsItsAttributes)
{
    TempDir dir;
    const std::string path = dir.file("Modsmith.INI");
    zxtest::WriteText(path, "old");
    ASSERT_TRUE(zxtest::SetHidden(path));
    ASSERT_EQ(0u, zx::ReplaceFileContents(path, "new", 3));
    EXPECT_EQ("new", ReadText(path));
    EXPECT_TRUE(zxtest::IsHidden(path));
}

// The sweep asks the system whether a writer runs: a temporary of another process that runs
// stays, the same name of a process that is gone goes (common_tests has the case of this
// process's own temporary).
TEST(WindowsReplace, ATemporaryOfAnotherRunningWriterIsKeptAndOfOneGoneRemoved)
{
    TempDir dir;
    const std::string path = dir.file("image.mot");
    zxtest::WriteText(path, "old");
    std::string running;
    {
        const zxtest::RunningProcess writer;
        ASSERT_NE(0u, writer.id());
        running = path + ".zxtmp-" + std::to_string(writer.id()) + "-a1B2c3";
        zxtest::WriteText(running, "partial");
        ASSERT_EQ(0u, zx::ReplaceFileContents(path, "new", 3));
        EXPECT_TRUE(zxtest::FileExists(running));
        EXPECT_EQ(2u, EntriesIn(dir.path()));
    }
    ASSERT_EQ(0u, zx::ReplaceFileContents(path, "newer", 5));
    EXPECT_FALSE(zxtest::FileExists(running));
    EXPECT_EQ("newer", ReadText(path));
    EXPECT_EQ(1u, EntriesIn(dir.path()));
}

TEST(WindowsReplace, ADeviceIsWrittenNeverReplaced)
{
    zx::CFileReplacement save;
    ASSERT_EQ(0u, save.Begin("NUL"));
    EXPECT_EQ(zx::WriteMode::Direct, save.Mode());
    EXPECT_EQ(0u, zx::ReplaceFileContents("NUL", "gone", 4));
    std::string text;
    EXPECT_EQ(static_cast<uint32_t>(ENODATA), zx::ReadWholeFile("NUL", text));
}

// The share mode stands in for the shared lock: a file someone writes cannot be read, and a
// file being read cannot be opened for writing, while other readers are welcome.
TEST(WindowsRead, ReadersAndWritersKeepEachOtherOut)
{
    TempDir dir;
    const std::string path = dir.file("ZNTX.LST");
    zxtest::WriteText(path, "list");
    std::string text;
    {
        OtherOpen writer(path, kSharingWriter);
        ASSERT_TRUE(writer.open());
        EXPECT_EQ(static_cast<uint32_t>(EBUSY), zx::ReadWholeFile(path, text));
    }
    zx::CFileHandle file;
    ASSERT_EQ(0u, zx::OpenForReading(path, file));
    EXPECT_FALSE(OtherOpen(path, kSharingWriter).open());
    EXPECT_TRUE(OtherOpen(path, kReader).open());
    zx::CFileHandle exclusive;
    EXPECT_EQ(static_cast<uint32_t>(EBUSY), zx::OpenForReading(path, exclusive, zx::ReadLock::Exclusive));
    file.Close();
    EXPECT_EQ(0u, zx::ReadWholeFile(path, text));
    EXPECT_EQ("list", text);
}

TEST(WindowsPaths, TheJapaneseNameIsTheSameNameForTheSystem)
{
    TempDir dir;
    const std::string path = dir.file("設定.ini");
    ASSERT_EQ(0u, zx::ReplaceFileContents(path, "x", 1));
    // The name as the system's wide functions are given it, built without our conversion.
    const std::wstring wide = zxtest::Fs(dir.path()).wstring() + L"\\\u8A2D\u5B9A.ini";
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(wide)));
}

TEST(WindowsPaths, TheFolderOfAPathEndsInEitherSeparator)
{
    EXPECT_EQ("C:\\Tools\\", zx::DirectoryOf("C:\\Tools\\zntx.exe"));
    EXPECT_EQ("C:/Tools/", zx::DirectoryOf("C:/Tools/zntx.exe"));
}

// A system error with no errno counterpart keeps the system's own text.
TEST(WindowsErrors, SystemErrorsKeepTheirOwnText)
{
    // The system's own numbers: ERROR_INVALID_NAME, ERROR_SHARING_VIOLATION, ERROR_FILE_NOT_FOUND.
    constexpr unsigned long kInvalidName = 123, kSharingViolation = 32, kFileNotFound = 2;
    zxtest::SetLastSystemError(kInvalidName);
    const uint32_t code = zx::LastError();
    EXPECT_NE(0u, code);
    const std::string text = zx::ErrorText(code);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(std::string::npos, text.find("Unknown")) << text;
    zxtest::SetLastSystemError(kSharingViolation);
    EXPECT_EQ(static_cast<uint32_t>(EBUSY), zx::LastError());
    zxtest::SetLastSystemError(kFileNotFound);
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), zx::LastError());
}

TEST(WindowsRegistry, BothViewsOfTheMachineKeyAreRead)
{
    for (zx::RegistryView view : {zx::RegistryView::Wow32, zx::RegistryView::Native}) {
        std::vector<std::string> names;
        ASSERT_TRUE(zx::RegistrySubkeys(view, "Software", names));
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "Microsoft"));
        std::string acp;
        ASSERT_TRUE(zx::RegistryString(view, "System\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP", acp));
        EXPECT_FALSE(acp.empty());
    }
    std::vector<std::string> names;
    EXPECT_FALSE(zx::RegistrySubkeys(zx::RegistryView::Native, "Software\\No Such Key Here", names));
    std::string value;
    EXPECT_FALSE(zx::RegistryString(zx::RegistryView::Native, "Software", "No Such Value", value));
}

} // namespace
