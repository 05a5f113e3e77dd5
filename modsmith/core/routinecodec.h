#pragma once
// The routine-file encoding. A routine file is a 16-byte header and the enciphered image:
//
//   0  "ZXR1"                       magic
//   4  plain length                 32-bit little-endian
//   8  key                          32-bit little-endian, chosen by the packer
//  12  FNV-1a 32 of the plain image 32-bit little-endian
//  16  body: c[i] = p[i] ^ k[i] ^ c[i-1], c[-1] = 0x5A, k the low bytes of an xorshift32
//      stream started from the key (0 becomes 0x2545F491)
//
// The cipher only keeps the images from being read or edited by accident; it is no protection.

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

inline constexpr uint32_t kRoutineHeaderSize = 16;
inline constexpr uint32_t kRoutineSpare = 16;   // zero bytes kept behind a loaded file

enum class RoutineDecode {
    Ok,
    TooShort,        // fewer bytes than a header
    BadMagic,        // not a routine file
    BadLength,       // the header promises more bytes than the file holds
    BadChecksum,     // the body does not decode to the image that was packed
};

// Plain image to routine file bytes.
std::vector<uint8_t> EncodeRoutine(const uint8_t* plain, uint32_t length, uint32_t key);

// Decodes in place: the plain image ends up at buf[0], the bytes behind it up to count are
// zeroed. Returns the status and sets length to the plain length (0 unless Ok).
RoutineDecode DecodeRoutineChecked(uint8_t* buf, uint32_t count, uint32_t& length);

// The loader's form: the plain length, 0 for a file that is not a valid routine file.
uint32_t DecodeRoutine(uint8_t* buf, uint32_t count);

// Words for a status, for load errors and the packer.
const char* RoutineDecodeText(RoutineDecode status);

} // namespace zx
