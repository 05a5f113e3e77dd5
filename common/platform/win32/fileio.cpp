/*
 * Does file input and output on Win32 handles, answering 0 for success or an error code.
 * CFileHandle keeps the handle as a NativeFile, and Native casts it back for the calls. ReadFull
 * repeats ReadSome until the count is met or the data ends; ReadFullAt has its own loop, since it
 * must pass an offset with each piece.
 */
#include "common/platform/filehandle.h"

#include "common/platform/win32/widepath.h"

#include <algorithm>
#include <cerrno>
#include <windows.h>

namespace zx {

namespace {

HANDLE Native(const CFileHandle& file)
{
    return reinterpret_cast<HANDLE>(file.Get());
}

// One ReadFile or WriteFile moves at most this much: the sizes are DWORDs.
constexpr size_t kMaxTransfer = size_t{1} << 30;

} // namespace

uint32_t CloseNativeFile(NativeFile file)
{
    return ::CloseHandle(reinterpret_cast<HANDLE>(file)) ? 0 : LastError();
}

uint32_t ReadSome(const CFileHandle& file, void* p, size_t n, size_t& got)
{
    DWORD r = 0;
    got = 0;
    // The cap comes before the cast: 4 GiB cast to a DWORD would be 0, and the empty read would
    // pass for the end of the file.
    if (!::ReadFile(Native(file), p, static_cast<DWORD>(std::min(n, kMaxTransfer)), &r, nullptr)) {
        const DWORD e = ::GetLastError();
        // The writing end of a pipe went away: that is its end.
        return e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF ? 0 : win32::FromWin32(e);
    }
    got = r;
    return 0;
}

uint32_t ReadFull(const CFileHandle& file, void* p, size_t n, size_t& got)
{
    got = 0;
    while (got < n) {
        size_t r = 0;
        if (uint32_t err = ReadSome(file, static_cast<char*>(p) + got, n - got, r))
            return err;
        if (r == 0)
            break;
        got += r;
    }
    return 0;
}

uint32_t ReadFullAt(const CFileHandle& file, void* p, size_t n, uint64_t position, size_t& got)
{
    // A positioned ReadFile moves the file pointer of a synchronous handle: it is put back
    // afterwards, as pread leaves it.
    got = 0;
    LARGE_INTEGER zero {};
    LARGE_INTEGER was {};
    // Moving by zero from the current place changes nothing and only fetches the position into
    // was.
    if (!::SetFilePointerEx(Native(file), zero, &was, FILE_CURRENT))
        return LastError();
    uint32_t err = 0;
    while (got < n) {
        OVERLAPPED at {};
        const uint64_t from = position + got;
        // The offset travels in two halves: 0x100000010 becomes Offset 0x10 and OffsetHigh 1.
        at.Offset = static_cast<DWORD>(from);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        DWORD r = 0;
        if (!::ReadFile(Native(file), static_cast<char*>(p) + got, static_cast<DWORD>(std::min(n - got, kMaxTransfer)),
                        &r, &at)) {
            const DWORD e = ::GetLastError();
            // A positioned read starting at the end fails with this code rather than succeeding
            // with 0 bytes, so it is no error here.
            if (e != ERROR_HANDLE_EOF)
                err = win32::FromWin32(e);
            break;
        }
        if (r == 0)
            break;
        got += r;
    }
    // Reached after a failed read too, since the loop breaks rather than returns. A read error
    // takes precedence over a failure to restore the pointer.
    if (!::SetFilePointerEx(Native(file), was, nullptr, FILE_BEGIN) && err == 0)
        err = LastError();
    return err;
}

uint32_t WriteAll(const CFileHandle& file, const void* p, size_t n)
{
    const char* cur = static_cast<const char*>(p);
    while (n > 0) {
        DWORD w = 0;
        if (!::WriteFile(Native(file), cur, static_cast<DWORD>(std::min(n, kMaxTransfer)), &w, nullptr))
            return LastError();
        // Success with nothing written would repeat without end, so it is reported as a full disk.
        if (w == 0)
            return ENOSPC;
        cur += w;
        n -= w;
    }
    return 0;
}

uint32_t TruncateFile(const CFileHandle& file, uint64_t n)
{
    // SetEndOfFile cuts or extends the file at the file pointer, so the pointer must go to n
    // first. It stays there, unlike with ftruncate, which leaves the offset alone.
    LARGE_INTEGER to {};
    to.QuadPart = static_cast<LONGLONG>(n);
    if (!::SetFilePointerEx(Native(file), to, nullptr, FILE_BEGIN) || !::SetEndOfFile(Native(file)))
        return LastError();
    return 0;
}

uint32_t FlushFile(const CFileHandle& file)
{
    return ::FlushFileBuffers(Native(file)) ? 0 : LastError();
}

void AdviseSequential(const CFileHandle&)
{
    // Files for reading are opened with FILE_FLAG_SEQUENTIAL_SCAN already.
}

} // namespace zx
