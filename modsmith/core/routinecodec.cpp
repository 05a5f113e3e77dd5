/*
 * Packs a plain image behind a 16-byte header and unpacks it in place, with one xorshift key
 * stream and a chain through the previous cipher byte. Encoder and decoder must draw the key bytes
 * in the same order and start from the same chain value, or the image does not come back. The
 * decoder checks the header before it decodes the body and the checksum afterwards, and each
 * failure leaves the count bytes zeroed and the length 0.
 */
#include "modsmith/core/routinecodec.h"

#include <cstring>

namespace zx {

namespace {

constexpr uint8_t kMagic[4] = {'Z', 'X', 'R', '1'};
constexpr uint8_t kChainStart = 0x5A;
constexpr uint32_t kZeroKeyState = 0x2545F491;

uint32_t Fnv1a(const uint8_t* p, uint32_t n)
{
    uint32_t h = 0x811C9DC5;
    for (uint32_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x01000193;
    }
    return h;
}

void PutLE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// xorshift32; each step gives the next key byte.
class KeyStream {
public:
    // Xorshift never leaves state 0, so a zero key would yield nothing but zero key bytes.
    explicit KeyStream(uint32_t key) : m_state(key != 0 ? key : kZeroKeyState) {}
    uint8_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<uint8_t>(m_state);
    }

private:
    uint32_t m_state;
};

} // namespace

std::vector<uint8_t> EncodeRoutine(const uint8_t* plain, uint32_t length, uint32_t key)
{
    std::vector<uint8_t> out(kRoutineHeaderSize + static_cast<size_t>(length));
    std::memcpy(out.data(), kMagic, 4);
    PutLE32(&out[4], length);
    // The key is stored as given, even 0, because KeyStream makes the same replacement when
    // decoding.
    PutLE32(&out[8], key);
    PutLE32(&out[12], Fnv1a(plain, length));
    KeyStream ks(key);
    uint8_t prev = kChainStart;
    for (uint32_t i = 0; i < length; ++i) {
        // With key 1 the first state is 0x00042021, so a first plain byte 0x00 becomes 0x00 ^ 0x21
        // ^ 0x5A = 0x7B.
        uint8_t c = static_cast<uint8_t>(plain[i] ^ ks.Next() ^ prev);
        out[kRoutineHeaderSize + i] = c;
        prev = c;
    }
    return out;
}

RoutineDecode DecodeRoutineChecked(uint8_t* buf, uint32_t count, uint32_t& length)
{
    length = 0;
    RoutineDecode status = RoutineDecode::Ok;
    // The size test comes first: the later tests read the header, and count - 16 would wrap for a
    // shorter input.
    if (count < kRoutineHeaderSize)
        status = RoutineDecode::TooShort;
    else if (std::memcmp(buf, kMagic, 4) != 0)
        status = RoutineDecode::BadMagic;
    else if (GetLE32(buf + 4) > count - kRoutineHeaderSize)
        status = RoutineDecode::BadLength;
    if (status != RoutineDecode::Ok) {
        // An empty input may come without any block at all.
        if (count != 0)
            std::memset(buf, 0, count);
        return status;
    }
    // The three fields are copied out now because the decoded bytes land on the header.
    uint32_t n = GetLE32(buf + 4);
    uint32_t key = GetLE32(buf + 8);
    uint32_t sum = GetLE32(buf + 12);
    // Decoding runs front to back and writes 16 bytes below what it reads, so each byte is
    // read before it is overwritten.
    KeyStream ks(key);
    uint8_t prev = kChainStart;
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t c = buf[kRoutineHeaderSize + i];
        buf[i] = static_cast<uint8_t>(c ^ ks.Next() ^ prev);
        // The chain runs on the cipher byte, which buf[i] may no longer hold once later plain
        // bytes are written.
        prev = c;
    }
    std::memset(buf + n, 0, count - n);
    if (Fnv1a(buf, n) != sum) {
        std::memset(buf, 0, count);
        return RoutineDecode::BadChecksum;
    }
    length = n;
    return RoutineDecode::Ok;
}

// A valid file with an empty image also gives 0; only the status of DecodeRoutineChecked tells the
// two apart.
uint32_t DecodeRoutine(uint8_t* buf, uint32_t count)
{
    uint32_t length = 0;
    DecodeRoutineChecked(buf, count, length);
    return length;
}

const char* RoutineDecodeText(RoutineDecode status)
{
    switch (status) {
    case RoutineDecode::Ok:
        return "decoded";
    case RoutineDecode::TooShort:
        return "shorter than a routine file header";
    case RoutineDecode::BadMagic:
        return "not a routine file (no \"ZXR1\" header)";
    case RoutineDecode::BadLength:
        return "truncated (the header promises more bytes than the file holds)";
    case RoutineDecode::BadChecksum:
        return "damaged (checksum mismatch)";
    }
    return "unknown";
}

} // namespace zx
