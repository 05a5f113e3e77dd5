/*
 * Works out which flash sectors an image's data touch. SectorsOfImage splits the argument, has
 * ReadImageSpans turn the file into address spans, and passes these to FindImageSectors, which
 * resolves the device and matches spans with sectors. The device lookups go to the shared
 * catalogue, so LoadCatalogueFolder has to succeed before them.
 */
#include "zntx/core/imagesectors.h"

#include "common/platform/appdir.h"
#include "modsmith/core/modsmithstartup.h"
#include "modsmith/core/pdatactl.h"
#include "common/srecord_record.h"
#include "zntx/core/args.h"
#include "zntx/core/imagesource.h"

namespace zx {

bool LoadCatalogueFolder(const std::string& given, std::string& dir, std::string& error)
{
    dir = given.empty() ? ProgramDirectory() : given;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    // The catalogue alone: Modsmith's settings file is neither created nor read.
    LoadError loadError;
    if (LoadModsmithCatalogues(dir, loadError))
        return true;
    error = "cannot load the catalogue: " + loadError.Text();
    return false;
}

bool ReadImageSpans(const std::string& path, uint32_t dwBinaryBase, std::vector<DataSpan>& spans,
                    FileFailure& failure)
{
    CImageSource source;
    if (!source.LoadByContent(path, dwBinaryBase)) {
        failure = source.Failure();
        return false;
    }
    spans.clear();
    // Only addresses are copied, so the spans stay valid when source and its bytes go away on
    // return.
    for (const ImageSegment& s : source.Segments())
        spans.push_back(DataSpan{s.start, s.start + s.size});
    return true;
}

std::vector<uint32_t> ImageSectors::EraseAddresses() const
{
    std::vector<uint32_t> addrs;
    for (int p : positions)
        addrs.push_back(SectorStart(p));
    return addrs;
}

bool FindImageSectors(const ModuleChoice& choice, const std::vector<DataSpan>& spans, ImageSectors& out,
                      std::string& error)
{
    // The device and Bus Size are resolved as the module build resolves them.
    ModuleChoice probe = choice;
    // MakeModuleConfig refuses a choice that selects no sector, and also an address where none
    // starts. Selecting all and dropping the caller's addresses keeps both checks from stopping a
    // mere lookup.
    probe.bEraseAll = true;
    probe.eraseAddrs.clear();
    MODULE_CONFIG config;
    if (!MakeModuleConfig(probe, config, error))
        return false;
    out = ImageSectors{};
    out.nFlash = config.nFlash;
    out.strBus = config.strBusText;
    out.dwBase = config.dwBaseAddr;
    ParseSectorLayout(thePDataCtl.GetSectorBlock(config.nFlash), ParseChipCount(config.strBusText), out.offsets);
    // The spans are in 29 bits, so the base is folded to match: A0000000 becomes 00000000.
    // out.dwBase keeps the full address.
    out.positions = SectorsTouched(out.offsets, config.dwBaseAddr & kAddressMask29, spans);
    out.outside = SpansOutsideSectors(out.offsets, config.dwBaseAddr & kAddressMask29, spans);
    return true;
}

SectorsFault SectorsOfImage(const std::string& imageArg, const ModuleChoice& choice, ImageSectors& out,
                            std::string& error, std::string& where)
{
    PathFields pf;
    if (!ParsePathFields(imageArg, 1, pf, error))
        return SectorsFault::Choice;
    where = pf.path;
    std::vector<DataSpan> spans;
    FileFailure failure;
    // An empty or absent base field falls back to the flash ROM base.
    if (!ReadImageSpans(pf.path, pf.fields[0].value_or(choice.dwBaseAddr), spans, failure)) {
        error = failure.text;
        where = failure.Where(pf.path);
        return SectorsFault::Image;
    }
    if (FindImageSectors(choice, spans, out, error))
        return SectorsFault::None;
    where.clear();   // the device or Bus Size is at fault, not the image
    return SectorsFault::Choice;
}

} // namespace zx
