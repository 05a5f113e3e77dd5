// zntx sectors: the flash sectors of a device that an image's data touch, for scripts that
// choose what to erase.
#include "common/numparse.h"
#include "modsmith/core/mechactl.h"
#include "modsmith/core/pdatactl.h"
#include "zntx/commands.h"
#include "zntx/core/args.h"
#include "zntx/core/imagesectors.h"

#include <cinttypes>
#include <cstdio>
#include <memory>

namespace zx {

namespace {

struct SectorsOptions {
    std::string strImage;
    std::string strCatalogue;
    ModuleChoice choice;
    bool bJson = false;
};

std::string EraseList(const ImageSectors& found)
{
    return FormatEraseList(found.EraseAddresses());
}

void PrintText(const SectorsOptions& o, const ImageSectors& found)
{
    std::printf("%s on Bus Size %s at base %s: %zu of %zu sectors\n", o.choice.strDevice.c_str(), found.device.bus.c_str(),
                FormatHex8(found.base, HexCase::Upper).c_str(), found.use.positions.size(), found.device.layout.Count());
    for (int p : found.use.positions)
        std::printf("  %5d  %s-%s  %6u KB\n", p, FormatHex8(found.SectorStart(p), HexCase::Upper).c_str(),
                    FormatHex8(found.SectorStart(p) + found.SectorSize(p) - 1, HexCase::Upper).c_str(),
                    found.SectorSize(p) / 1024);
    const std::string list = EraseList(found);
    std::printf("erase%s%s\n", list.empty() ? "" : " ", list.c_str());
}

void PrintJson(const SectorsOptions& o, const ImageSectors& found)
{
    std::printf(
        "{\"image\":%s,\"device\":%s,\"maker\":%s,\"bus\":%s,\"base\":\"%s\",\"sector_count\":%zu,\"sectors\":[",
        JsonString(o.strImage).c_str(), JsonString(o.choice.strDevice).c_str(),
        JsonString(GetMakerName(thePDataCtl.GetFlashSerial(found.device.flash))).c_str(), JsonString(found.device.bus).c_str(),
        FormatHex8(found.base, HexCase::Upper).c_str(), found.device.layout.Count());
    for (size_t i = 0; i < found.use.positions.size(); ++i) {
        const int p = found.use.positions[i];
        std::printf("%s{\"index\":%d,\"start\":\"%s\",\"last\":\"%s\",\"size\":%u}", i ? "," : "", p,
                    FormatHex8(found.SectorStart(p), HexCase::Upper).c_str(),
                    FormatHex8(found.SectorStart(p) + found.SectorSize(p) - 1, HexCase::Upper).c_str(),
                    found.SectorSize(p));
    }
    std::printf("],\"erase\":%s,\"outside\":[", JsonString(EraseList(found)).c_str());
    for (size_t i = 0; i < found.use.outside.size(); ++i)
        std::printf("%s{\"start\":\"%s\",\"last\":\"%s\",\"size\":%" PRIu64 "}", i ? "," : "",
                    FormatHex8(found.use.outside[i].start, HexCase::Upper).c_str(),
                    FormatHex8(found.use.outside[i].end - 1, HexCase::Upper).c_str(),
                    found.use.outside[i].end - found.use.outside[i].start);
    std::printf("]}\n");
}

int RunSectors(SectorsOptions& o)
{
    std::string dir, error;
    if (!LoadCatalogueFolder(o.strCatalogue, dir, error))
        return Report(kExitInput, error);
    o.choice.strProgramDir = dir;
    ImageSectors found;
    std::string where;
    switch (SectorsOfImage(o.strImage, o.choice, found, error, where)) {
    case SectorsFault::None:
        break;
    case SectorsFault::Image:
        return Report(kExitInput, error, where);
    case SectorsFault::Choice:
        return Report(kExitUsage, error, where);
    }
    if (o.bJson)
        PrintJson(o, found);
    else
        PrintText(o, found);
    for (const DataSpan& s : found.use.outside)
        Report(kExitDiffers,
               "data at " + FormatHex8(s.start, HexCase::Upper) + "-" + FormatHex8(s.end - 1, HexCase::Upper) +
                   " lies outside " + o.choice.strDevice,
               where);
    return found.use.outside.empty() ? kExitOk : kExitDiffers;
}

} // namespace

Command AddSectorsCommand(CLI::App& app)
{
    auto o = std::make_shared<SectorsOptions>();
    CLI::App* sub = app.add_subcommand(
        "sectors", "Print the sectors of a flash device that an image's data touch, from Modsmith's catalogue and "
                   "sector layout; the last line is the list zntx module --erase takes. Exit status 1 when data lies "
                   "outside the device.");
    sub->add_option("IMAGE", o->strImage,
                    "S-record, Intel HEX, ELF or binary file (*.bin, at --base or at the address after '@')")
        ->required()
        ->type_name("FILE[@BASE]");
    AddDeviceOptions(*sub, o->choice, o->strCatalogue, true);
    AddHexOption(*sub, "--base", o->choice.dwBaseAddr, "flash ROM base address (default 00000000)");
    sub->add_flag("--json", o->bJson, "print one JSON object instead of text");
    return {sub, [o] { return RunSectors(*o); }};
}

} // namespace zx
