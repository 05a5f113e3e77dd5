/*
 * Backs tests with scratch folders, file contents, sample data, shell commands and child
 * processes. Byte reads and writes go through the text functions, which open files in binary mode
 * so that no line end is translated. Tool checks run in layers: MissingTools asks HaveTool about
 * each name, and HaveTool quotes it and passes a shell lookup to RunCommand. Several failures come
 * back as plain values, such as an empty string, false or -1, so callers have to look at the
 * result.
 */
#include "tests/support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

namespace zxtest {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zxtest-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    m_path = made ? made : "";
}

TempDir::~TempDir()
{
    std::error_code ec;
    if (!m_path.empty()) {
        // Tests may leave read-only folders behind; give write access back before removing.
        for (auto& e : std::filesystem::recursive_directory_iterator(m_path, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        // The iterator visits only what is inside the folder, so the folder itself needs its own
        // pass: without write access to it, its entries could not be removed.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::string s = ReadText(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    WriteText(path, std::string(bytes.begin(), bytes.end()));
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// A command the shell cannot find still counts as run and gives the shell's 127; -1 means no shell
// could be started or it did not exit normally.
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

std::vector<uint8_t> Counting(size_t n, uint8_t first)
{
    std::vector<uint8_t> v(n);
    // The cast keeps the low 8 bits: with first 0xF0, index 0x10 gives 0x100, stored as 0x00.
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(first + i);
    return v;
}

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

std::string MissingTools(std::initializer_list<const char*> names)
{
    std::string missing;
    for (const char* name : names) {
        if (!HaveTool(name))
            missing += (missing.empty() ? "" : "/") + std::string(name);
    }
    return missing;
}

bool UnderCi()
{
    // Only the exact value "true" counts; CI=1 is taken as not under CI.
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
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

int RunUnprivileged(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const uid_t nobody = 65534;
        // Groups go before the user id, because after setuid the child no longer has the right to
        // change them.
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
