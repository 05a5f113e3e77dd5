#include "fuzz/fuzzsupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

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

// Unbuffered stdio: the bytes go to the file in one call, with no stream buffer to allocate.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::setvbuf(f, nullptr, _IONBF, 0) == 0 &&
              std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f)
        ok = std::fclose(f) == 0 && ok;
    if (!ok)
        Fail(("cannot write " + path).c_str(), __FILE__, __LINE__);
}

std::string ReadFile(const std::string& path)
{
    std::string bytes;
    ReadFileInto(path, bytes);
    return bytes;
}

void ReadFileInto(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return;
    std::setvbuf(f, nullptr, _IONBF, 0);
    char chunk[16384];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, n);
    std::fclose(f);
}

void Fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "property broken at %s:%d: %s\n", file, line, what);
    RemoveScratch();
    std::abort();
}

} // namespace zxfuzz
