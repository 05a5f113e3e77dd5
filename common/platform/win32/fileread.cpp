#include "common/platform/fileread.h"

#include "common/platform/win32/widepath.h"

#include <cerrno>
#include <windows.h>

namespace zx {

uint32_t OpenForReading(const std::string& path, CFileHandle& file, ReadLock lock, FileStatus* st)
{
    file.Close();
    const std::wstring wide = win32::Widen(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return EISDIR;
    // Others may read along (Shared) and may rename a new version over the file, as a save
    // does; nobody may write it meanwhile, and a file someone is writing cannot be opened.
    // A report (None) lets everyone in, writers too.
    const DWORD share = lock == ReadLock::None ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                        : (lock == ReadLock::Shared ? FILE_SHARE_READ : 0) | FILE_SHARE_DELETE;
    const HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return LastError();
    file = CFileHandle(reinterpret_cast<NativeFile>(h));
    if (::GetFileType(h) != FILE_TYPE_DISK)
        return ENODATA;
    BY_HANDLE_FILE_INFORMATION info {};
    if (!::GetFileInformationByHandle(h, &info))
        return LastError();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return EISDIR;
    if (st) {
        st->kind = FileKind::Regular;
        st->size = uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
        st->readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    }
    return 0;
}

} // namespace zx
