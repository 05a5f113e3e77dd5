// Enlister's lookup and registration in one run, printed line by line, so that the Windows
// build and the Linux build can be compared on the same Wine prefix: the Windows build asks
// the registry itself (Wine's registry server), the Linux build reads the prefix's system.reg.
//   registry_probe              the Windows build
//   registry_probe PREFIX       the Linux build, on the Wine prefix in the folder PREFIX
// The exit status is 0 whatever was found: the printed lines and the tool database are what is
// compared.
#include "enlister/core/codepage.h"
#include "enlister/core/installdirs.h"
#include "enlister/core/registration.h"
#include "enlister/core/tooldatabase.h"
#include "enlister/core/hostregistry.h"
#include "enlister/core/wineprefix.h"

#include <cstdio>

namespace {

// The status's path and error code are left out: the one is a host path on Linux and a
// Windows path on Windows, the other an errno or a Windows error code.
const char* StepName(zx::ToolDbStep step)
{
    switch (step) {
    case zx::ToolDbStep::Done: return "done";
    case zx::ToolDbStep::MapFolder: return "map-folder";
    case zx::ToolDbStep::EncodeFolder: return "encode-folder";
    case zx::ToolDbStep::OpenDatabase: return "open-database";
    case zx::ToolDbStep::CreateWorkFile: return "create-work-file";
    case zx::ToolDbStep::ReadDatabase: return "read-database";
    case zx::ToolDbStep::WriteWorkFile: return "write-work-file";
    case zx::ToolDbStep::NoToolSection: return "no-tool-section";
    case zx::ToolDbStep::ReplaceDatabase: return "replace-database";
    }
    return "unknown";
}

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    (void)argv;
    if (argc != 1) {
        std::fprintf(stderr, "usage: registry_probe\n");
        return 2;
    }
    const zx::CWinePrefix prefix;
#else
    if (argc != 2) {
        std::fprintf(stderr, "usage: registry_probe PREFIX\n");
        return 2;
    }
    const zx::CWinePrefix prefix(argv[1]);
#endif
    const std::unique_ptr<zx::IRegistryReader> host = zx::OpenHostRegistry(prefix);
    const zx::IRegistryReader& registry = *host;
    const unsigned codePage = zx::AnsiCodePage(registry);
    zx::InstallDirs dirs;
    const bool found = zx::FindInstallDirs(registry, dirs);
    std::printf("uninstall  %s\nhew        %s\ntools      %s\ncode page  %u\n", found ? "found" : "missing",
                dirs.strHewDir.c_str(), dirs.strToolDir.c_str(), codePage);
    // As the dialog: Register is offered only with both folders filled in.
    if (dirs.strHewDir.empty() || dirs.strToolDir.empty()) {
        std::printf("register   not offered\n");
        return 0;
    }
    zx::ToolDbStatus status;
    const int result = zx::RegisterTools(prefix, codePage, dirs.strHewDir, dirs.strToolDir, &status);
    std::printf("register   %d %s\n", result, StepName(status.step));
    return 0;
}
