#pragma once
// A Wine prefix with HEW and the toolkit installed under drive C: (their uninstall entries in
// the 32-bit view of a 64-bit prefix, HEW's database in its folder), or an empty one.

#include "tests/enlister_core/fixtureprefix.h"
#include "tests/support/files.h"
#include "enlister/core/wineprefix.h"
#include "enlister/core/wineregistry.h"

#include <string>

namespace enlistertest {

inline constexpr char kDatabase[] = "[TOOLS]\r\n\"C:\\Other\\x.hrf\"\r\n[NEW_TOOLS]\r\n\r\n[OPTIONS]\r\n";
inline constexpr char kHewWindows[] = "C:\\Tools\\Hew\\";
inline constexpr char kToolWindows[] = "C:\\Zentrix";

inline std::string InstalledRegistry()
{
    const std::string uninstall = "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    return enlistertest::WineRegHeader(true) +
           enlistertest::WineRegKey(uninstall + "{HEW-4.09}", {{"DisplayName", "High-performance Embedded Workshop"},
                                                         {"InstallLocation", "C:\\Tools\\Hew\\"}}) +
           enlistertest::WineRegKey(uninstall + "Zentrix for E10A Trial", {{"InstallPath", "C:\\Zentrix\\"}});
}

struct CDialogSetup {
    explicit CDialogSetup(bool bInstalled)
        : fixture(tmp, bInstalled ? InstalledRegistry() : enlistertest::WineRegHeader(true)),
          prefix(fixture.Dir()),
          hew(fixture.MakeFolder("Tools/Hew")),
          tools(fixture.MakeFolder("Zentrix"))
    {
        zxtest::WriteText(hew + "/hewtools.hdb", kDatabase);
        registry.Load(prefix.RegistryFile());
    }

    std::string Database() const { return zxtest::ReadText(hew + "/hewtools.hdb"); }

    zxtest::TempDir tmp;
    enlistertest::CFixturePrefix fixture;
    zx::CWinePrefix prefix;
    zx::CWineRegistry registry;
    std::string hew;
    std::string tools;
};

} // namespace enlistertest
