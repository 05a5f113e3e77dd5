/*
 * Writes binary data as S3 records between a fixed header and trailer. MotoSCreate, MotoSWriteData
 * and MotoSClose work in that order on one global handle, so only one such session exists at a
 * time; MotoSWriteFile does the whole job on a handle of its own. Both ways share the helpers that
 * format, buffer and close.
 */
#include "common/motos.h"
#include "common/hexdigits.h"

#include "common/platform/atomicfile.h"
#include "common/platform/oserror.h"

#include <cerrno>
#include <cstring>

zx::CFileHandle g_hSRecordFile;

namespace {

// Records are formatted into this buffer and written in large chunks: one write call per
// 48-byte record costs seconds on a large image.
constexpr size_t kChunk = 256 * 1024;

// Formats one S3 record of n (1..16) bytes; returns one past its CR LF.
char* FormatRecord(char* out, uint32_t addr, const uint8_t* p, uint32_t n)
{
    *out++ = 'S';
    *out++ = '3';
    // Four address bytes, the data and the checksum byte: 16 data bytes give 21, written as 15.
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
    // Complement of the low byte of the sum over count, address and data; the cast drops the
    // higher bits.
    out = zx::PutHexByte(out, static_cast<uint8_t>(~sum));
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

uint32_t WriteRecords(const zx::CFileHandle& file, uint32_t addr, const uint8_t* pData, uint32_t nCount)
{
    // Static to keep 256 KiB off the stack, and one per thread so that writers in different
    // threads do not share it.
    static thread_local char buffer[kChunk];
    char* out = buffer;
    // Largest record line: 16 data bytes give 48 characters.
    char* const limit = buffer + kChunk - 48;
    for (uint32_t offset = 0; offset < nCount; offset += 16) {
        // The last record may be shorter: 20 bytes make records of 16 and 4.
        uint32_t n = nCount - offset < 16 ? nCount - offset : 16;
        out = FormatRecord(out, addr + offset, pData + offset, n);
        // Tested after each record, so at least 48 bytes are free whenever the next one is
        // formatted.
        if (out > limit) {
            if (uint32_t err = zx::WriteAll(file, buffer, static_cast<size_t>(out - buffer)))
                return err;
            out = buffer;
        }
    }
    if (out != buffer)
        return zx::WriteAll(file, buffer, static_cast<size_t>(out - buffer));
    return 0;
}

uint32_t Create(const std::string& path, zx::CFileHandle& file)
{
    if (uint32_t err = zx::OpenForRewriting(path, file))
        return err;
    // On failure the handle is closed again, so the global session does not look open after a
    // failed MotoSCreate.
    if (uint32_t err = zx::WriteAll(file, kMotoSHeader, sizeof kMotoSHeader - 1)) {
        file.Close();
        return err;
    }
    return 0;
}

uint32_t CloseWithTrailer(zx::CFileHandle& file)
{
    // The file is closed even when the trailer cannot be written, and the earlier error is the one
    // returned.
    const uint32_t err = zx::WriteAll(file, kMotoSTrailer, sizeof kMotoSTrailer - 1);
    const uint32_t closeErr = file.Close();
    return err ? err : closeErr;
}

} // namespace

uint32_t MotoSCreate(const std::string& path)
{
    // A session still open is ended with its trailer before the handle is used for the new file.
    if (g_hSRecordFile.IsOpen())
        MotoSClose();
    return Create(path, g_hSRecordFile);
}

uint32_t MotoSWriteData(uint32_t dwAddr, const uint8_t* pData, uint32_t nCount)
{
    if (!g_hSRecordFile.IsOpen())
        return EBADF;
    return WriteRecords(g_hSRecordFile, dwAddr, pData, nCount);
}

uint32_t MotoSClose()
{
    if (!g_hSRecordFile.IsOpen())
        return 0;
    return CloseWithTrailer(g_hSRecordFile);
}

uint32_t MotoSWriteFile(const std::string& path, uint32_t dwAddr, const uint8_t* pData, uint32_t nCount)
{
    zx::CFileHandle file;
    if (uint32_t err = Create(path, file))
        return err;
    if (uint32_t err = WriteRecords(file, dwAddr, pData, nCount))
        return err;
    return CloseWithTrailer(file);
}
