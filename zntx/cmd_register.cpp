// zntx register: Enlister's update of HEW's tool database, without the window.
#include "common/platform/oserror.h"
#include "common/platform/filesystem.h"
#include "enlister/core/codepage.h"
#include "enlister/core/hostregistry.h"
#include "enlister/core/installdirs.h"
#include "enlister/core/registration.h"
#include "enlister/core/tooldatabase.h"
#include "enlister/core/wineprefix.h"
#include "zntx/commands.h"

#include <cstdio>
#include <memory>

namespace zx {

namespace {

struct RegisterOptions {
    std::string strPrefix;
    std::string strHewDir;
    std::string strToolDir;
    bool bShow = false;
};

std::string StepText(const ToolDbStatus& status, const std::string& hewDir, const std::string& toolDir)
{
    const std::string why = status.error ? ": " + ErrorText(status.error) : std::string();
    switch (status.step) {
    case ToolDbStep::Done: return {};
    case ToolDbStep::MapFolder: return "a folder in Windows form names a drive the Wine prefix does not have";
    case ToolDbStep::EncodeFolder:
        return "the tools folder " + toolDir + " cannot be written in HEW's code page or in one quoted line";
    case ToolDbStep::OpenDatabase: return "cannot open " + hewDir + "/" + kToolDatabaseName + why;
    case ToolDbStep::CreateWorkFile: return "cannot create the work file in " + toolDir + why;
    case ToolDbStep::ReadDatabase: return "cannot read " + hewDir + "/" + kToolDatabaseName + why;
    case ToolDbStep::WriteWorkFile: return "cannot write the work file in " + toolDir + why;
    case ToolDbStep::NoToolSection:
        return hewDir + "/" + kToolDatabaseName + " has no " + kNewToolsSection + " section";
    case ToolDbStep::ReplaceDatabase: return "cannot replace " + hewDir + "/" + kToolDatabaseName + why;
    }
    return "registration failed";
}

int RunRegister(const RegisterOptions& o)
{
    // On Windows HEW and zntx see the same folders and registry: the prefix stays empty.
    const CWinePrefix prefix(kWindowsHost       ? std::string()
                             : o.strPrefix.empty() ? CWinePrefix::DefaultDirectory()
                                                   : o.strPrefix);
    // Without HEW's entries (no prefix or registry file off Windows) the folders must be given.
    const std::unique_ptr<IRegistryReader> registry = OpenHostRegistry(prefix);
    InstallDirs dirs{o.strHewDir, o.strToolDir};
    if (o.strHewDir.empty() || o.strToolDir.empty()) {
        InstallDirs found;
        FindInstallDirs(*registry, found);
        if (dirs.strHewDir.empty())
            dirs.strHewDir = found.strHewDir;
        if (dirs.strToolDir.empty())
            dirs.strToolDir = found.strToolDir;
    }
    if (o.bShow) {
        if (!kWindowsHost)
            std::printf("prefix  %s\n", prefix.Directory().c_str());
        std::printf("hew     %s\ntools   %s\n", dirs.strHewDir.c_str(), dirs.strToolDir.c_str());
        return kExitOk;
    }
    if (dirs.strHewDir.empty())
        return Report(kExitUsage, std::string("HEW's folder is not in ") + kUninstallSource +
                                      " uninstall entries (\"" + kHewDisplayName + "\"); give --hew");
    if (dirs.strToolDir.empty())
        return Report(kExitUsage, std::string("the tools' folder is not in ") + kUninstallSource +
                                      " uninstall entries (\"" + kToolkitEntry + "\"); give --tools");
    ToolDbStatus status;
    if (RegisterTools(prefix, AnsiCodePage(*registry), dirs.strHewDir, dirs.strToolDir, &status) != 1) {
        const bool input = status.step == ToolDbStep::MapFolder || status.step == ToolDbStep::EncodeFolder ||
                           status.step == ToolDbStep::NoToolSection || status.step == ToolDbStep::OpenDatabase ||
                           status.step == ToolDbStep::ReadDatabase;
        return Report(input ? kExitInput : kExitOutput, StepText(status, dirs.strHewDir, dirs.strToolDir));
    }
    std::printf("registered %s and %s of %s in %s\n", kModsmithToolFile, kHexwrightToolFile, dirs.strToolDir.c_str(),
                dirs.strHewDir.c_str());
    return kExitOk;
}

} // namespace

Command AddRegisterCommand(CLI::App& app)
{
    auto o = std::make_shared<RegisterOptions>();
    CLI::App* sub = app.add_subcommand("register", std::string("Register Modsmith and Hexwright in HEW's tool database, "
                                                               "as Enlister does; folders not given are looked up in ") +
                                                       kUninstallSource + " uninstall entries");
    sub->add_option("--hew", o->strHewDir, "HEW's folder, as a folder of this machine or in Windows form")
        ->type_name("DIR");
    sub->add_option("--tools", o->strToolDir, "the folder of Modsmith.hrf and Hexwright.hrf")->type_name("DIR");
    // On Windows there is no prefix: HEW's entries are in the system's registry.
    if (!kWindowsHost) {
        sub->add_option("--prefix", o->strPrefix, "the Wine prefix (default: $WINEPREFIX, else ~/.wine)")
            ->type_name("DIR");
    }
    sub->add_flag("--show", o->bShow,
                  kWindowsHost ? "print the two folders that would be used, and stop"
                               : "print the prefix and the two folders that would be used, and stop");
    return {sub, [o] { return RunRegister(*o); }};
}

} // namespace zx
