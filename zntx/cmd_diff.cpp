// zntx diff: two images compared by the data they hold, as the editor would load them.
#include "common/numparse.h"
#include "zntx/commands.h"
#include "zntx/core/args.h"
#include "zntx/core/imagediff.h"
#include "zntx/core/imagesource.h"
#include "zntx/progress.h"

#include <cinttypes>
#include <cstdio>
#include <memory>

namespace zx {

namespace {

struct DiffOptions {
    std::string strA;
    std::string strB;
    uint32_t dwBase = 0;
    bool bJson = false;
};

const char* KindName(DiffKind kind)
{
    switch (kind) {
    case DiffKind::Differ: return "differ";
    case DiffKind::OnlyInA: return "only-a";
    case DiffKind::OnlyInB: return "only-b";
    }
    return "";
}

int Load(const std::string& text, uint32_t dwBase, CImageSource& source, std::string& path)
{
    PathFields pf;
    std::string error;
    if (!ParsePathFields(text, 1, pf, error))
        return Report(kExitUsage, error);
    path = pf.path;
    CTerminalProgress progress("reading " + path);
    if (!source.LoadByContent(path, pf.fields[0].value_or(dwBase), &progress))
        return Report(kExitInput, source.Failure().text, source.Failure().Where(path));
    return kExitOk;
}

int RunDiff(const DiffOptions& o)
{
    CImageSource a, b;
    std::string pathA, pathB;
    if (int status = Load(o.strA, o.dwBase, a, pathA))
        return status;
    if (int status = Load(o.strB, o.dwBase, b, pathB))
        return status;
    const std::vector<DiffRange> found = DiffImages(a.Segments(), b.Segments());
    if (o.bJson) {
        std::printf("{\"a\":%s,\"b\":%s,\"equal\":%s,\"ranges\":[", JsonString(pathA).c_str(),
                    JsonString(pathB).c_str(), found.empty() ? "true" : "false");
        for (size_t i = 0; i < found.size(); ++i)
            std::printf("%s{\"kind\":\"%s\",\"start\":\"%s\",\"last\":\"%s\",\"size\":%" PRIu64 "}", i ? "," : "",
                        KindName(found[i].kind), FormatHex8(found[i].start, HexCase::Upper).c_str(),
                        FormatHex8(found[i].end - 1, HexCase::Upper).c_str(), found[i].end - found[i].start);
        std::printf("]}\n");
    } else {
        static const char* const labels[3] = {"differ   ", "only in A", "only in B"};
        for (const DiffRange& r : found)
            std::printf("%s  %s-%s  %" PRIu64 " bytes\n", labels[static_cast<int>(r.kind)],
                        FormatHex8(r.start, HexCase::Upper).c_str(), FormatHex8(r.end - 1, HexCase::Upper).c_str(),
                        r.end - r.start);
        if (found.empty())
            std::printf("%s and %s hold the same data\n", pathA.c_str(), pathB.c_str());
    }
    return found.empty() ? kExitOk : kExitDiffers;
}

} // namespace

Command AddDiffCommand(CLI::App& app)
{
    auto o = std::make_shared<DiffOptions>();
    CLI::App* sub = app.add_subcommand(
        "diff",
        "Compare two images by the data they hold: ranges whose bytes differ and ranges only one of them "
        "holds. S-record, Intel HEX or ELF (by content) or binary (*.bin) files. Addresses are compared in 29 bits, "
        "as the editor reads records. Exit status 1 when they differ.");
    sub->add_option("A", o->strA, "first image; a binary file may name its own base address after '@'")
        ->required()
        ->type_name("FILE[@BASE]");
    sub->add_option("B", o->strB, "second image")->required()->type_name("FILE[@BASE]");
    AddHexOption(*sub, "--base", o->dwBase, "flash address of the first byte of binary files (default 00000000)");
    sub->add_flag("--json", o->bJson, "print one JSON object instead of text");
    return {sub, [o] { return RunDiff(*o); }};
}

} // namespace zx
