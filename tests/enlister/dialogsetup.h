#pragma once
// A Wine prefix with HEW and the toolkit installed under drive C: (their uninstall entries in
// the 32-bit view of a 64-bit prefix, HEW's database in its folder), or an empty one; on
// Windows the same entries in the system's registry too, which the program reads there.

#include "tests/enlister_core/fixtureprefix.h"
#include "tests/support/files.h"
#include "tests/support/registry.h"
#include "common/platform/filesystem.h"
#include "enlister/core/wineprefix.h"
#include "enlister/core/wineregistry.h"

#include <memory>
#include <string>
#include <vector>

namespace enlistertest {

inline constexpr char kDatabase[] = "[TOOLS]\r\n\"C:\\Other\\x.hrf\"\r\n[NEW_TOOLS]\r\n\r\n[OPTIONS]\r\n";

// The registry's folders are Windows paths. Off Windows they name folders of the prefix's
// drive C:, which the prefix maps to this machine's; on Windows they are this machine's own, so
// there they name the fixture's folders themselves.
inline std::string WindowsForm(const std::string& hostFolder)
{
    std::string path = hostFolder;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

struct CDialogSetup {
    explicit CDialogSetup(bool bInstalled)
        : fixture(tmp, enlistertest::WineRegHeader(true)),
          prefix(fixture.Dir()),
          hew(fixture.MakeFolder("Tools/Hew")),
          tools(fixture.MakeFolder("Zentrix")),
          hewEntry(zx::kWindowsHost ? WindowsForm(hew) + "\\" : "C:\\Tools\\Hew\\"),
          toolEntry(zx::kWindowsHost ? WindowsForm(tools) : "C:\\Zentrix")
    {
        zxtest::WriteText(hew + "/hewtools.hdb", kDatabase);
        if (bInstalled) {
            const std::string uninstall = "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
            zxtest::WriteText(prefix.RegistryFile(),
                              enlistertest::WineRegHeader(true) +
                                  enlistertest::WineRegKey(uninstall + "{HEW-4.09}",
                                                           {{"DisplayName", "High-performance Embedded Workshop"},
                                                            {"InstallLocation", hewEntry}}) +
                                  enlistertest::WineRegKey(uninstall + "Zentrix for E10A Trial",
                                                           {{"InstallPath", toolEntry + "\\"}}));
#ifdef _WIN32
            // The program itself reads the system's registry on Windows: the same entries there.
            const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
            systemEntries.push_back(std::make_unique<zxtest::TestRegistryValue>(
                true, key + "{HEW-4.09}", "DisplayName", "High-performance Embedded Workshop"));
            systemEntries.push_back(
                std::make_unique<zxtest::TestRegistryValue>(true, key + "{HEW-4.09}", "InstallLocation", hewEntry));
            systemEntries.push_back(std::make_unique<zxtest::TestRegistryValue>(true, key + "Zentrix for E10A Trial",
                                                                                "InstallPath", toolEntry + "\\"));
#endif
        }
        registry.Load(prefix.RegistryFile());
    }

    std::string Database() const { return zxtest::ReadText(hew + "/hewtools.hdb"); }
    // A .hrf file of the toolkit's folder as the database names it.
    std::string HrfLine(const char* name) const { return "\"" + toolEntry + "\\" + name + "\""; }

    zxtest::TempDir tmp;
    enlistertest::CFixturePrefix fixture;
    zx::CWinePrefix prefix;
    zx::CWineRegistry registry;
    std::string hew;
    std::string tools;
    std::string hewEntry;    // HEW's InstallLocation, with its backslash
    std::string toolEntry;   // the toolkit's InstallPath without its backslash, as the dialog shows it
#ifdef _WIN32
    std::vector<std::unique_ptr<zxtest::TestRegistryValue>> systemEntries;
#endif
};

} // namespace enlistertest
