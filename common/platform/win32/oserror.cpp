#include "common/platform/oserror.h"

#include "common/platform/win32/widepath.h"

#include <cerrno>
#include <cstring>
#include <windows.h>

namespace zx {

namespace {

// A system error with no errno counterpart keeps its number under this mark, the form
// HRESULT_FROM_WIN32 gives it, so that it never meets an errno value.
constexpr uint32_t kSystemMark = 0x80070000u;

struct ErrorPair {
    DWORD win32;
    uint32_t errnoValue;
};

// The first pair of each errno value also gives that value its text.
constexpr ErrorPair kPairs[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EBUSY},
    {ERROR_LOCK_VIOLATION, EBUSY},
    {ERROR_PIPE_BUSY, EBUSY},
    {ERROR_UNABLE_TO_REMOVE_REPLACED, EBUSY},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_COMMITMENT_LIMIT, ENOMEM},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
};

// errno values the system has no message for: the same words as the Linux build shows.
struct OwnText {
    uint32_t errnoValue;
    const char* text;
};
constexpr OwnText kOwnTexts[] = {
    {EISDIR, "Is a directory"},
    {ENODATA, "No data available"},
    {ENXIO, "No such device or address"},
    {EIO, "Input/output error"},
    {EBADF, "Bad file descriptor"},
};

std::string SystemText(DWORD code)
{
    wchar_t* buffer = nullptr;
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = n ? win32::Narrow(buffer, n) : std::string();
    ::LocalFree(buffer);
    // The system's sentences end in a full stop; strerror's texts do not, and the messages
    // that quote either add their own punctuation after it.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

} // namespace

namespace win32 {

uint32_t FromWin32(unsigned long code)
{
    if (code == ERROR_SUCCESS)
        return EIO;
    for (const ErrorPair& pair : kPairs) {
        if (pair.win32 == code)
            return pair.errnoValue;
    }
    return kSystemMark | (code & 0xFFFF);
}

} // namespace win32

uint32_t LastError()
{
    return win32::FromWin32(::GetLastError());
}

std::string ErrorText(uint32_t code)
{
    if ((code & 0xFFFF0000u) == kSystemMark) {
        std::string text = SystemText(code & 0xFFFF);
        return text.empty() ? "System error " + std::to_string(code & 0xFFFF) : text;
    }
    for (const OwnText& own : kOwnTexts) {
        if (own.errnoValue == code)
            return own.text;
    }
    for (const ErrorPair& pair : kPairs) {
        if (pair.errnoValue == code) {
            std::string text = SystemText(pair.win32);
            if (!text.empty())
                return text;
            break;
        }
    }
    const char* text = std::strerror(static_cast<int>(code));
    return text ? text : "Unknown error " + std::to_string(code);
}

} // namespace zx
