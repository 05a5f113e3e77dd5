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
// Makes a folder; one that is there already is fine.
void MakeFolder(const std::string& path);

// Runs a shell command line; returns its exit status (-1 when it could not run).
int RunCommand(const std::string& commandLine);
bool HaveTool(const std::string& name);
std::string Quote(const std::string& s);

// How another program holds a file open: as a reader that lets other readers in, or as a writer
// that keeps everyone out. Here an advisory lock on a descriptor of its own; on Windows a
// handle opened with the matching share mode (readers share reading, a writer shares nothing).
enum class Hold { Reading, Writing };

// Holds a file as another program would. Let go at the end of its scope.
class HeldFile {
public:
    explicit HeldFile(const std::string& path, Hold how = Hold::Writing);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held() const { return m_held; }

private:
    std::intptr_t m_handle = -1;
    bool m_held = false;
};

// What a program the tests start printed, and how it ended.
struct ProgramRun {
    int status = -1;   // the exit status; -1 when it could not run
    std::string out;
    std::string err;
};

// Runs a program with the arguments as they are (each one argument of the program), in the
// folder cwd when one is given, with no input. On Windows the CR LF line ends of what it
// printed come back as LF.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd = {});

// The system's device that reads as empty and takes every write ("/dev/null", "NUL").
const char* NullDevice();
// This process's id, as the names of temporaries carry it.
unsigned long ThisProcessId();
// The id of a process that ran and has ended: a writer that is gone.
unsigned long EndedProcessId();
// The id of a process that runs as long as the test does: a writer still at work (init here,
// this process on Windows).
unsigned long LivingProcessId();
// What tells one file from another on its volume (an inode, a file index): a file replaced
// under the same name has another.
uint64_t FileIdentity(const std::string& path);
// Gives or takes everyone's write permission (the mode bits here, the read-only attribute on
// Windows); returns whether it could.
bool SetWritable(const std::string& path, bool writable);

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

// What only one system has: named pipes as files, devices by path (/dev/full), dropping
// privileges, resource limits. A case that needs one names it and shows as skipped elsewhere.
#ifdef _WIN32
#define ZX_POSIX_ONLY(what) GTEST_SKIP() << (what) << ": a POSIX system's own"
#else
#define ZX_POSIX_ONLY(what) static_cast<void>(0)
#endif

// The helpers below exist on both systems so that the cases compile everywhere; on Windows
// they fail, and the cases that call them are marked ZX_POSIX_ONLY.
namespace zxtest {

// Makes a named pipe (readable and writable by its owner) at path.
bool MakePipeFile(const std::string& path);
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
// Whether path is a named pipe itself (not a link to one).
bool IsPipeFile(const std::string& path);

// The reading end of a named pipe, opened without waiting for a writer; closed at the end.
class PipeReader {
public:
    explicit PipeReader(const std::string& fifo);
    ~PipeReader();
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;
    bool open() const { return m_fd >= 0; }
    // What the pipe holds now, up to max bytes.
    std::string Read(size_t max);

private:
    int m_fd = -1;
};

// Runs body in a child process that the file permissions bind: as root the child drops to
// the unprivileged "nobody" ids first (root would write into any folder). Returns body's
// result, or -1 when the child could not run it. Paths the child uses must be reachable by
// others: see OpenToOthers.
int RunUnprivileged(const std::function<int()>& body);
// Lets everyone enter the folder (a TempDir is private to its maker).
void OpenToOthers(const std::string& dir);
// Sets the permission bits of path (chmod); returns whether it could.
bool SetMode(const std::string& path, unsigned mode);
// The permission bits of path, ~0u when it cannot be seen.
unsigned ModeOf(const std::string& path);

// Writes past the given size fail with EFBIG instead of ending the process, for full disks
// that root cannot get past either; the old limit comes back at the end of the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return m_set; }

private:
    bool m_set = false;
    uint64_t m_old = 0;
    void (*m_oldHandler)(int) = nullptr;
};

// The data this process may commit in all (address space it has made writable): commits past
// it fail. The old limit comes back at the end of the scope.
class CommitLimit {
public:
    explicit CommitLimit(uint64_t bytes);
    ~CommitLimit();
    CommitLimit(const CommitLimit&) = delete;
    CommitLimit& operator=(const CommitLimit&) = delete;
    bool set() const { return m_set; }

private:
    bool m_set = false;
    uint64_t m_old = 0;
};

} // namespace zxtest

#ifdef _WIN32
// Windows's own ways of holding and marking files, for the cases of its own.
namespace zxtest {

// How another Windows program opens a file: for writing or only reading, and what it lets
// others do meanwhile.
struct OpenAs {
    bool write;
    bool shareRead;
    bool shareWrite;
    bool shareDelete;
};

// A handle of another program's kind, opened as asked and closed at the end.
class OtherOpen {
public:
    OtherOpen(const std::string& path, OpenAs how);
    ~OtherOpen();
    OtherOpen(const OtherOpen&) = delete;
    OtherOpen& operator=(const OtherOpen&) = delete;
    bool open() const { return m_open; }

private:
    std::intptr_t m_handle = -1;
    bool m_open = false;
};

// A process that runs (held, doing nothing) until the end of the scope.
class RunningProcess {
public:
    RunningProcess();
    ~RunningProcess();
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;
    unsigned long id() const { return m_id; }   // 0 when it could not start

private:
    std::intptr_t m_process = 0;
    unsigned long m_id = 0;
};

bool SetHidden(const std::string& path);
bool IsHidden(const std::string& path);
// Sets the calling thread's last system error, as a failed call would.
void SetLastSystemError(unsigned long code);

// One string value under HKEY_LOCAL_MACHINE in the 32-bit view or the native one, written at
// construction; the key goes at the end. Key, name and value in UTF-8.
class TestRegistryValue {
public:
    TestRegistryValue(bool view32, const std::string& key, const std::string& name, const std::string& value);
    ~TestRegistryValue();
    TestRegistryValue(const TestRegistryValue&) = delete;
    TestRegistryValue& operator=(const TestRegistryValue&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_view32;
    std::string m_key;
    bool m_ok = false;
};

} // namespace zxtest
#endif
