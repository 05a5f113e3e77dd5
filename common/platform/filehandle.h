#pragma once
// One open file, closed on every way out, and the reads and writes the programs make on it.
// The handle inside is the system's own (a descriptor here, a HANDLE on Windows); only the
// platform layer looks at it.

#include "common/platform/oserror.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace zx {

#ifdef _WIN32
using NativeFile = std::intptr_t;   // a HANDLE; -1 is INVALID_HANDLE_VALUE
#else
using NativeFile = int;
#endif
inline constexpr NativeFile kNoFile = -1;

// Closes a handle of the system; 0 or the error of the close (a delayed write error shows up here).
uint32_t CloseNativeFile(NativeFile file);

class CFileHandle {
public:
    CFileHandle() = default;
    explicit CFileHandle(NativeFile file) : m_file(file) {}
    ~CFileHandle() { Close(); }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    CFileHandle(CFileHandle&& other) noexcept : m_file(std::exchange(other.m_file, kNoFile)) {}
    CFileHandle& operator=(CFileHandle&& other) noexcept
    {
        if (this != &other) {
            Close();
            m_file = std::exchange(other.m_file, kNoFile);
        }
        return *this;
    }

    NativeFile Get() const { return m_file; }
    bool IsOpen() const { return m_file != kNoFile; }
    // Hands the handle to a caller that closes it itself.
    NativeFile Release() { return std::exchange(m_file, kNoFile); }
    // Closes now; 0 or the error of the close.
    uint32_t Close()
    {
        const uint32_t err = m_file != kNoFile ? CloseNativeFile(m_file) : 0;
        m_file = kNoFile;
        return err;
    }

private:
    NativeFile m_file = kNoFile;
};

// Reads up to n bytes at the file's position; got is 0 only at the end. 0 or the error code.
uint32_t ReadSome(const CFileHandle& file, void* p, size_t n, size_t& got);
// Reads until n bytes are in p or the file ends (got then tells how many came), again after an
// interruption; with a position, from there on without moving the file's own position. 0 or
// the error of the failed read.
uint32_t ReadFull(const CFileHandle& file, void* p, size_t n, size_t& got);
uint32_t ReadFullAt(const CFileHandle& file, void* p, size_t n, uint64_t position, size_t& got);
// Appends everything left to read. sizeHint, the file's size when it was opened, lets one
// read take it all; the file is read to its end whatever its size by then.
uint32_t ReadToEnd(const CFileHandle& file, std::string& text, uint64_t sizeHint = 0);
// Writes all n bytes, retrying short writes. 0 or the error code (ENOSPC when the file takes
// no more).
uint32_t WriteAll(const CFileHandle& file, const void* p, size_t n);
// Cuts or extends a regular file to n bytes.
uint32_t TruncateFile(const CFileHandle& file, uint64_t n);
// Waits until what was written is on the disk.
uint32_t FlushFile(const CFileHandle& file);
// A file about to be read once from start to end: the system may read ahead further. A hint only.
void AdviseSequential(const CFileHandle& file);

} // namespace zx
