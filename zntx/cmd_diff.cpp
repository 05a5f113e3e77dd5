// zntx diff: two images compared by the data they hold, as the editor would load them: the
// built image first, the one read back from the board second, and what a NOR flash makes of
// each difference; with a device, the sectors of each range and the erase list.
#include "common/numparse.h"
#include "common/srecord_record.h"
#include "hexwright/core/imagestore.h"
#include "modsmith/core/sectors.h"
#include "zntx/commands.h"
#include "zntx/core/args.h"
#include "zntx/core/editorblocks.h"
#include "zntx/core/imagesectors.h"
#include "zntx/core/imagesource.h"
#include "zntx/progress.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>

namespace zx {

namespace {

// Compares two images by address and prints each range where they disagree, as text or as one JSON
// object. CLI11 fills the options, then RunDiff resolves the device if one was named, loads A and
// then B, and passes their segments to DiffImages. Both printers take the same list of ranges and,
// when there is a device, ask the DeviceView for the sectors of each range and for the erase list.
// The order of the images matters, since the erase verdict and the "only in" labels depend on
// which one is A. The exit status tells a script whether any range was found.
struct DiffOptions {
    std::string strA;
    std::string strB;
    std::string strCatalogue;
    ModuleChoice choice; // the device, its Bus Size and the base (also where binary files lie)
    bool bBlocks = false;
    bool bJson = false;
};

// These words are part of the JSON output that scripts read; the text output has its own labels in
// PrintText. The switch has no default, so a compiler can warn when a new kind has no word here.
const char* KindName(DiffKind kind)
{
    switch (kind) {
    case DiffKind::Differ: return "differ";
    case DiffKind::OnlyInA: return "only-a";
    case DiffKind::OnlyInB: return "only-b";
    }
    return "";
}

// One set of words serves both outputs: the text prints them as they are, the JSON passes them
// through JsonWord first.
const char* VerdictName(FlashVerdict verdict)
{
    switch (verdict) {
    case FlashVerdict::NeedsErase: return "needs erase";
    case FlashVerdict::NotProgrammed: return "not programmed";
    case FlashVerdict::Other: return "other";
    }
    return "";
}

// "needs erase" as a JSON word.
std::string JsonWord(const char* text)
{
    std::string word = text;
    // "not programmed" becomes "not-programmed", while "other" has no space and stays as it is.
    for (char& c : word)
        if (c == ' ')
            c = '-';
    return word;
}

// The chosen device laid over the compared addresses: the record readers' 29 bits.
struct DeviceView {
    DeviceOnBus device;
    uint32_t base = 0;

    // The ranges are in 29 bits, so the base is cut to 29 bits as well before the two are matched:
    // a base of A0000000 counts as 00000000 here. With the upper bits left in, the ranges would
    // seem to lie far below the device.
    SectorUse UseOf(const DiffRange& r) const { return device.layout.Use(base & kAddressMask29, {{r.start, r.end}}); }
    std::string EraseList(const std::vector<DiffRange>& ranges) const
    {
        // Just the ranges whose verdict calls for an erase pick sectors, and they are looked up
        // with the masked base, as in UseOf. StartAddresses then gets the base as the user gave
        // it, upper three bits included.
        const std::vector<int> sectors = device.layout.Touched(base & kAddressMask29, NeedsEraseSpans(ranges));
        return FormatEraseList(device.layout.StartAddresses(base, sectors));
    }
};

// "sector 3", "sectors 3-5", "sector 7 and outside", "outside".
std::string SectorText(const SectorUse& use)
{
    // Reads no more than the two ends of positions, so the wording relies on an ascending list
    // without gaps. A range can lie partly in the device and partly beyond it, and then both
    // halves of the text are joined.
    std::string text;
    if (!use.positions.empty()) {
        const int first = use.positions.front(), last = use.positions.back();
        text = first == last ? "sector " + std::to_string(first)
                             : "sectors " + std::to_string(first) + "-" + std::to_string(last);
    }
    if (!use.outside.empty())
        text += text.empty() ? "outside" : " and outside";
    return text;
}

// One image read, and with bBlocks laid out as the editor marks it.
struct Image {
    CImageSource source;
    CEditorBlocks blocks;
    std::string path;
    // Points into source or blocks of this same object. An Image must therefore stay where it is
    // once Load has filled it, and outlive any use of the segments: a copy would still point into
    // the first one.
    const std::vector<ImageSegment>* pSegments = nullptr;
};

// Fills image in place and returns kExitOk, or reports the failure and returns its status. RunDiff
// treats any nonzero status as a failure, which relies on kExitOk being zero.
int Load(const std::string& text, const DiffOptions& o, Image& image)
{
    PathFields pf;
    std::string error;
    // The 1 allows a single field after the name, the base address. A file given without it falls
    // back to --base, so two binary files can be compared although they were saved from different
    // addresses.
    if (!ParsePathFields(text, 1, pf, error))
        return Report(kExitUsage, error);
    image.path = pf.path;
    CTerminalProgress progress("reading " + image.path);
    if (!image.source.LoadByContent(image.path, pf.fields[0].value_or(o.choice.dwBaseAddr), &progress))
        return Report(kExitInput, image.source.Failure().text, image.source.Failure().Where(image.path));
    image.pSegments = &image.source.Segments();
    if (o.bBlocks) {
        // The blocks are counted from --base for both images, even when a file named its own base,
        // so that the block edges of A and B fall on the same addresses. The base is masked
        // because the segments are in 29 bits.
        if (!image.blocks.Make(image.source.Segments(), o.choice.dwBaseAddr & kAddressMask29))
            return Report(kExitInput,
                          "--blocks: its data spans more than the editor's largest image (" +
                              FormatHex8(kMaxImageSize, HexCase::Upper) + " bytes)",
                          image.path);
        // From here on the comparison sees the padded blocks instead of the segments as read.
        image.pSegments = &image.blocks.Segments();
    }
    return kExitOk;
}

void PrintText(const std::string& pathA, const std::string& pathB, const std::vector<DiffRange>& found,
               const std::optional<DeviceView>& dev)
{
    // Indexed by the numeric value of DiffKind, so the labels must stand in the order of its
    // enumerators, and a new kind needs a new entry here. The padding keeps the columns aligned.
    static const char* const labels[3] = {"differ   ", "only in A", "only in B"};
    for (const DiffRange& r : found) {
        // end is one past the last byte, while the output names the last byte itself: start 100
        // and end 140 (hex) print as 00000100-0000013F.
        std::printf("%s  %s-%s  %" PRIu64 " bytes  %s", labels[static_cast<int>(r.kind)],
                    FormatHex8(r.start, HexCase::Upper).c_str(), FormatHex8(r.end - 1, HexCase::Upper).c_str(),
                    r.size(), VerdictName(r.verdict));
        if (dev)
            std::printf("  %s", SectorText(dev->UseOf(r)).c_str());
        std::printf("\n");
    }
    if (found.empty()) {
        std::printf("%s and %s hold the same data\n", pathA.c_str(), pathB.c_str());
    } else {
        const DiffSummary sum = SummarizeDiff(found);
        std::printf("%" PRIu64 " bytes differ in %" PRIu64 " ranges, %" PRIu64 " bytes in %" PRIu64
                    " ranges need erase; %" PRIu64 " bytes in %" PRIu64 " ranges are only in one image\n",
                    sum.differBytes, sum.differRanges, sum.eraseBytes, sum.eraseRanges, sum.onlyBytes, sum.onlyRanges);
    }
    if (dev) {
        const std::string list = dev->EraseList(found);
        // The erase line is printed whenever a device was given, even if nothing needs erasing; it
        // is then the bare word, without a trailing space.
        std::printf("erase%s%s\n", list.empty() ? "" : " ", list.c_str());
    }
}

// Writes the object piece by piece, so each part must place its own commas. Paths, device and bus
// go through JsonString because they may hold quotes or backslashes; the kind and verdict words
// are fixed and need no escaping. The sector and device keys appear just when a device was given.
void PrintJson(const std::string& pathA, const std::string& pathB, const std::vector<DiffRange>& found,
               const DiffOptions& o, const std::optional<DeviceView>& dev)
{
    std::printf("{\"a\":%s,\"b\":%s,\"equal\":%s,\"ranges\":[", JsonString(pathA).c_str(), JsonString(pathB).c_str(),
                found.empty() ? "true" : "false");
    for (size_t i = 0; i < found.size(); ++i) {
        const DiffRange& r = found[i];
        std::printf("%s{\"kind\":\"%s\",\"verdict\":\"%s\",\"start\":\"%s\",\"last\":\"%s\",\"size\":%" PRIu64,
                    i ? "," : "", KindName(r.kind), JsonWord(VerdictName(r.verdict)).c_str(),
                    FormatHex8(r.start, HexCase::Upper).c_str(), FormatHex8(r.end - 1, HexCase::Upper).c_str(),
                    r.size());
        if (dev) {
            const SectorUse use = dev->UseOf(r);
            // A range wholly outside the device has no sector to name, and front() or back() on an
            // empty list would be undefined, so both keys become null.
            if (use.positions.empty())
                std::printf(",\"first_sector\":null,\"last_sector\":null");
            else
                std::printf(",\"first_sector\":%d,\"last_sector\":%d", use.positions.front(), use.positions.back());
            std::printf(",\"outside\":%s", use.outside.empty() ? "false" : "true");
        }
        std::printf("}");
    }
    const DiffSummary sum = SummarizeDiff(found);
    std::printf("],\"summary\":{\"differ_bytes\":%" PRIu64 ",\"differ_ranges\":%" PRIu64 ",\"erase_bytes\":%" PRIu64
                ",\"erase_ranges\":%" PRIu64 ",\"only_bytes\":%" PRIu64 ",\"only_ranges\":%" PRIu64 "}",
                sum.differBytes, sum.differRanges, sum.eraseBytes, sum.eraseRanges, sum.onlyBytes, sum.onlyRanges);
    if (dev)
        std::printf(",\"device\":%s,\"bus\":%s,\"base\":\"%s\",\"erase\":%s", JsonString(o.choice.strDevice).c_str(),
                    JsonString(dev->device.bus).c_str(), FormatHex8(dev->base, HexCase::Upper).c_str(),
                    JsonString(dev->EraseList(found)).c_str());
    std::printf("}\n");
}

int RunDiff(DiffOptions& o)
{
    // The device first: a wrong name is found before two images of up to 512 MiB are read.
    std::optional<DeviceView> dev;
    if (!o.choice.strDevice.empty()) {
        std::string dir, error;
        if (!LoadCatalogueFolder(o.strCatalogue, dir, error))
            return Report(kExitInput, error);
        // ResolveDeviceAndBus receives the catalogue folder through choice, so this has to be set
        // before the call.
        o.choice.strProgramDir = dir;
        dev.emplace();
        dev->base = o.choice.dwBaseAddr;
        if (!ResolveDeviceAndBus(o.choice, dev->device, error))
            return Report(kExitUsage, error);
    }
    Image a, b;
    if (int status = Load(o.strA, o, a))
        return status;
    if (int status = Load(o.strB, o, b))
        return status;
    const std::vector<DiffRange> found = DiffImages(*a.pSegments, *b.pSegments);
    if (o.bJson)
        PrintJson(a.path, b.path, found, o, dev);
    else
        PrintText(a.path, b.path, found, dev);
    return found.empty() ? kExitOk : kExitDiffers;
}

} // namespace

Command AddDiffCommand(CLI::App& app)
{
    // The options below keep references to the fields of this object, and they are used after this
    // function has returned. The callback holds a copy of the pointer, which keeps the object
    // alive.
    auto o = std::make_shared<DiffOptions>();
    CLI::App* sub = app.add_subcommand(
        "diff",
        "Compare the built image (A) with another, such as the flash read back (B), by the data they hold: ranges "
        "whose bytes differ, each with what a NOR flash makes of it (needs erase: a bit is 1 in A and 0 in B; not "
        "programmed: B holds FF; other), and ranges only one of them holds. S-record, Intel HEX or ELF (by content) or "
        "binary (*.bin) files. Addresses are compared in 29 bits, as the editor reads records. With --device, "
        "the sectors of each range and the erase list of those that need erase. Exit status 1 when they differ.");
    sub->add_option("A", o->strA, "the built image; a binary file may name its own base address after '@'")
        ->required()
        ->type_name("FILE[@BASE]");
    sub->add_option("B", o->strB, "the other image, such as the flash read back")->required()->type_name("FILE[@BASE]");
    AddHexOption(*sub, "--base", o->choice.dwBaseAddr,
                 "flash address of the first byte of binary files, and the flash ROM base address with --device "
                 "(default 00000000)");
    // false leaves --device optional: without it the comparison runs the same, but no sectors are
    // shown.
    AddDeviceOptions(*sub, o->choice, o->strCatalogue, false);
    sub->add_flag("--blocks", o->bBlocks,
                  "hold each file's data as the editor's Open marks it: from its first to its last byte in whole "
                  "64-byte blocks counted from --base, bytes no record placed as FF; Hexwright's compare finds the "
                  "same ranges");
    sub->add_flag("--json", o->bJson, "print one JSON object instead of text");
    return {sub, [o] { return RunDiff(*o); }};
}

} // namespace zx
