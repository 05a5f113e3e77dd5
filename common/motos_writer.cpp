#include "common/motos.h"
#include "common/hexdigits.h"

#include "common/platform/atomicfile.h"
#include "common/platform/oserror.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int g_hSRecordFile = -1;

namespace {

// Records are formatted into this buffer and written in large chunks: one write call per
// 48-byte record costs seconds on a large image.
constexpr size_t kChunk = 256 * 1024;

// Formats one S3 record of n (1..16) bytes; returns one past its CR LF.
char* FormatRecord(char* out, uint32_t addr, const uint8_t* p, uint32_t n)
{
    *out++ = 'S';
    *out++ = '3';
    uint8_t count = static_cast<uint8_t>(n + 5);
    unsigned sum = count;
    out = zx::PutHexByte(out, count);
    for (int shift = 24; shift >= 0; shift -= 8) {
        uint8_t b = static_cast<uint8_t>(addr >> shift);
        sum += b;
        out = zx::PutHexByte(out, b);
    }
    for (uint32_t i = 0; i < n; ++i) {
        sum += p[i];
        out = zx::PutHexByte(out, p[i]);
    }
    out = zx::PutHexByte(out, static_cast<uint8_t>(~sum));
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

uint32_t OpenForWriting(const std::string& path, int& fd)
{
    zx::CFileHandle file;
    if (uint32_t err = zx::OpenForRewriting(path, file))
        return err;
    fd = file.Release();
    return 0;
}

uint32_t WriteText(int fd, const char* p, size_t n)
{
    return zx::WriteAll(fd, p, n);
}

uint32_t WriteRecords(int fd, uint32_t addr, const uint8_t* pData, uint32_t nCount)
{
    static thread_local char buffer[kChunk];
    char* out = buffer;
    // Largest record line: 16 data bytes give 48 characters.
    char* const limit = buffer + kChunk - 48;
    for (uint32_t offset = 0; offset < nCount; offset += 16) {
        uint32_t n = nCount - offset < 16 ? nCount - offset : 16;
        out = FormatRecord(out, addr + offset, pData + offset, n);
        if (out > limit) {
            if (uint32_t err = WriteText(fd, buffer, static_cast<size_t>(out - buffer)))
                return err;
            out = buffer;
        }
    }
    if (out != buffer)
        return WriteText(fd, buffer, static_cast<size_t>(out - buffer));
    return 0;
}

uint32_t Create(const std::string& path, int& fd)
{
    if (uint32_t err = OpenForWriting(path, fd))
        return err;
    if (uint32_t err = WriteText(fd, kMotoSHeader, sizeof kMotoSHeader - 1)) {
        ::close(fd);
        fd = -1;
        return err;
    }
    return 0;
}

uint32_t CloseWithTrailer(int& fd)
{
    uint32_t err = WriteText(fd, kMotoSTrailer, sizeof kMotoSTrailer - 1);
    if (::close(fd) != 0 && err == 0)
        err = zx::LastError();
    fd = -1;
    return err;
}

} // namespace

uint32_t MotoSCreate(const std::string& path)
{
    if (g_hSRecordFile >= 0)
        MotoSClose();
    return Create(path, g_hSRecordFile);
}

uint32_t MotoSWriteData(uint32_t dwAddr, const uint8_t* pData, uint32_t nCount)
{
    if (g_hSRecordFile < 0)
        return EBADF;
    return WriteRecords(g_hSRecordFile, dwAddr, pData, nCount);
}

uint32_t MotoSClose()
{
    if (g_hSRecordFile < 0)
        return 0;
    return CloseWithTrailer(g_hSRecordFile);
}

uint32_t MotoSWriteFile(const std::string& path, uint32_t dwAddr, const uint8_t* pData, uint32_t nCount)
{
    int fd = -1;
    if (uint32_t err = Create(path, fd))
        return err;
    if (uint32_t err = WriteRecords(fd, dwAddr, pData, nCount)) {
        ::close(fd);
        return err;
    }
    return CloseWithTrailer(fd);
}
