#pragma once
// What the fuzz targets share: numbers taken off the front of an input, a scratch folder for
// the readers that work on files, and the check that stops a run when a property breaks.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zxfuzz {

// Reads fields off the front of the input; past its end every field reads as zero.
class CInput {
public:
    CInput(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    // Everything not taken yet.
    std::string Rest();
    // The same into a string kept across inputs, so that its room is reused.
    void RestInto(std::string& rest);

private:
    const uint8_t* m_p;
    size_t m_n;
};

// A folder of this process, in memory where the system has one (/dev/shm), removed at exit.
const std::string& ScratchDir();
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// The same into a string kept across inputs.
void ReadFileInto(const std::string& path, std::string& bytes);

// Whether all n bytes at p are value: compared a block at a time, not one instrumented
// comparison a byte, for checks that cover a whole buffer on every input.
bool AllBytes(const uint8_t* p, size_t n, uint8_t value);

// Whether the input is one of about one in n that also take a slow path (a whole start-up, a
// real file replacement): chosen by the input's bytes, so that a replay takes the same path.
bool OneIn(unsigned n, const uint8_t* data, size_t size);

[[noreturn]] void Fail(const char* what, const char* file, int line);

} // namespace zxfuzz

// A property of the code under test; a broken one aborts, and libFuzzer keeps the input.
#define ZX_FUZZ_CHECK(cond)                                      \
    do {                                                         \
        if (!(cond))                                             \
            ::zxfuzz::Fail(#cond, __FILE__, __LINE__);           \
    } while (0)
