// The files and folders of tests/support/files.h that std::filesystem makes portable; the rest
// is in system_posix.cpp and system_win32.cpp.
#include "tests/support/files.h"

#include <fstream>
#include <iterator>

namespace zxtest {

// The char8_t string picks the path constructor that reads UTF-8 and converts it to the system's
// own encoding.
std::filesystem::path Fs(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

TempDir::~TempDir()
{
    std::error_code ec;
    if (!m_path.empty()) {
        // Tests may leave read-only folders behind; give write access back before removing.
        for (auto& e : std::filesystem::recursive_directory_iterator(Fs(m_path), ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        // The iterator visits what is inside, not the folder itself, so that one is done here.
        std::filesystem::permissions(Fs(m_path), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(Fs(m_path), ec);
    }
}

// A file that cannot be opened reads as empty, the same as an empty file. Binary mode keeps line
// ends as they are.
std::string ReadText(const std::string& path)
{
    std::ifstream in(Fs(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::string s = ReadText(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Replaces what the file held. A failed open or write is not reported to the caller.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(Fs(path), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    WriteText(path, std::string(bytes.begin(), bytes.end()));
}

// An error while looking counts as no file.
bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(Fs(path), ec);
}

// Makes the last folder of the path only, so its parent must be there; a failure is dropped.
void MakeFolder(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directory(Fs(path), ec);
}

} // namespace zxtest
