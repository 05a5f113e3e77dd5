#pragma once
// One open file descriptor, closed on every way out.

#include "common/platform/oserror.h"

#include <cstdint>
#include <unistd.h>
#include <utility>

namespace zx {

class CFileHandle {
public:
    CFileHandle() = default;
    explicit CFileHandle(int fd) : m_fd(fd) {}
    ~CFileHandle() { Close(); }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    CFileHandle(CFileHandle&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    CFileHandle& operator=(CFileHandle&& other) noexcept
    {
        if (this != &other) {
            Close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Hands the descriptor to a caller that closes it itself.
    int Release() { return std::exchange(m_fd, -1); }
    // Closes now; 0 or the error of the close (a delayed write error shows up here).
    uint32_t Close()
    {
        uint32_t err = 0;
        if (m_fd >= 0 && ::close(m_fd) != 0)
            err = LastError();
        m_fd = -1;
        return err;
    }

private:
    int m_fd = -1;
};

} // namespace zx
