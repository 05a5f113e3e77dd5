#include "tests/enlister_core/fixtureprefix.h"

#include "common/platform/filesystem.h"
#include "tests/support/files.h"

#include <filesystem>

namespace enlistertest {

using namespace zxtest;

namespace {

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

std::string WineRegKey(const std::string& key, const RegValues& values)
{
    std::string text = "\n[" + Escape(key) + "] 1700000000\n#time=1da1b2c3d4e5f60\n";
    for (const auto& [name, value] : values)
        text += "\"" + Escape(name) + "\"=\"" + Escape(value) + "\"\n";
    return text;
}

std::string WineRegHeader(bool win64)
{
    return std::string("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=") +
           (win64 ? "win64" : "win32") + "\n";
}

CFixturePrefix::CFixturePrefix(const TempDir& tmp, const std::string& systemReg, const std::string& name)
    : m_dir(tmp.file(name))
{
    namespace fs = std::filesystem;
    fs::create_directories(m_dir + "/drive_c");
    fs::create_directories(m_dir + "/dosdevices");
    // A Windows program maps no drive through a prefix: the links serve the other systems only
    // (and Windows makes them only with a privilege the tests do not have).
    if (!zx::kWindowsHost) {
        fs::create_directory_symlink("../drive_c", m_dir + "/dosdevices/c:");
        fs::create_directory_symlink("/", m_dir + "/dosdevices/z:");
    }
    WriteText(m_dir + "/system.reg", systemReg);
}

std::string CFixturePrefix::MakeFolder(const std::string& relative) const
{
    const std::string path = DriveC() + "/" + relative;
    std::filesystem::create_directories(path);
    return path;
}

} // namespace enlistertest
