// zntx: what Modsmith, Hexwright and Enlister do, from the command line, for build scripts
// and CI. Every rule comes from the programs' cores; this file only dispatches.
#include "zntx/commands.h"

#include "common/platform/appdir.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#define ZX_STR2(x) #x
#define ZX_STR(x) ZX_STR2(x)

int main(int argc, char** argv)
{
    CLI::App app{"zntx: builds flash-writer modules, turns S-record, Intel HEX, ELF and binary files into flash "
                 "images, checks and compares them, names the flash sectors they touch, and registers the tools with "
                 "HEW."};
    app.name("zntx");
    app.require_subcommand(1);
    // Options are --name on every system. CLI11 would also take /name on Windows, and with it a
    // file named from the drive's root ("/images/a.mot") for an unknown option.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "zntx " ZX_STR(ZX_VERSION_MAJOR) "." ZX_STR(ZX_VERSION_MINOR) "." ZX_STR(
                                          ZX_VERSION_PATCH));
    app.footer("Numbers are hex, as in the dialogs. Exit status: 0 success, 1 the images differ (diff), the file "
               "has problems (info), nothing was found (find) or data lies outside the device (sectors), 2 bad "
               "options or choices, 3 an input cannot be read, 4 an output cannot be written.");

    const zx::Command commands[] = {zx::AddModuleCommand(app), zx::AddImageCommand(app), zx::AddInfoCommand(app),
                                    zx::AddDiffCommand(app),   zx::AddSectorsCommand(app), zx::AddRegisterCommand(app),
                                    zx::AddSumCommand(app),    zx::AddFindCommand(app)};
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> args = zx::ProgramArguments(argc, argv);
        std::reverse(args.begin(), args.end());
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return app.exit(e);   // --help, --version
        std::fprintf(stderr, "zntx: %s\nRun 'zntx --help' or 'zntx SUBCOMMAND --help' for the options.\n", e.what());
        return zx::kExitUsage;
    }
    for (const zx::Command& c : commands)
        if (c.pApp->parsed())
            return c.run();
    return zx::kExitUsage;
}
