// zntx module: Modsmith's Edit without the window.
#include "common/numparse.h"
#include "common/platform/appdir.h"
#include "common/platform/oserror.h"
#include "modsmith/core/builder.h"
#include "modsmith/core/e10aprogctl.h"
#include "modsmith/core/modsmithstartup.h"
#include "zntx/commands.h"
#include "zntx/core/args.h"
#include "zntx/core/imagesectors.h"
#include "zntx/core/modulechoice.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace zx {

namespace {

// "NameL16" of the key "NameL16=".
std::string RoutineKeyName(int32_t nSlot)
{
    const std::string key = kRoutineKeys[nSlot];
    return key.substr(0, key.size() - 1);
}

// The command line's own words for a build that failed; the dialog has its own.
std::string BuildFailureText(const BUILD_RESULT& result)
{
    switch (result.status) {
    case BuildStatus::NoRoutine:
        return result.strRoutineFile.empty() ? std::string("the routine slot holds no image")
                                             : "the routine file " + result.strRoutineFile + " is empty";
    case BuildStatus::OutOfMemory:
        return "no memory for the module";
    case BuildStatus::BadRoutineLength:
        return "the routine file " + result.strRoutineFile + " holds " + std::to_string(result.dwRoutineLength) +
               " bytes; a module needs a routine of exactly " + std::to_string(kRoutineLength) + " bytes";
    case BuildStatus::NoEraseRuns:
        return "no erase sectors were given for the module";
    case BuildStatus::WriteFailed:
        return "cannot write " + result.strPath + ": " + ErrorText(result.dwError);
    default:
        return "the module could not be built";
    }
}

struct ModuleOptions {
    std::string strCatalogue;
    bool bList = false;
    ModuleChoice choice;
    std::vector<std::string> erase;
    std::string strEraseFor;
};

std::string JoinEntries(const std::vector<std::string>& entries)
{
    std::string out;
    for (const std::string& e : entries)
        out += (out.empty() ? "" : ", ") + e;
    return out;
}

void PrintDevices()
{
    const std::vector<DeviceRow> rows = ListDevices();
    size_t wMaker = 5, wTitle = 5, wAccess = 6, wSectors = 7;
    for (const DeviceRow& r : rows) {
        wMaker = std::max(wMaker, r.strMaker.size());
        wTitle = std::max(wTitle, r.strTitle.size());
        wAccess = std::max(wAccess, r.strAccess.size());
        wSectors = std::max(wSectors, r.strSectors.size());
    }
    const int m = static_cast<int>(wMaker), t = static_cast<int>(wTitle), a = static_cast<int>(wAccess),
              s = static_cast<int>(wSectors);
    std::printf("%-*s  %-*s  %-*s  %-8s  %-4s  %-*s  %s\n", m, "MAKER", t, "TITLE", a, "ACCESS", "SIZE", "TYPE", s,
                "SECTORS", "BUS SIZE");
    for (const DeviceRow& r : rows)
        std::printf("%-*s  %-*s  %-*s  %08X  %-4d  %-*s  %s\n", m, r.strMaker.c_str(), t, r.strTitle.c_str(), a,
                    r.strAccess.c_str(), r.dwSize, r.nType, s, r.strSectors.c_str(),
                    JoinEntries(r.busEntries).c_str());
}

// The sectors of one device as the erase list shows them, for choosing --erase.
int PrintDevice(const ModuleOptions& o)
{
    ModuleChoice probe = o.choice;
    probe.bEraseAll = true;
    probe.eraseAddrs.clear();
    MODULE_CONFIG config;
    std::string error;
    if (!MakeModuleConfig(probe, config, error))
        return Report(kExitUsage, error);
    for (const DeviceRow& r : ListDevices()) {
        if (r.nIndex != config.nFlash)
            continue;
        std::printf("%s  %s\naccess widths %s, sectors %s, size %08X, type %d\nBus Size entries: %s\n",
                    r.strMaker.c_str(), r.strTitle.c_str(), r.strAccess.c_str(), r.strSectors.c_str(), r.dwSize,
                    r.nType, JoinEntries(r.busEntries).c_str());
    }
    std::printf("sectors on Bus Size %s at base %s:\n", config.strBusText.c_str(),
                FormatHex8(config.dwBaseAddr, HexCase::Upper).c_str());
    for (uint32_t addr : SectorAddresses(config.nFlash, config.strBusText, config.dwBaseAddr))
        std::printf("  %s\n", FormatHex8(addr, HexCase::Upper).c_str());
    return kExitOk;
}

// The sectors the image's data touch become the erase list, as zntx sectors prints them.
int EraseFor(ModuleOptions& o)
{
    ImageSectors found;
    std::string error, where;
    switch (SectorsOfImage(o.strEraseFor, o.choice, found, error, where)) {
    case SectorsFault::None:
        break;
    case SectorsFault::Image:
        return Report(kExitInput, error, where);
    case SectorsFault::Choice:
        return Report(kExitUsage, "--erase-for: " + error, where);
    }
    // A module that erases only part of what the image covers would leave the rest unwritable.
    if (!found.outside.empty()) {
        const DataSpan& s = found.outside.front();
        return Report(kExitUsage,
                      "data at " + FormatHex8(static_cast<uint32_t>(s.start), HexCase::Upper) + "-" +
                          FormatHex8(static_cast<uint32_t>(s.end - 1), HexCase::Upper) + " lies outside " +
                          o.choice.strDevice + " (zntx sectors shows the sectors)",
                      where);
    }
    if (found.positions.empty())
        return Report(kExitUsage, "the image holds no data: no sector to erase", where);
    const std::vector<uint32_t> addrs = found.EraseAddresses();
    o.choice.eraseAddrs.insert(o.choice.eraseAddrs.end(), addrs.begin(), addrs.end());
    return kExitOk;
}

int RunModule(ModuleOptions& o)
{
    std::string dir, loadError;
    if (!LoadCatalogueFolder(o.strCatalogue, dir, loadError))
        return Report(kExitInput, loadError);
    o.choice.strProgramDir = dir;

    for (const std::string& e : o.erase) {
        uint32_t addr = 0;
        if (e == "all" || e == "ALL")
            o.choice.bEraseAll = true;
        else if (ParseHexArg(e, addr))
            o.choice.eraseAddrs.push_back(addr);
        else
            return Report(kExitUsage, "--erase: '" + e + "' is neither a hex address nor all");
    }
    if (o.bList)
        return o.choice.strDevice.empty() ? (PrintDevices(), kExitOk) : PrintDevice(o);
    if (o.choice.strDevice.empty())
        return Report(kExitUsage, "--device is required (zntx module --list shows the devices)");
    if (!o.strEraseFor.empty())
        if (int status = EraseFor(o))
            return status;
    if (o.erase.empty() && o.strEraseFor.empty())
        return Report(kExitUsage, "--erase is required: sector addresses or all (or --erase-for IMAGE)");
    if (o.choice.strOutputPath.empty())
        return Report(kExitUsage, "--output is required");

    MODULE_CONFIG config;
    std::string error;
    if (!MakeModuleConfig(o.choice, config, error))
        return Report(kExitUsage, error);
    const BUILD_RESULT result = BuildModule(config);
    switch (result.status) {
    case BuildStatus::Built:
        std::printf("%s: module of %u bytes at %s, %s on Bus Size %s, routine %s\n", config.strOutputPath.c_str(),
                    result.dwModuleLength, FormatHex8(config.dwModuleAddr, HexCase::Upper).c_str(),
                    o.choice.strDevice.c_str(), config.strBusText.c_str(), RoutineKeyName(result.nSlot).c_str());
        return kExitOk;
    case BuildStatus::WriteFailed:
        return Report(kExitOutput, BuildFailureText(result));
    case BuildStatus::NoRoutine:
        return Report(kExitInput, "the catalogue has no routine for this device, byte order and width (" +
                                      RoutineKeyName(result.nSlot) + " in " + kProgListName + ")");
    case BuildStatus::UnsupportedLayout:
        return Report(kExitUsage, "a device of Type 3 cannot be driven on Bus Size " + config.strBusText);
    default:
        return Report(kExitInput, BuildFailureText(result));
    }
}

} // namespace

Command AddModuleCommand(CLI::App& app)
{
    auto o = std::make_shared<ModuleOptions>();
    CLI::App* sub = app.add_subcommand("module", "Build a flash-writer module as Modsmith's Edit does");
    sub->add_option("--catalogue", o->strCatalogue, "folder of the catalogue (default: the program folder)")
        ->type_name("DIR");
    sub->add_flag("--list", o->bList,
                  "print the devices (maker, title, access widths, size, type, sector layout, Bus Size entries); "
                  "with --device, that device's sector addresses");
    sub->add_option("--cpu", o->choice.strCpu, "SH2, SH2A, SH3, SH4 or SH4A")->capture_default_str();
    sub->add_option("--endian", o->choice.strEndian, "byte order of the target: big or little (SH2, SH2A: big)")
        ->type_name("ORDER");
    sub->add_option("--device", o->choice.strDevice, "flash ROM device by title")->type_name("TITLE");
    sub->add_option("--maker", o->choice.strMaker, "maker of the device, when several share its title")
        ->type_name("NAME");
    sub->add_option("--bus", o->choice.strBus, "Bus Size, such as 16 or \"32(16 x 2)\" (default: the device's first)")
        ->type_name("TEXT");
    AddHexOption(*sub, "--base", o->choice.dwBaseAddr, "flash ROM base address (default 00000000)");
    AddHexOption(*sub, "--module-base", o->choice.dwModuleAddr, "module base address (default 00000000)");
    CLI::Option* erase = sub->add_option("--erase", o->erase, "sectors to erase: their flash addresses, or all")
                             ->delimiter(',')
                             ->type_name("ADDR,...|all");
    sub->add_option("--erase-for", o->strEraseFor,
                    "erase exactly the sectors an image's data touch (as zntx sectors prints them); a binary file lies "
                    "at --base or at the address after '@'")
        ->type_name("FILE[@BASE]")
        ->excludes(erase);
    sub->add_option("-o,--output", o->choice.strOutputPath, "module file to write")->type_name("FILE");
    return {sub, [o] { return RunModule(*o); }};
}

} // namespace zx
