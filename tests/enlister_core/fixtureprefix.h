#pragma once
// A Wine prefix as small as a test needs: system.reg written in Wine's text format, drive_c/
// and the dosdevices links c: -> ../drive_c and z: -> /.

#include <string>
#include <utility>
#include <vector>

namespace zxtest {
class TempDir;
}

namespace enlistertest {

using zxtest::TempDir;

using RegValues = std::vector<std::pair<std::string, std::string>>;

// One key section of system.reg with string values; backslashes and quotes are escaped as
// Wine writes them, other characters are left as they are.
std::string WineRegKey(const std::string& key, const RegValues& values);
// The file's head for a 64-bit or 32-bit prefix.
std::string WineRegHeader(bool win64);

class CFixturePrefix {
public:
    // Makes tmp/<name> with drive_c/, dosdevices/c: and dosdevices/z:, and system.reg.
    CFixturePrefix(const TempDir& tmp, const std::string& systemReg, const std::string& name = "prefix");

    const std::string& Dir() const { return m_dir; }
    std::string DriveC() const { return m_dir + "/drive_c"; }
    // Creates a folder (and its parents) below drive_c and returns its host path.
    std::string MakeFolder(const std::string& relative) const;

private:
    std::string m_dir;
};

} // namespace enlistertest
