#pragma once
// Programs and processes for tests: running a program or a peer tool such as objcopy, the ids
// of processes that run or have ended, and the privileges and limits a process runs under.

#include "tests/support/posix_only.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace zxtest {

// Runs a shell command line; returns its exit status (-1 when it could not run).
int RunCommand(const std::string& commandLine);
bool HaveTool(const std::string& name);
std::string Quote(const std::string& s);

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

// This process's id, as the names of temporaries carry it.
unsigned long ThisProcessId();
// The id of a process that ran and has ended: a writer that is gone.
unsigned long EndedProcessId();
// The id of a process that runs as long as the test does: a writer still at work (init here,
// this process on Windows).
unsigned long LivingProcessId();

// The peers of names not on PATH, joined by "/"; empty when every one is there.
std::string MissingTools(std::initializer_list<const char*> names);
// Whether the tests run under CI (CI=true), where the test command has installed every peer.
bool UnderCi();

// The helpers below exist on both systems so that the cases compile everywhere; on Windows
// they fail, and the cases that call them are marked ZX_POSIX_ONLY.

// Runs body in a child process that the file permissions bind: as root the child drops to
// the unprivileged "nobody" ids first (root would write into any folder). Returns body's
// result, or -1 when the child could not run it. Paths the child uses must be reachable by
// others: see OpenToOthers (tests/support/files.h).
int RunUnprivileged(const std::function<int()>& body);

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

#ifdef _WIN32
// Windows's own state of a process, for the cases of its own.
namespace zxtest {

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

// Sets the calling thread's last system error, as a failed call would.
void SetLastSystemError(unsigned long code);

} // namespace zxtest
#endif
