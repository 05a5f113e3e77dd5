#include "common/platform/atomicfile.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/processes.h"

#include "common/srecord.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

namespace {

using zxtest::ReadText;
using zxtest::TempDir;

size_t EntriesIn(const std::string& dir)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(zxtest::Fs(dir)), {}));
}

TEST(ReplaceFile, NewAndExistingFilesGetTheNewContentsAndKeepTheirMode)
{
    ZX_POSIX_ONLY("mode bits");
    TempDir dir;
    std::string path = dir.file("a.txt");
    ASSERT_EQ(0u, zx::ReplaceFileContents(path, "one", 3));
    EXPECT_EQ("one", ReadText(path));
    ASSERT_TRUE(zxtest::SetMode(path, 0640));
    ASSERT_EQ(0u, zx::ReplaceFileContents(path, "two!", 4));
    EXPECT_EQ("two!", ReadText(path));
    EXPECT_EQ(0640u, zxtest::ModeOf(path));
    EXPECT_EQ(1u, EntriesIn(dir.path()));
}

TEST(ReplaceFile, ALinkStaysAndTheFileItNamesIsReplaced)
{
    ZX_POSIX_ONLY("symbolic links anyone may make");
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
    // Checked on the mode bits, so it holds for root as well; on Windows it is the read-only
    // attribute.
    TempDir dir;
    std::string path = dir.file("protected.mot");
    zxtest::WriteText(path, "keep");
    ASSERT_TRUE(zxtest::SetWritable(path, false));
    EXPECT_EQ(static_cast<uint32_t>(EACCES), zx::ReplaceFileContents(path, "lost", 4));
    zx::CFileReplacement save;
    EXPECT_EQ(static_cast<uint32_t>(EACCES), save.Begin(path));
    EXPECT_EQ("keep", ReadText(path));
    EXPECT_EQ(1u, EntriesIn(dir.path()));
    zxtest::SetWritable(path, true);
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
    std::string path = dir.file("out.mot");
    zxtest::WriteText(path, "old");
    zx::CFileReplacement save;
    ASSERT_EQ(0u, save.Begin(path));
    zxtest::WriteText(save.WritePath(), "written by another writer");
    ASSERT_EQ(0u, save.Commit());
    EXPECT_EQ("written by another writer", ReadText(path));
    EXPECT_EQ(1u, EntriesIn(dir.path()));
}

// A pipe or a device is where the user sends the bytes: they are written to it as to any open
// file, its error is the save's error, and the node itself is never replaced by a file.
TEST(ReplaceFile, DevicesAndPipesAreWrittenNeverReplaced)
{
    ZX_POSIX_ONLY("/dev/full and named pipes as files");
    TempDir dir;
    const std::string full = dir.file("full"), null = dir.file("null"), fifo = dir.file("fifo");
    std::filesystem::create_symlink("/dev/full", full);
    std::filesystem::create_symlink("/dev/null", null);
    ASSERT_TRUE(zxtest::MakePipeFile(fifo));

    EXPECT_EQ(static_cast<uint32_t>(ENOSPC), zx::ReplaceFileContents(full, "lost", 4));
    EXPECT_EQ(0u, zx::ReplaceFileContents(null, "gone", 4));
    // The same through the S-record writer, as the module builder and Hexwright's save use it.
    zx::CFileReplacement save;
    ASSERT_EQ(0u, save.Begin(full));
    EXPECT_EQ(full, save.WritePath());
    EXPECT_EQ(static_cast<uint32_t>(ENOSPC), MotoSWriteFile(save.WritePath(), 0, reinterpret_cast<const uint8_t*>("ab"), 2));
    save.Abandon();

    // Nobody reads the pipe: the save fails at once instead of waiting for a reader.
    auto lonely = std::async(std::launch::async, [&] { return zx::ReplaceFileContents(fifo, "abc", 3); });
    EXPECT_TRUE(zxtest::EndsWithoutWaitingOn(lonely, fifo)) << "the save waited for a reader";
    EXPECT_EQ(static_cast<uint32_t>(ENXIO), lonely.get());

    // With a reader the bytes arrive through the pipe.
    {
        zxtest::PipeReader reader(fifo);
        ASSERT_TRUE(reader.open());
        EXPECT_EQ(0u, zx::ReplaceFileContents(fifo, "abc", 3));
        EXPECT_EQ("abc", reader.Read(8));
    }

    EXPECT_EQ("/dev/full", std::filesystem::read_symlink(full).string());
    EXPECT_EQ("/dev/null", std::filesystem::read_symlink(null).string());
    EXPECT_TRUE(zxtest::IsPipeFile(fifo));
    EXPECT_EQ(3u, EntriesIn(dir.path()));
}

// The usual administrator's set-up: the program folder is write-protected, the settings file
// in it is not. No temporary can be made beside the file, so it is written where it lies.
TEST(ReplaceFile, AWritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    ZX_POSIX_ONLY("dropping privileges");
    TempDir dir;
    zxtest::OpenToOthers(dir.path());
    const std::string folder = dir.file("program");
    std::filesystem::create_directory(folder);
    const std::string ini = folder + "/settings.ini", mot = folder + "/module.mot", fresh = folder + "/new.ini";
    for (const std::string& path : {ini, mot}) {
        zxtest::WriteText(path, "the old contents, longer than the new ones");
        ASSERT_TRUE(zxtest::SetMode(path, 0666));
    }
    ASSERT_TRUE(zxtest::SetMode(folder, 0555));

    const int result = zxtest::RunUnprivileged([&] {
        if (zx::ReplaceFileContents(ini, "new", 3) != 0)
            return 1;
        zx::CFileReplacement save;
        if (save.Begin(mot) != 0 || save.WritePath() != mot)
            return 2;
        if (MotoSWriteFile(save.WritePath(), 0, reinterpret_cast<const uint8_t*>("ab"), 2) != 0 || save.Commit() != 0)
            return 3;
        if (ReadText(mot) != std::string(kMotoSHeader) + "S30700000000616235\r\n" + kMotoSTrailer)
            return 6;
        // A file that does not exist yet still needs the folder.
        if (zx::ReplaceFileContents(fresh, "x", 1) != EACCES)
            return 4;
        // A write cut short in place is reported (a size limit stands in for a full disk).
        const zxtest::FileSizeLimit small(8);
        const std::string big(64, 'b');
        if (!small.set() || zx::ReplaceFileContents(mot, big.data(), big.size()) != EFBIG)
            return 5;
        return 0;
    });
    EXPECT_EQ(0, result);
    EXPECT_EQ("new", ReadText(ini));
    EXPECT_EQ(0u, ReadText(mot).rfind("bbbbbbbb", 0));   // written in place up to the limit
    EXPECT_EQ(2u, EntriesIn(folder));
}

// An image-sized save goes to disk without the cache, in aligned pieces: the file must still end
// on the last byte given, replace a longer file, and a write cut short must leave the old file.
TEST(ReplaceFile, LargeContentsArriveExactlyAndAFailureKeepsTheOldFile)
{
    TempDir dir;
    // The cut-short save runs as another user, who must be able to make the temporary file.
    const bool shared = zxtest::SetMode(dir.path(), 0777);
    const std::string path = dir.file("image.bin");
    std::vector<uint8_t> old = zxtest::Counting((size_t{12} << 20) + 5, 7);
    ASSERT_EQ(0u, zx::ReplaceFileContents(path, old.data(), old.size()));
    // Contents on a page boundary are written from where they lie, others through a buffer.
    std::vector<uint8_t> buffer((10u << 20) + 4096);
    uint8_t* const page = buffer.data() + (4096 - reinterpret_cast<uintptr_t>(buffer.data()) % 4096) % 4096;
    for (size_t misalign : {0, 1}) {
        for (size_t size : {size_t{8} << 20, (size_t{8} << 20) + 4097, (size_t{9} << 20) - 1}) {
            const std::vector<uint8_t> bytes = zxtest::Counting(size, static_cast<uint8_t>(size + misalign));
            uint8_t* p = page + misalign;
            std::memcpy(p, bytes.data(), size);
            ASSERT_EQ(0u, zx::ReplaceFileContents(path, p, size)) << size;
            const std::string back = ReadText(path);
            ASSERT_EQ(size, back.size());
            EXPECT_EQ(0, std::memcmp(bytes.data(), back.data(), size)) << size << " " << misalign;
        }
    }
    EXPECT_EQ(1u, EntriesIn(dir.path()));

    ZX_POSIX_ONLY("a save cut short by a size limit, as another user");
    ASSERT_TRUE(shared);
    ASSERT_TRUE(zxtest::SetMode(path, 0666));
    const std::string before = ReadText(path);
    const int result = zxtest::RunUnprivileged([&] {
        const zxtest::FileSizeLimit limit(size_t {5} << 20);
        if (!limit.set())
            return -1;
        return static_cast<int>(zx::ReplaceFileContents(path, old.data(), old.size()));
    });
    EXPECT_EQ(EFBIG, result);
    EXPECT_TRUE(ReadText(path) == before);
    EXPECT_EQ(1u, EntriesIn(dir.path()));
}

// A save killed part way leaves its temporary file; the name says whose it is, and the next
// save of the same file clears what writers that are gone left behind.
TEST(ReplaceFile, TemporariesNameTheirWriterAndLeftoversOfGoneWritersAreRemoved)
{
    TempDir dir;
    const std::string path = dir.file("image.mot");
    zxtest::WriteText(path, "old");

    const unsigned long gone = zxtest::EndedProcessId();
    ASSERT_NE(0u, gone);
    const std::string marker = ".zxtmp-";
    const std::string leftover = path + marker + std::to_string(gone) + "-a1B2c3";
    const std::string living = path + marker + std::to_string(zxtest::LivingProcessId()) + "-x1Y2z3";
    const std::string otherFile = dir.file("other.mot") + marker + std::to_string(gone) + "-q1W2e3";
    const std::string notOurs = path + ".zxtmp-notapid";
    for (const std::string& p : {leftover, living, otherFile, notOurs})
        zxtest::WriteText(p, "partial");

    zx::CFileReplacement save;
    ASSERT_EQ(0u, save.Begin(path));
    const std::string temp = save.WritePath();
    EXPECT_EQ(0u, temp.rfind(path + marker + std::to_string(zxtest::ThisProcessId()) + "-", 0)) << temp;
    EXPECT_FALSE(zxtest::FileExists(leftover));
    for (const std::string& p : {living, otherFile, notOurs})
        EXPECT_TRUE(zxtest::FileExists(p)) << p;
    zxtest::WriteText(temp, "new");
    ASSERT_EQ(0u, save.Commit());
    EXPECT_EQ("new", ReadText(path));
    EXPECT_FALSE(zxtest::FileExists(temp));
}

// A writer that cannot be signalled runs as another user: that says nothing about it being
// gone, and its temporary stays. Seen from a save run as an unprivileged user, this test's own
// process is such a writer.
TEST(ReplaceFile, ALeftoverOfAWriterOfAnotherUserIsKept)
{
    ZX_POSIX_ONLY("dropping privileges");
    TempDir dir;
    ASSERT_TRUE(zxtest::SetMode(dir.path(), 0777));
    const std::string path = dir.file("image.mot");
    zxtest::WriteText(path, "old");
    ASSERT_TRUE(zxtest::SetMode(path, 0666));
    const std::string running = path + ".zxtmp-" + std::to_string(zxtest::ThisProcessId()) + "-a1B2c3";
    zxtest::WriteText(running, "partial");

    const int result = zxtest::RunUnprivileged([&] {
        zx::CFileReplacement save;
        if (save.Begin(path) != 0)
            return 1;
        zxtest::WriteText(save.WritePath(), "new");
        return save.Commit() == 0 ? 0 : 2;
    });
    ASSERT_EQ(0, result);
    EXPECT_TRUE(zxtest::FileExists(running));
    EXPECT_EQ("new", ReadText(path));
    EXPECT_EQ(2u, EntriesIn(dir.path()));
}

// The rename is the last step that can fail (here a folder took the name meanwhile): the
// failure is the save's result, and the temporary goes.
TEST(ReplaceFile, ARenameThatFailsAtCommitIsReportedAndLeavesNoTemporary)
{
    TempDir dir;
    const std::string path = dir.file("image.mot");
    zx::CFileReplacement save;
    ASSERT_EQ(0u, save.Begin(path));
    zxtest::WriteText(save.WritePath(), "new");
    std::filesystem::create_directories(path + "/inside");
    EXPECT_EQ(static_cast<uint32_t>(EISDIR), save.Commit());
    EXPECT_EQ(1u, EntriesIn(dir.path()));
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
}

} // namespace
