#include "fuzz/fuzzsupport.h"

#include "common/platform/atomicfile.h"
#include "common/platform/fileread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string_view>

namespace zxfuzz {

uint8_t CInput::U8()
{
    if (m_n == 0)
        return 0;
    --m_n;
    return *m_p++;
}

uint16_t CInput::U16()
{
    return static_cast<uint16_t>(U8() | U8() << 8);
}

uint32_t CInput::U32()
{
    return U16() | static_cast<uint32_t>(U16()) << 16;
}

std::string CInput::Rest()
{
    std::string rest;
    RestInto(rest);
    return rest;
}

void CInput::RestInto(std::string& rest)
{
    rest.assign(reinterpret_cast<const char*>(m_p), m_n);
    m_p += m_n;
    m_n = 0;
}

namespace {

std::string g_scratch;

void RemoveScratch()
{
    std::error_code ec;
    if (!g_scratch.empty())
        std::filesystem::remove_all(g_scratch, ec);
}

} // namespace

const std::string& ScratchDir()
{
    if (g_scratch.empty()) {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        // A folder of this process's own: created anew, never one that was there.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && g_scratch.empty(); ++attempt) {
            const std::string name = base + "/zxfuzz-" + std::to_string(random());
            std::error_code ec;
            if (std::filesystem::create_directory(name, ec))
                g_scratch = name;
        }
        if (g_scratch.empty())
            Fail("no scratch folder", __FILE__, __LINE__);
        std::atexit(RemoveScratch);
    }
    return g_scratch;
}

// Through the platform layer: no stream and no stream buffer to allocate, which under the
// address sanitizer cost more than the reading and writing.
void WriteFile(const std::string& path, const std::string& bytes)
{
    zx::CFileHandle file;
    uint32_t err = zx::OpenForWriting(path, zx::WriteOpen::Truncate, file);
    if (err == 0)
        err = zx::WriteAll(file, bytes.data(), bytes.size());
    if (err == 0)
        err = file.Close();
    if (err != 0)
        Fail(("cannot write " + path).c_str(), __FILE__, __LINE__);
}

std::string ReadFile(const std::string& path)
{
    std::string bytes;
    ReadFileInto(path, bytes);
    return bytes;
}

// A file that cannot be read reads as empty, as the targets' checks expect of a missing one.
void ReadFileInto(const std::string& path, std::string& bytes)
{
    if (zx::ReadWholeFile(path, bytes) != 0)
        bytes.clear();
}

bool AllBytes(const uint8_t* p, size_t n, uint8_t value)
{
    uint8_t block[4096];
    std::memset(block, value, sizeof block);
    for (size_t done = 0; done < n; done += sizeof block)
        if (std::memcmp(p + done, block, std::min(sizeof block, n - done)) != 0)
            return false;
    return true;
}

bool OneIn(unsigned n, const uint8_t* data, size_t size)
{
    // The library's hash is not instrumented: a long input costs no coverage calls per byte.
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(data), size)) % n == 0;
}

void Fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "property broken at %s:%d: %s\n", file, line, what);
    RemoveScratch();
    std::abort();
}

} // namespace zxfuzz
