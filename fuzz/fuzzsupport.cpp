#include "fuzz/fuzzsupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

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
    std::string rest(reinterpret_cast<const char*>(m_p), m_n);
    m_p += m_n;
    m_n = 0;
    return rest;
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
        std::string pattern = base + "/zxfuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            Fail("no scratch folder", __FILE__, __LINE__);
        g_scratch = pattern;
        std::atexit(RemoveScratch);
    }
    return g_scratch;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail(("cannot write " + path).c_str(), __FILE__, __LINE__);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "property broken at %s:%d: %s\n", file, line, what);
    RemoveScratch();
    std::abort();
}

} // namespace zxfuzz
