// The shared readers: what they refuse, and that the pieces of a chunked read join up.
#include "common/platform/atomicfile.h"
#include "common/platform/fileread.h"
#include "tests/support/files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

namespace {

using zxtest::TempDir;

TEST(ReadWholeFile, ReadsAFileAndRefusesWhatIsNoFile)
{
    TempDir dir;
    zxtest::WriteText(dir.file("a.txt"), "line 1\r\nline 2");
    std::filesystem::create_directory(zxtest::Fs(dir.file("sub")));
    std::string text = "stale";
    EXPECT_EQ(0u, zx::ReadWholeFile(dir.file("a.txt"), text));
    EXPECT_EQ("line 1\r\nline 2", text);

    EXPECT_EQ(static_cast<uint32_t>(ENOENT), zx::ReadWholeFile(dir.file("none"), text));
    EXPECT_EQ("", text);
    EXPECT_EQ(static_cast<uint32_t>(EISDIR), zx::ReadWholeFile(dir.file("sub"), text));
    // A character device is no file either, even one that reads as empty.
    EXPECT_EQ(static_cast<uint32_t>(ENODATA), zx::ReadWholeFile(zxtest::NullDevice(), text));
}

// Without a writer a named pipe's open would wait for ever; the reader must not.
TEST(ReadWholeFile, ANamedPipeIsRefusedWithoutWaiting)
{
    ZX_POSIX_ONLY("named pipes as files");
    TempDir dir;
    const std::string fifo = dir.file("pipe.lst");
    ASSERT_TRUE(zxtest::MakePipeFile(fifo));
    std::string text;
    auto read = std::async(std::launch::async, [&] { return zx::ReadWholeFile(fifo, text); });
    EXPECT_TRUE(zxtest::EndsWithoutWaitingOn(read, fifo)) << "the read waited for a writer";
    EXPECT_EQ(static_cast<uint32_t>(ENODATA), read.get());
}

// Locks another descriptor holds on the file (share modes of another handle on Windows):
// readers share it, a writer has it alone.
TEST(ReadWholeFile, ReadersShareAFileAWriterHoldsItAlone)
{
    TempDir dir;
    const std::string path = dir.file("list.lst");
    zxtest::WriteText(path, "half");
    const struct {
        const char* name;
        zxtest::Hold held;   // how the other holds the file
        zx::ReadLock wanted;
        uint32_t result;
    } cases[] = {
        {"reader beside a reader", zxtest::Hold::Reading, zx::ReadLock::Shared, 0},
        {"reader beside a writer", zxtest::Hold::Writing, zx::ReadLock::Shared, EBUSY},
        {"rewriter beside a reader", zxtest::Hold::Reading, zx::ReadLock::Exclusive, EBUSY},
        {"rewriter beside a writer", zxtest::Hold::Writing, zx::ReadLock::Exclusive, EBUSY},
    };
    for (const auto& c : cases) {
        zx::CFileHandle file;
        {
            const zxtest::HeldFile other(path, c.held);
            ASSERT_TRUE(other.held()) << c.name;
            EXPECT_EQ(c.result, zx::OpenForReading(path, file, c.wanted)) << c.name;
            file = zx::CFileHandle();
        }
        EXPECT_EQ(0u, zx::OpenForReading(path, file, c.wanted)) << c.name << ", once the other let go";
    }
    std::string text;
    const zxtest::HeldFile other(path, zxtest::Hold::Reading);
    ASSERT_TRUE(other.held());
    EXPECT_EQ(0u, zx::ReadWholeFile(path, text));
    EXPECT_EQ("half", text);
}

// The size known at the open is only a hint (the file may have grown or shrunk since): the
// file is read to its end, appended to what the text already had.
TEST(ReadToEnd, ReadsTheFileToItsEndWhateverTheHint)
{
    TempDir dir;
    std::string pattern;
    for (int i = 0; i < 70000; ++i)
        pattern += static_cast<char>('a' + i % 23);
    const struct {
        const char* name;
        size_t size;
        uint64_t hint;
    } cases[] = {
        {"no hint, a file of many steps", pattern.size(), 0},
        {"the hint right", pattern.size(), pattern.size()},
        {"the file grew after the open", pattern.size(), 10},
        {"the file shrank after the open", 10, 5000},
        {"an empty file", 0, 0},
        {"a file of exactly the first step", 4096, 0},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("db.hdb");
        zxtest::WriteText(path, pattern.substr(0, c.size));
        zx::CFileHandle file;
        ASSERT_EQ(0u, zx::OpenForReading(path, file)) << c.name;
        std::string text = "kept:";
        EXPECT_EQ(0u, zx::ReadToEnd(file, text, c.hint)) << c.name;
        EXPECT_EQ("kept:" + pattern.substr(0, c.size), text) << c.name;
    }
}

// The chunked read: every byte once and in order, the unused rest handed again ahead of what
// follows, the buffer growing for a rest that fills it, room behind the text to read.
TEST(ReadInChunks, HandsEveryByteOnceWithTheRestAhead)
{
    TempDir dir;
    const std::string text = std::string(10, 'a') + std::string(40, 'b') + "c";
    zxtest::WriteText(dir.file("in.txt"), text);
    const struct {
        const char* name;
        size_t chunk;
        size_t keep;   // characters the consumer leaves unused at each turn
    } cases[] = {
        {"all taken", 16, 0},
        {"one kept", 16, 1},
        {"a whole chunk kept grows the buffer", 8, 12},
        {"chunk larger than the file", 4096, 3},
    };
    for (const auto& c : cases) {
        zx::CFileHandle file;
        ASSERT_EQ(0u, zx::OpenForReading(dir.file("in.txt"), file));
        std::string seen;
        uint64_t lastRead = 0;
        int lastCalls = 0;
        const uint32_t err = zx::ReadInChunks(file, c.chunk, 5, [&](const zx::TextChunk& chunk, const char*& rest) {
            EXPECT_GE(chunk.readable - chunk.end, 5) << c.name;
            EXPECT_GE(chunk.bytesRead, lastRead) << c.name;
            lastRead = chunk.bytesRead;
            // What is left over comes back at the front: the text so far is a prefix of the file.
            EXPECT_EQ(text.substr(seen.size(), static_cast<size_t>(chunk.end - chunk.begin)),
                      std::string(chunk.begin, chunk.end)) << c.name;
            const size_t n = static_cast<size_t>(chunk.end - chunk.begin);
            const size_t use = chunk.last ? n : n - std::min(n, c.keep);
            seen.append(chunk.begin, use);
            rest = chunk.begin + use;
            lastCalls += chunk.last;
            return true;
        });
        EXPECT_EQ(0u, err) << c.name;
        EXPECT_EQ(text, seen) << c.name;
        EXPECT_EQ(1, lastCalls) << c.name;
        EXPECT_EQ(text.size(), lastRead) << c.name;
    }
}

TEST(ReadInChunks, StopsWhenTheConsumerSaysSoAndReportsAFailedRead)
{
    TempDir dir;
    zxtest::WriteText(dir.file("in.txt"), std::string(100, 'x'));
    zx::CFileHandle file;
    ASSERT_EQ(0u, zx::OpenForReading(dir.file("in.txt"), file));
    int calls = 0;
    EXPECT_EQ(0u, zx::ReadInChunks(file, 10, 0, [&](const zx::TextChunk& chunk, const char*& rest) {
        rest = chunk.end;
        return ++calls < 3;
    }));
    EXPECT_EQ(3, calls);
    // A handle open for writing only cannot be read; each system names that its own way (a bad
    // descriptor here, access denied on Windows). (On Windows the reader above would keep the
    // writer out.)
    file.Close();
#ifdef _WIN32
    const uint32_t notReadable = EACCES;
#else
    const uint32_t notReadable = EBADF;
#endif
    zx::CFileHandle writeOnly;
    ASSERT_EQ(0u, zx::OpenForWriting(dir.file("in.txt"), zx::WriteOpen::Existing, writeOnly));
    calls = 0;
    EXPECT_EQ(notReadable, zx::ReadInChunks(writeOnly, 10, 0, [&](const zx::TextChunk&, const char*&) {
        return ++calls > 0;
    }));
    EXPECT_EQ(0, calls);
}

TEST(ReadFull, ReadsUpToTheEndFromAnyPositionWithoutMovingTheOffset)
{
    TempDir dir;
    zxtest::WriteText(dir.file("in.bin"), "0123456789");
    zx::CFileHandle file;
    ASSERT_EQ(0u, zx::OpenForReading(dir.file("in.bin"), file));
    char buf[16] = {};
    size_t got = 99;
    EXPECT_EQ(0u, zx::ReadFullAt(file, buf, 4, 3, got));
    EXPECT_EQ(4u, got);
    EXPECT_EQ("3456", std::string(buf, got));
    EXPECT_EQ(0u, zx::ReadFullAt(file, buf, 16, 8, got));
    EXPECT_EQ("89", std::string(buf, got));
    EXPECT_EQ(0u, zx::ReadFullAt(file, buf, 16, 20, got));
    EXPECT_EQ(0u, got);
    // The positioned reads left the offset at the start.
    EXPECT_EQ(0u, zx::ReadFull(file, buf, 16, got));
    EXPECT_EQ("0123456789", std::string(buf, got));
}

} // namespace
