#include "common/ihex.h"

#include "common/hexdigits.h"
#include "common/platform/atomicfile.h"
#include "common/platform/oserror.h"

#include <cerrno>

namespace zx {

namespace {

// Records are gathered and written in chunks of up to this size: a write call per 45-byte
// record would cost seconds on a large image. The buffer grows with the output instead of
// being taken whole up front, so that a small file costs no large allocation.
constexpr size_t kChunk = 256 * 1024;
// The longest line: 16 data bytes give 45 characters.
constexpr size_t kMaxLine = 1 + 2 * (4 + 16 + 1) + 2;

// Formats one record; returns one past its CR LF.
char* FormatRecord(char* out, uint8_t type, uint16_t offset, const uint8_t* data, uint32_t n)
{
    *out++ = ':';
    const uint8_t head[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(offset >> 8),
                             static_cast<uint8_t>(offset), type};
    unsigned sum = 0;
    for (uint8_t b : head) {
        sum += b;
        out = PutHexByte(out, b);
    }
    for (uint32_t i = 0; i < n; ++i) {
        sum += data[i];
        out = PutHexByte(out, data[i]);
    }
    out = PutHexByte(out, static_cast<uint8_t>(-sum));
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace

CIHexWriter::~CIHexWriter() = default;

uint32_t CIHexWriter::Create(const std::string& path)
{
    if (m_file.IsOpen())
        Close();
    if (uint32_t err = OpenForRewriting(path, m_file))
        return err;
    m_bHaveUpper = false;
    m_error = 0;
    m_buffer.clear();
    return 0;
}

uint32_t CIHexWriter::Put(const char* text, size_t n)
{
    m_buffer.insert(m_buffer.end(), text, text + n);
    return m_buffer.size() + kMaxLine > kChunk ? Flush() : m_error;
}

uint32_t CIHexWriter::Flush()
{
    if (m_error == 0 && !m_buffer.empty())
        m_error = WriteAll(m_file, m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return m_error;
}

uint32_t CIHexWriter::WriteData(uint32_t address, const uint8_t* data, uint32_t count)
{
    if (!m_file.IsOpen())
        return EBADF;
    char line[kMaxLine];
    uint32_t done = 0;
    while (done < count) {
        const uint32_t at = address + done;
        const uint16_t upper = static_cast<uint16_t>(at >> 16);
        if (!m_bHaveUpper || upper != m_upper) {
            const uint8_t value[2] = {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)};
            if (uint32_t err = Put(line, static_cast<size_t>(FormatRecord(line, 4, 0, value, 2) - line)))
                return err;
            m_upper = upper;
            m_bHaveUpper = true;
        }
        // A record never crosses a 64 KiB boundary: its bytes share the upper address bits.
        const uint32_t toBoundary = 0x10000u - (at & 0xFFFFu);
        uint32_t n = count - done < 16 ? count - done : 16;
        if (n > toBoundary)
            n = toBoundary;
        if (uint32_t err = Put(line, static_cast<size_t>(
                                         FormatRecord(line, 0, static_cast<uint16_t>(at), data + done, n) - line)))
            return err;
        done += n;
    }
    return m_error;
}

uint32_t CIHexWriter::Close()
{
    if (!m_file.IsOpen())
        return 0;
    Put(kIHexEndRecord, sizeof kIHexEndRecord - 1);
    uint32_t err = Flush();
    const uint32_t closeErr = m_file.Close();
    return err ? err : closeErr;
}

uint32_t IHexWriteFile(const std::string& path, uint32_t address, const uint8_t* data, uint32_t count)
{
    CIHexWriter writer;
    if (uint32_t err = writer.Create(path))
        return err;
    const uint32_t err = writer.WriteData(address, data, count);
    const uint32_t closeErr = writer.Close();
    return err ? err : closeErr;
}

} // namespace zx
