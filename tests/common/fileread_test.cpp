// The shared whole-file reader: what it refuses and how quickly.
#include "common/platform/fileread.h"
#include "tests/support/test_support.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using zxtest::TempDir;

TEST(ReadWholeFile, ReadsAFileAndRefusesWhatIsNoFile)
{
    TempDir dir;
    zxtest::WriteText(dir.file("a.txt"), "line 1\r\nline 2");
    std::filesystem::create_directory(dir.file("sub"));
    std::string text = "stale";
    EXPECT_EQ(0u, zx::ReadWholeFile(dir.file("a.txt"), text));
    EXPECT_EQ("line 1\r\nline 2", text);

    EXPECT_EQ(static_cast<uint32_t>(ENOENT), zx::ReadWholeFile(dir.file("none"), text));
    EXPECT_EQ("", text);
    EXPECT_EQ(static_cast<uint32_t>(EISDIR), zx::ReadWholeFile(dir.file("sub"), text));
    // A character device is no file either, even one that reads as empty.
    EXPECT_EQ(static_cast<uint32_t>(ENODATA), zx::ReadWholeFile("/dev/null", text));
}

// Without a writer a named pipe's open would wait for ever; the reader must not.
TEST(ReadWholeFile, ANamedPipeIsRefusedWithoutWaiting)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe.lst");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    std::string text;
    auto read = std::async(std::launch::async, [&] { return zx::ReadWholeFile(fifo, text); });
    EXPECT_TRUE(zxtest::EndsWithoutWaitingOn(read, fifo)) << "the read waited for a writer";
    EXPECT_EQ(static_cast<uint32_t>(ENODATA), read.get());
}

// Locks another descriptor holds on the file: readers share it, a writer has it alone.
TEST(ReadWholeFile, ReadersShareAFileAWriterHoldsItAlone)
{
    TempDir dir;
    const std::string path = dir.file("list.lst");
    zxtest::WriteText(path, "half");
    const struct {
        const char* name;
        int held;   // the other descriptor's lock
        zx::ReadLock wanted;
        uint32_t result;
    } cases[] = {
        {"reader beside a reader", LOCK_SH, zx::ReadLock::Shared, 0},
        {"reader beside a writer", LOCK_EX, zx::ReadLock::Shared, EBUSY},
        {"rewriter beside a reader", LOCK_SH, zx::ReadLock::Exclusive, EBUSY},
        {"rewriter beside a writer", LOCK_EX, zx::ReadLock::Exclusive, EBUSY},
    };
    for (const auto& c : cases) {
        const int other = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(other, 0);
        ASSERT_EQ(0, ::flock(other, c.held));
        zx::CFileHandle file;
        EXPECT_EQ(c.result, zx::OpenForReading(path, file, c.wanted)) << c.name;
        file = zx::CFileHandle();
        ::close(other);
        EXPECT_EQ(0u, zx::OpenForReading(path, file, c.wanted)) << c.name << ", once the other let go";
    }
    std::string text;
    const int other = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(0, ::flock(other, LOCK_SH));
    EXPECT_EQ(0u, zx::ReadWholeFile(path, text));
    EXPECT_EQ("half", text);
    ::close(other);
}

} // namespace
