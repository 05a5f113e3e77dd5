// The tests' helpers that use the system directly: processes, permissions, named pipes.
#include "tests/support/test_support.h"

#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zxtest {

TempDir::TempDir()
{
    // mkdtemp replaces the X's inside this string and returns a pointer into it, so the name is
    // copied to m_path while pattern is alive. On failure m_path stays empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "zxtest-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    m_path = made ? made : "";
}

HeldFile::HeldFile(const std::string& path)
{
    m_handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Without LOCK_NB this waits until any other holder lets go. The lock belongs to this open of
    // the file, so a second open in the same process conflicts with it too.
    m_held = m_handle >= 0 && ::flock(static_cast<int>(m_handle), LOCK_EX) == 0;
}

HeldFile::~HeldFile()
{
    // Closing the descriptor drops the lock. The test is on the handle, not m_held, so a
    // descriptor whose lock failed is closed as well.
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
}

int RunCommand(const std::string& commandLine)
{
    int status = std::system(commandLine.c_str());
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool HaveTool(const std::string& name)
{
    return RunCommand("command -v " + Quote(name) + " >/dev/null 2>&1") == 0;
}

std::string Quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// 255 is kept for a failed drop of privileges, so body should return 0 to 254; a result of 256
// would be cut to 0.
int RunUnprivileged(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const uid_t nobody = 65534;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(255);
        ::_exit(body() & 0xFF);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

void NudgePipe(const std::string& fifo)
{
    // The reading end comes first: a non-blocking open for writing fails while the pipe has no
    // reader.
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
