#pragma once
// Files and folders for tests: a temporary folder removed on destruction, whole-file reads and
// writes, and what other programs do to a file (hold it open, take its write permission, make
// it a named pipe).

#include "tests/support/posix_only.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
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

// The system's device that reads as empty and takes every write ("/dev/null", "NUL").
const char* NullDevice();
// What tells one file from another on its volume (an inode, a file index): a file replaced
// under the same name has another.
uint64_t FileIdentity(const std::string& path);
// Gives or takes everyone's write permission (the mode bits here, the read-only attribute on
// Windows); returns whether it could.
bool SetWritable(const std::string& path, bool writable);

// The helpers below exist on both systems so that the cases compile everywhere; on Windows
// they fail, and the cases that call them are marked ZX_POSIX_ONLY.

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

// Lets everyone enter the folder (a TempDir is private to its maker).
void OpenToOthers(const std::string& dir);
// Sets the permission bits of path (chmod; on Windows a file's read-only mark); returns whether it could.
bool SetMode(const std::string& path, unsigned mode);
// The permission bits of path, ~0u when it cannot be seen.
unsigned ModeOf(const std::string& path);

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

bool SetHidden(const std::string& path);
bool IsHidden(const std::string& path);

} // namespace zxtest
#endif
