#include "common/platform/atomicfile.h"

#include "common/platform/filesystem.h"
#include "common/platform/oserror.h"
#include "common/platform/tempname.h"
#include "common/platform/win32/widepath.h"

#include <cerrno>
#include <cstring>
#include <vector>
#include <windows.h>

namespace zx {

namespace {

// Whether a process of that id still runs. A process that cannot be opened for lack of
// rights runs (it is someone else's); one that is not there at all is gone.
bool ProcessRuns(DWORD pid)
{
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool runs = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    ::CloseHandle(process);
    return runs;
}

// Removes the temporaries that saves of this target left when their process died (killed,
// crashed, the machine went down). A live writer's file, even another program's, is kept.
void RemoveLeftovers(const std::string& target)
{
    const size_t slash = target.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::vector<std::string> names;
    if (ListDirectory(folder, names) != 0)
        return;
    for (const std::string& name : names) {
        const uint64_t id = TempWriterId(name, base);
        const DWORD pid = id <= 0xFFFFFFFFu ? static_cast<DWORD>(id) : 0;
        if (pid == 0 || pid == ::GetCurrentProcessId() || ProcessRuns(pid))
            continue;
        const std::string path = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + name;
        if (IsRegularFile(path))
            ::DeleteFileW(win32::Widen(path).c_str());
    }
}

uint32_t FlushPath(const std::string& path)
{
    const HANDLE h = ::CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return LastError();
    CFileHandle file(reinterpret_cast<NativeFile>(h));
    if (uint32_t err = FlushFile(file))
        return err;
    return file.Close();
}

// Six characters that make the temporary's name new in the folder.
std::string UniqueSuffix(unsigned attempt)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    uint64_t x = ::GetTickCount64() * 2654435761u ^ (uint64_t{attempt} << 32) ^ reinterpret_cast<uintptr_t>(&attempt);
    std::string s;
    for (int i = 0; i < 6; ++i) {
        s += kChars[x % 36];
        x /= 36;
    }
    return s;
}

} // namespace

uint32_t CFileReplacement::Begin(const std::string& path)
{
    Abandon();
    m_target = path;
    m_mode = WriteMode::Replace;
    m_writePath.clear();

    if (win32::IsDeviceName(path)) {
        m_mode = WriteMode::Direct;
        m_writePath = path;
        return 0;
    }
    FileStatus st;
    const uint32_t statErr = StatPath(m_target, st);
    const bool exists = statErr == 0;
    if (exists) {
        if (st.kind == FileKind::Directory)
            return EISDIR;
        if (st.readOnly)
            return EACCES;
    }

    RemoveLeftovers(m_target);
    const std::string stem = m_target + kTempMarker + std::to_string(::GetCurrentProcessId()) + "-";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + UniqueSuffix(attempt);
        const HANDLE h = ::CreateFileW(win32::Widen(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h);
            m_writePath = name;
            m_bOpen = true;
            return 0;
        }
        const DWORD e = ::GetLastError();
        if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS)
            continue;
        // The folder takes no new file but the file itself takes writes.
        if (exists && e == ERROR_ACCESS_DENIED) {
            m_mode = WriteMode::InPlace;
            m_writePath = path;
            return 0;
        }
        return win32::FromWin32(e);
    }
    return EEXIST;
}

uint32_t CFileReplacement::Commit()
{
    if (m_mode == WriteMode::Direct)
        return 0;
    if (m_mode == WriteMode::InPlace)
        return FlushPath(m_writePath);
    uint32_t err = FlushPath(m_writePath);
    // A folder that took the name since Begin is refused as the rename elsewhere refuses it:
    // under Wine the replacement took the folder's place, the folder's contents gone.
    FileStatus st;
    if (err == 0 && StatPath(m_target, st) == 0 && st.kind == FileKind::Directory)
        err = EISDIR;
    if (err == 0) {
        const std::wstring target = win32::Widen(m_target);
        const std::wstring temp = win32::Widen(m_writePath);
        // The new file keeps what the old one had besides its contents (attributes, security,
        // creation time), as the rename elsewhere keeps the mode bits: ReplaceFileW carries
        // most of it, the attributes are set on the temporary first, since not every
        // implementation of ReplaceFileW carries them. A new target is moved.
        const DWORD attributes = ::GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                    FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
            if (attributes & kKept)
                ::SetFileAttributesW(temp.c_str(), attributes & kKept);
        }
        bool done = PathExists(m_target) &&
                    ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
        if (!done) {
            const DWORD replaceError = PathExists(m_target) ? ::GetLastError() : ERROR_SUCCESS;
            done = ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            if (!done)
                err = win32::FromWin32(replaceError == ERROR_SUCCESS ? ::GetLastError() : replaceError);
        }
    }
    if (err != 0)
        Abandon();
    m_bOpen = false;
    return err;
}

void CFileReplacement::Abandon()
{
    if (m_bOpen)
        ::DeleteFileW(win32::Widen(m_writePath).c_str());
    m_bOpen = false;
}

uint32_t OpenForWriting(const std::string& path, WriteOpen how, CFileHandle& file)
{
    const DWORD disposition = how == WriteOpen::Existing ? OPEN_EXISTING : how == WriteOpen::Create ? OPEN_ALWAYS
                                                                                                    : CREATE_ALWAYS;
    const HANDLE h = ::CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                   disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        file.Close();
        return LastError();
    }
    file = CFileHandle(reinterpret_cast<NativeFile>(h));
    return 0;
}

uint32_t OpenForRewriting(const std::string& path, CFileHandle& file)
{
    // Nobody else may write or read it meanwhile: an open file of another writer or reader
    // makes this open fail, and its contents stay.
    const HANDLE h = ::CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        file.Close();
        return LastError();
    }
    file = CFileHandle(reinterpret_cast<NativeFile>(h));
    if (::GetFileType(h) == FILE_TYPE_DISK) {
        if (uint32_t err = TruncateFile(file, 0)) {
            file.Close();
            return err;
        }
    }
    return 0;
}

uint32_t ReplaceFileContents(const std::string& path, const void* p, size_t n)
{
    CFileReplacement save;
    if (uint32_t err = save.Begin(path))
        return err;
    CFileHandle file;
    if (uint32_t err = OpenForWriting(save.WritePath(), WriteOpen::Existing, file))
        return err;
    if (uint32_t err = WriteAll(file, p, n))
        return err;
    if (save.Mode() != WriteMode::Direct) {
        // In place the old contents were written over, so a longer old file is cut here.
        if (uint32_t err = TruncateFile(file, n))
            return err;
    }
    if (uint32_t err = file.Close())
        return err;
    return save.Commit();
}

} // namespace zx
