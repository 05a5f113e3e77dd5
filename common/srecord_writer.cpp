/*
 * Writes memory as S3 records between a fixed header and trailer. The calls go Create, any number
 * of WriteData, then Close, which adds the trailer; MotoSWriteFile runs that sequence for a single
 * block. Failures come back as error numbers, with 0 for success.
 */
#include "common/srecord.h"
#include "common/hexdigits.h"

#include "common/platform/atomicfile.h"
#include "common/platform/oserror.h"

#include <cerrno>

namespace {

// The size of the chunks records are written in.
constexpr size_t kChunk = 256 * 1024;

// Formats one S3 record of n (1..16) bytes; returns one past its CR LF.
char* FormatRecord(char* out, uint32_t addr, const uint8_t* p, uint32_t n)
{
    *out++ = 'S';
    *out++ = '3';
    // The count covers four address bytes, the data and the checksum: 16 data bytes give 21,
    // written as 15.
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
    // The checksum is the complement of the sum's low byte. One byte 01 at address 0 gives 06 + 01
    // = 07, so F8 is written.
    out = zx::PutHexByte(out, static_cast<uint8_t>(~sum));
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace

namespace zx {

CSRecordWriter::CSRecordWriter() = default;

// Does not call Close(), so a writer dropped after an error adds no trailer.
CSRecordWriter::~CSRecordWriter() = default;

uint32_t CSRecordWriter::Create(const std::string& path)
{
    if (m_file.IsOpen())
        Close();
    if (uint32_t err = OpenForRewriting(path, m_file))
        return err;
    if (uint32_t err = WriteAll(m_file, kMotoSHeader, sizeof kMotoSHeader - 1)) {
        // Closes the file itself and not the writer, so no trailer follows a failed header.
        m_file.Close();
        return err;
    }
    return 0;
}

uint32_t CSRecordWriter::WriteData(uint32_t address, const uint8_t* data, uint32_t count)
{
    if (!m_file.IsOpen())
        return EBADF;
    if (!m_buffer)
        m_buffer = std::make_unique_for_overwrite<char[]>(kChunk);
    char* const buffer = m_buffer.get();
    char* out = buffer;
    // Largest record line: 16 data bytes give 48 characters.
    char* const limit = buffer + kChunk - 48;
    // Each call starts a new record: 20 bytes become records of 16 and 4. A count of 0 writes
    // nothing.
    for (uint32_t offset = 0; offset < count; offset += 16) {
        uint32_t n = count - offset < 16 ? count - offset : 16;
        out = FormatRecord(out, address + offset, data + offset, n);
        // Flushing once out passes limit leaves at least 48 characters for the next record.
        if (out > limit) {
            if (uint32_t err = WriteAll(m_file, buffer, static_cast<size_t>(out - buffer)))
                return err;
            out = buffer;
        }
    }
    if (out != buffer)
        return WriteAll(m_file, buffer, static_cast<size_t>(out - buffer));
    return 0;
}

uint32_t CSRecordWriter::Close()
{
    if (!m_file.IsOpen())
        return 0;
    const uint32_t err = WriteAll(m_file, kMotoSTrailer, sizeof kMotoSTrailer - 1);
    const uint32_t closeErr = m_file.Close();
    // The file is closed even if the trailer failed, and the earlier error is the one reported.
    return err ? err : closeErr;
}

} // namespace zx

uint32_t MotoSWriteFile(const std::string& path, uint32_t dwAddr, const uint8_t* pData, uint32_t nCount)
{
    zx::CSRecordWriter writer;
    if (uint32_t err = writer.Create(path))
        return err;
    if (uint32_t err = writer.WriteData(dwAddr, pData, nCount))
        return err;
    return writer.Close();
}
