// What the platform layer does where Windows differs: share modes instead of advisory locks,
// the read-only attribute, devices by name, leftovers of writers found by process id, the
// registry, and the system's own error texts.
#include "common/platform/appdir.h"
#include "common/platform/atomicfile.h"
#include "common/platform/fileread.h"
#include "common/platform/filesystem.h"
#include "common/platform/oserror.h"
#include "common/platform/registry.h"
#include "tests/support/test_support.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <windows.h>

namespace {

using zxtest::ReadText;
using zxtest::TempDir;

// A handle of another program's kind: opened with the given sharing, closed at the end.
class COtherOpen {
public:
    COtherOpen(const std::string& path, DWORD access, DWORD share)
        : m_h(::CreateFileW(zxtest::Fs(path).c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~COtherOpen()
    {
        if (m_h != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_h);
    }
    bool IsOpen() const { return m_h != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_h;
};

size_t EntriesIn(const std::string& dir)
{
    std::vector<std::string> names;
    zx::ListDirectory(dir, names);
    return names.size();
}

// An editor or viewer that keeps the file open without letting it be deleted: the save fails
// and the file and folder are as they were.
TEST(WindowsReplace, AFileAnotherProgramHoldsOpenIsKeptWhole)
{
    TempDir dir;
    const std::string path = dir.file("module.mot");
    zxtest::WriteText(path, "old");
    {
        COtherOpen viewer(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(viewer.IsOpen());
        EXPECT_EQ(static_cast<uint32_t>(EBUSY), zx::ReplaceFileContents(path, "new", 3));
        EXPECT_EQ("old", ReadText(path));
        EXPECT_EQ(1u, EntriesIn(dir.path()));
    }
    EXPECT_EQ(0u, zx::ReplaceFileContents(path, "new", 3));
    EXPECT_EQ("new", ReadText(path));
    EXPECT_EQ(1u, EntriesIn(dir.path()));
}

TEST(WindowsReplace, TheReadOnlyAttributeRefusesTheSave)
{
    TempDir dir;
    const std::string path = dir.file("protected.ini");
    zxtest::WriteText(path, "keep");
    ASSERT_TRUE(::SetFileAttributesW(zxtest::Fs(path).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(static_cast<uint32_t>(EACCES), zx::ReplaceFileContents(path, "lost", 4));
    zx::CFileReplacement save;
    EXPECT_EQ(static_cast<uint32_t>(EACCES), save.Begin(path));
    EXPECT_EQ("keep", ReadText(path));
    EXPECT_EQ(1u, EntriesIn(dir.path()));
    ::SetFileAttributesW(zxtest::Fs(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The attributes of the old file carry over to the new one, as the mode bits do elsewhere.
TEST(WindowsReplace, TheReplacedFileKeepsItsAttributes)
{
    TempDir dir;
    const std::string path = dir.file("Modsmith.INI");
    zxtest::WriteText(path, "old");
    ASSERT_TRUE(::SetFileAttributesW(zxtest::Fs(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_EQ(0u, zx::ReplaceFileContents(path, "new", 3));
    EXPECT_EQ("new", ReadText(path));
    EXPECT_TRUE(::GetFileAttributesW(zxtest::Fs(path).c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST(WindowsReplace, TemporariesOfWritersThatAreGoneAreRemoved)
{
    TempDir dir;
    const std::string path = dir.file("image.mot");
    zxtest::WriteText(path, "old");
    const unsigned long gone = zxtest::EndedProcessId();
    ASSERT_NE(0u, gone);
    const std::string marker = ".zxtmp-";
    const std::string leftover = path + marker + std::to_string(gone) + "-a1B2c3";
    // This process's own temporary belongs to a save still under way.
    const std::string own = path + marker + std::to_string(::GetCurrentProcessId()) + "-x1Y2z3";
    const std::string otherFile = dir.file("other.mot") + marker + std::to_string(gone) + "-q1W2e3";
    const std::string notOurs = path + ".zxtmp-notapid";
    for (const std::string& p : {leftover, own, otherFile, notOurs})
        zxtest::WriteText(p, "partial");

    zx::CFileReplacement save;
    ASSERT_EQ(0u, save.Begin(path));
    const std::string temp = save.WritePath();
    EXPECT_EQ(0u, temp.rfind(path + marker + std::to_string(::GetCurrentProcessId()) + "-", 0)) << temp;
    EXPECT_FALSE(zxtest::FileExists(leftover));
    for (const std::string& p : {own, otherFile, notOurs})
        EXPECT_TRUE(zxtest::FileExists(p)) << p;
    zxtest::WriteText(temp, "new");
    ASSERT_EQ(0u, save.Commit());
    EXPECT_EQ("new", ReadText(path));
    EXPECT_FALSE(zxtest::FileExists(temp));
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
        COtherOpen writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(writer.IsOpen());
        EXPECT_EQ(static_cast<uint32_t>(EBUSY), zx::ReadWholeFile(path, text));
    }
    zx::CFileHandle file;
    ASSERT_EQ(0u, zx::OpenForReading(path, file));
    EXPECT_FALSE(COtherOpen(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE).IsOpen());
    EXPECT_TRUE(COtherOpen(path, GENERIC_READ, FILE_SHARE_READ).IsOpen());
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
    const std::wstring wide = zxtest::Fs(dir.path()).wstring() + L"\\\u8A2D\u5B9A.ini";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(wide.c_str()));
}

TEST(WindowsPaths, TheProgramFolderIsTheTestProgramsOwn)
{
    const std::string folder = zx::ProgramDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ('\\', folder.back());
    EXPECT_TRUE(zx::IsDirectory(folder));
    EXPECT_TRUE(zx::IsRegularFile(folder + "platform_tests.exe"));
    EXPECT_EQ("C:\\Tools\\", zx::DirectoryOf("C:\\Tools\\zntx.exe"));
    EXPECT_EQ("C:/Tools/", zx::DirectoryOf("C:/Tools/zntx.exe"));
}

// A system error with no errno counterpart keeps the system's own text.
TEST(WindowsErrors, SystemErrorsKeepTheirOwnText)
{
    ::SetLastError(ERROR_INVALID_NAME);
    const uint32_t code = zx::LastError();
    EXPECT_NE(0u, code);
    const std::string text = zx::ErrorText(code);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(std::string::npos, text.find("Unknown")) << text;
    ::SetLastError(ERROR_SHARING_VIOLATION);
    EXPECT_EQ(static_cast<uint32_t>(EBUSY), zx::LastError());
    ::SetLastError(ERROR_FILE_NOT_FOUND);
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
