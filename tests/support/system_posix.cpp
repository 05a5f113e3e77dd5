// What tests/support/files.h and processes.h do to a POSIX system: processes, locks,
// permissions, named pipes, resource limits.
#include "tests/support/files.h"
#include "tests/support/processes.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zxtest {

TempDir::TempDir()
{
    // mkdtemp replaces the X's in this buffer, so it must be a writable string; an empty path
    // tells that no folder was made.
    std::string pattern = (std::filesystem::temp_directory_path() / "zxtest-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    m_path = made ? made : "";
}

HeldFile::HeldFile(const std::string& path, Hold how)
{
    m_handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The lock is advisory: it holds off those who also ask for flock, not plain reads and writes.
    // The call waits while another holder conflicts.
    m_held = m_handle >= 0 && ::flock(static_cast<int>(m_handle), how == Hold::Writing ? LOCK_EX : LOCK_SH) == 0;
}

HeldFile::~HeldFile()
{
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
}

int RunCommand(const std::string& commandLine)
{
    int status = std::system(commandLine.c_str());
    // A shell ended by a signal has no exit status and counts as not run.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool HaveTool(const std::string& name)
{
    // The shell looks the name up without running the tool.
    return RunCommand("command -v " + Quote(name) + " >/dev/null 2>&1") == 0;
}

std::string Quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        // Nothing can be escaped inside single quotes, so the quoting closes, adds an escaped
        // quote and opens again: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd)
{
    TempDir capture;
    std::string line;
    // With && the program does not run in the wrong folder when cd fails; the status is then that
    // of cd.
    if (!cwd.empty())
        line = "cd " + Quote(cwd) + " && ";
    line += Quote(program);
    for (const std::string& a : args)
        line += " " + Quote(a);
    line += " >" + Quote(capture.file("out")) + " 2>" + Quote(capture.file("err")) + " </dev/null";
    ProgramRun run;
    run.status = RunCommand(line);
    run.out = ReadText(capture.file("out"));
    run.err = ReadText(capture.file("err"));
    return run;
}

const char* NullDevice()
{
    return "/dev/null";
}

unsigned long LivingProcessId()
{
    return 1;   // init never goes
}

unsigned long ThisProcessId()
{
    return static_cast<unsigned long>(::getpid());
}

unsigned long EndedProcessId()
{
    const pid_t gone = ::fork();
    // _exit skips the exit handlers and the buffered output the child copied from the test
    // program.
    if (gone == 0)
        ::_exit(0);
    // Until it is waited for, an ended child remains as a zombie and its id still counts as taken.
    if (gone < 0 || ::waitpid(gone, nullptr, 0) != gone)
        return 0;
    return static_cast<unsigned long>(gone);
}

uint64_t FileIdentity(const std::string& path)
{
    struct stat st {};
    // Inode numbers are unique within one file system, so compare files of the same one.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
}

bool SetWritable(const std::string& path, bool writable)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Not symmetric: 0664 made read-only is 0444, and made writable again 0644, as only the owner
    // gets the bit back.
    const mode_t mode = writable ? (st.st_mode | S_IWUSR) : (st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    return ::chmod(path.c_str(), mode & 07777) == 0;
}

bool MakePipeFile(const std::string& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

bool IsPipeFile(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a link to a pipe is not taken for one.
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Without O_NONBLOCK the open would wait for a writer.
PipeReader::PipeReader(const std::string& fifo) : m_fd(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}

PipeReader::~PipeReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string PipeReader::Read(size_t max)
{
    std::string got(max, '\0');
    const ssize_t n = m_fd >= 0 ? ::read(m_fd, got.data(), max) : -1;
    // An empty pipe, a pipe without a writer and a failed open all give an empty string.
    got.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return got;
}

bool SetMode(const std::string& path, unsigned mode)
{
    return ::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    // The failure value has bits outside 07777, so it cannot equal a real mode.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : ~0u;
}

namespace {

using Resource = decltype(RLIMIT_FSIZE);

// Sets the soft limit of a resource, keeping its old value in old; whether it could.
bool SetLimit(Resource resource, uint64_t value, uint64_t& old)
{
    struct rlimit limit {};
    if (::getrlimit(resource, &limit) != 0)
        return false;
    old = limit.rlim_cur;
    // The hard limit stays as it is, so the old soft limit can be set again without privileges.
    limit.rlim_cur = static_cast<rlim_t>(value);
    return ::setrlimit(resource, &limit) == 0;
}

void RestoreLimit(Resource resource, uint64_t old)
{
    struct rlimit limit {};
    if (::getrlimit(resource, &limit) != 0)
        return;
    limit.rlim_cur = static_cast<rlim_t>(old);
    ::setrlimit(resource, &limit);
}

} // namespace

FileSizeLimit::FileSizeLimit(uint64_t bytes)
{
    m_set = SetLimit(RLIMIT_FSIZE, bytes, m_old);
    // Past the limit the system sends a signal that would end the test program.
    if (m_set)
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
}

FileSizeLimit::~FileSizeLimit()
{
    // Without a limit set, m_old may still be 0, which must not be restored as a limit.
    if (!m_set)
        return;
    RestoreLimit(RLIMIT_FSIZE, m_old);
    if (m_oldHandler != SIG_ERR)
        std::signal(SIGXFSZ, m_oldHandler);
}

CommitLimit::CommitLimit(uint64_t bytes)
{
    m_set = SetLimit(RLIMIT_DATA, bytes, m_old);
}

CommitLimit::~CommitLimit()
{
    if (m_set)
        RestoreLimit(RLIMIT_DATA, m_old);
}

int RunUnprivileged(const std::function<int()>& body)
{
    // The child works on a copy of the memory: what body changes in variables is lost, and its
    // result comes back through the exit status alone.
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const uid_t nobody = 65534;
        // The groups go first and the user id last, since after setuid the process may no longer
        // change its groups.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(255);
        ::_exit(body() & 0xFF);
    }
    int status = 0;
    // 255 stands for failed dropping, so a body can report 0 to 254; a result of 255 also comes
    // back as -1.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

void NudgePipe(const std::string& fifo)
{
    // The reading end opens first, because a non-blocking open for writing fails while the pipe
    // has no reader. Opening both ends releases a process that waits in open for the other side.
    const int r = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (w >= 0)
        ::close(w);
    if (r >= 0)
        ::close(r);
}

void OpenToOthers(const std::string& dir)
{
    ::chmod(dir.c_str(), 0755);
}

} // namespace zxtest
