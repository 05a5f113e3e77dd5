/*
 * Answers questions about paths and makes simple changes to them through the wide Win32 calls,
 * widening names on the way in and narrowing results on the way out. PathExists, IsDirectory and
 * IsRegularFile all rest on StatPath, so its treatment of device names holds for them as well.
 * Functions returning a string give an empty one when there is no answer.
 */
#include "common/platform/filesystem.h"

#include "common/platform/oserror.h"
#include "common/platform/win32/widepath.h"

#include <cerrno>
#include <windows.h>

namespace zx {

uint32_t StatPath(const std::string& path, FileStatus& status)
{
    const std::wstring wide = win32::Widen(path);
    // A device name succeeds with a default FileStatus and without asking the file system, so
    // PathExists is true for it.
    if (win32::IsDeviceName(path)) {
        status = FileStatus{};
        return 0;
    }
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return LastError();
    const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.kind = folder ? FileKind::Directory : FileKind::Regular;
    // The size comes in two halves: high 1 and low 5 make 4294967301.
    status.size = folder ? 0 : uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
    // On a folder the read-only attribute does not keep files from being created inside, so it is
    // not reported.
    status.readOnly = !folder && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    return 0;
}

bool PathExists(const std::string& path)
{
    FileStatus st;
    return StatPath(path, st) == 0;
}

bool IsDirectory(const std::string& path)
{
    FileStatus st;
    return StatPath(path, st) == 0 && st.kind == FileKind::Directory;
}

bool IsRegularFile(const std::string& path)
{
    FileStatus st;
    return StatPath(path, st) == 0 && st.kind == FileKind::Regular;
}

uint32_t MakeDirectory(const std::string& path)
{
    return ::CreateDirectoryW(win32::Widen(path).c_str(), nullptr) ? 0 : LastError();
}

uint32_t RemoveFile(const std::string& path)
{
    return ::DeleteFileW(win32::Widen(path).c_str()) ? 0 : LastError();
}

bool ResolvePath(const std::string& path, std::string& resolved)
{
    // Access 0 is enough to ask for the name, and without FILE_FLAG_BACKUP_SEMANTICS a folder
    // could not be opened. The path must exist.
    const HANDLE h = ::CreateFileW(win32::Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    // On success n is the length without the terminator and so below the buffer size; for a buffer
    // too small it is the size needed. A second miss is given up below.
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(h);
    if (n == 0 || n >= buffer.size())
        return false;
    buffer.resize(n);
    // The answer comes as \\?\C:\...; the programs know drive paths.
    if (buffer.rfind(L"\\\\?\\UNC\\", 0) == 0)
        buffer = L"\\" + buffer.substr(7);
    else if (buffer.rfind(L"\\\\?\\", 0) == 0)
        buffer.erase(0, 4);
    // By now \\?\UNC\server\share has become \\server\share: the cut at 7 keeps the backslash
    // before the server, and one more goes in front.
    resolved = win32::Narrow(buffer);
    return true;
}

std::string CurrentDirectory()
{
    // Without a buffer the call returns the size including the terminator, the second call the
    // length without it. Should the directory change to a longer one in between, got is not below
    // n and the answer is empty.
    const DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    if (n == 0)
        return {};
    std::wstring buffer(n, L'\0');
    const DWORD got = ::GetCurrentDirectoryW(n, buffer.data());
    if (got == 0 || got >= n)
        return {};
    buffer.resize(got);
    return win32::Narrow(buffer);
}

uint32_t ListDirectory(const std::string& path, std::vector<std::string>& names)
{
    names.clear();
    WIN32_FIND_DATAW entry {};
    // The wildcard makes the search go through the folder's entries instead of finding the folder
    // itself.
    const HANDLE find = ::FindFirstFileW(win32::Widen(path + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return LastError();
    do {
        const std::string name = win32::Narrow(entry.cFileName, wcslen(entry.cFileName));
        if (name != "." && name != "..")
            names.push_back(name);
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return 0;
}

std::string EnvironmentValue(const std::string& name)
{
    const std::wstring wide = win32::Widen(name);
    // A variable that is set but empty gives n 1 and then got 0, so it looks the same as a missing
    // one.
    const DWORD n = ::GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (n == 0)
        return {};
    std::wstring value(n, L'\0');
    const DWORD got = ::GetEnvironmentVariableW(wide.c_str(), value.data(), n);
    if (got == 0 || got >= n)
        return {};
    value.resize(got);
    return win32::Narrow(value);
}

std::string HomeDirectory()
{
    std::string home = EnvironmentValue("USERPROFILE");
    if (home.empty()) {
        // HOMEPATH carries no drive, so both parts are needed: C: and \Users\me make C:\Users\me.
        const std::string drive = EnvironmentValue("HOMEDRIVE");
        const std::string rest = EnvironmentValue("HOMEPATH");
        if (!drive.empty() && !rest.empty())
            home = drive + rest;
    }
    return home;
}

bool StandardErrorIsTerminal()
{
    DWORD mode = 0;
    // The call succeeds only for a console handle, so output redirected to a file or pipe gives
    // false.
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

} // namespace zx
