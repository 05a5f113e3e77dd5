#pragma once
// Small helpers for tests: a temporary folder removed on destruction, whole-file reads
// and writes, and running a peer tool such as objcopy.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <initializer_list>
#include <string>
#include <vector>

namespace zxtest {

// A UTF-8 path as std::filesystem takes it, and back: on Windows a plain std::string path
// would be read in the ANSI code page.
std::filesystem::path Fs(const std::string& utf8);
std::string Utf8(const std::filesystem::path& path);

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }   // no trailing slash
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadText(const std::string& path);
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool FileExists(const std::string& path);

// Runs a shell command line; returns its exit status (-1 when it could not run).
int RunCommand(const std::string& commandLine);
bool HaveTool(const std::string& name);
std::string Quote(const std::string& s);

// Holds a file as another program writing it would: under an exclusive lock here, opened
// without sharing on Windows. Let go at the end of its scope.
class HeldFile {
public:
    explicit HeldFile(const std::string& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held() const { return m_held; }

private:
    std::intptr_t m_handle = -1;
    bool m_held = false;
};

// n bytes counting up from first (wrapping past 0xFF): data that shows where each byte landed.
std::vector<uint8_t> Counting(size_t n, uint8_t first = 0);
// n bytes of a fixed pseudo-random sequence: every byte value, no pattern a fault could hide in.
std::vector<uint8_t> RandomBytes(size_t n, unsigned seed);

// The peers of names not on PATH, joined by "/"; empty when every one is there.
std::string MissingTools(std::initializer_list<const char*> names);
// Whether the tests run under CI (CI=true), where the test command has installed every peer.
bool UnderCi();

} // namespace zxtest

// Ends a test whose peer tools are missing: a skip on a developer's machine, a failure under
// CI, so that a comparison with a peer can never pass there by not running. The peers are
// Linux programs: the Windows build leaves these comparisons to the Linux one.
#ifdef _WIN32
#define ZX_REQUIRE_PEERS(...) GTEST_SKIP() << "the peer tools run in the Linux build"
#else
#define ZX_REQUIRE_PEERS(...)                                                              \
    do {                                                                                   \
        const std::string zxMissing = zxtest::MissingTools({__VA_ARGS__});                 \
        if (!zxMissing.empty()) {                                                          \
            if (zxtest::UnderCi())                                                         \
                FAIL() << zxMissing << " not installed; the test command installs it";     \
            GTEST_SKIP() << zxMissing << " not installed";                                 \
        }                                                                                  \
    } while (0)
#endif

#ifndef _WIN32
namespace zxtest {

// Opens and closes both ends of a named pipe once: whatever waits in an open of it goes on.
void NudgePipe(const std::string& fifo);
// Whether call ends within 3 s without help; when it waits on the pipe instead, the pipe is
// nudged until it ends, so that the failing test still ends.
template <class T>
bool EndsWithoutWaitingOn(std::future<T>& call, const std::string& fifo)
{
    if (call.wait_for(std::chrono::seconds(3)) == std::future_status::ready)
        return true;
    while (call.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        NudgePipe(fifo);
    return false;
}

// Runs body in a child process that the file permissions bind: as root the child drops to
// the unprivileged "nobody" ids first (root would write into any folder). Returns body's
// result, or -1 when the child could not run it. Paths the child uses must be reachable by
// others: see OpenToOthers.
int RunUnprivileged(const std::function<int()>& body);
// Lets everyone enter the folder (a TempDir is private to its maker).
void OpenToOthers(const std::string& dir);

} // namespace zxtest
#endif

#ifdef _WIN32
namespace zxtest {

// The id of a process that ran and has ended: a writer that is gone.
unsigned long EndedProcessId();

} // namespace zxtest
#endif
