// zntx sum: the checksums of a range of the image `zntx image` would build, the figures the
// target's boot code will compute over the same bytes.
#include "common/numparse.h"
#include "hexwright/core/checksum.h"
#include "hexwright/core/imagedocument.h"
#include "zntx/core/args.h"
#include "zntx/commands.h"
#include "zntx/imageinput.h"

#include <cstdio>
#include <memory>

namespace zx {

namespace {

struct SumOptions {
    ImageInput image;
    std::string strRange;
    std::vector<std::string> algos;
    bool bJson = false;
};

std::string AlgoNames()
{
    std::string names;
    for (const ChecksumInfo& info : ChecksumAlgorithms())
        names += (names.empty() ? "" : ", ") + std::string(info.optionName);
    return names;
}

int RunSum(SumOptions& o)
{
    std::vector<ChecksumAlgo> algos;
    for (const std::string& name : o.algos) {
        const std::optional<ChecksumAlgo> algo = ChecksumFromOptionName(name);
        if (!algo)
            return Report(kExitUsage, "--algo: '" + name + "' is none of " + AlgoNames());
        algos.push_back(*algo);
    }
    if (algos.empty())
        for (const ChecksumInfo& info : ChecksumAlgorithms())
            algos.push_back(info.algo);
    // Read before the file, so that a mistyped range costs no load.
    uint32_t start = 0, size = 0;
    if (!o.strRange.empty()) {
        const size_t colon = o.strRange.find(':');
        if (colon == std::string::npos || !ParseHexArg(o.strRange.substr(0, colon), start) ||
            !ParseHexArg(o.strRange.substr(colon + 1), size))
            return Report(kExitUsage, "--range: '" + o.strRange + "' is not START:SIZE in hex");
    }

    CImageDocument doc;
    if (int status = OpenImageInput(o.image, doc))
        return status;
    const CImageParams& params = doc.Params();
    DataSpan span;
    const char* source;       // for --json
    const char* sourceText;
    if (!o.strRange.empty()) {
        const std::optional<DataSpan> given = ImageOffsetsOf(params.m_dwBaseAddr, params.m_dwSize, start, size);
        if (!given)
            return Report(kExitUsage, "--range: " + FormatHex8(start, HexCase::Upper) + ":" +
                                          FormatHex8(size, HexCase::Upper) + " is empty or not inside the image " +
                                          FormatHex8(params.m_dwBaseAddr, HexCase::Upper) + " + " +
                                          FormatHex8(params.m_dwSize, HexCase::Upper));
        span = *given;
        source = "given";
        sourceText = "given";
    } else {
        span = DefaultChecksumSpan(doc.Range(), params.m_dwSize);
        source = doc.HasData() ? "data" : "image";
        sourceText = doc.HasData() ? "the data range" : "the whole image";
    }
    const std::span<const uint8_t> bytes = doc.Bytes().subspan(span.start, span.size());
    const Endian endian = params.m_endian;
    const std::string first = FormatHex8(params.m_dwBaseAddr + static_cast<uint32_t>(span.start), HexCase::Upper);
    if (o.bJson) {
        std::printf("{\"file\":%s,\"start\":\"%s\",\"size\":\"%s\",\"range\":\"%s\",\"endian\":\"%s\",\"sums\":{",
                    JsonString(o.image.input).c_str(), first.c_str(),
                    FormatHex8(static_cast<uint32_t>(span.size()), HexCase::Upper).c_str(), source,
                    endian == Endian::Big ? "big" : "little");
        for (size_t i = 0; i < algos.size(); ++i)
            std::printf("%s\"%s\":\"%s\"", i ? "," : "", ChecksumInfoOf(algos[i]).optionName,
                        FormatChecksum(algos[i], ComputeChecksum(algos[i], bytes, endian)).c_str());
        std::printf("}}\n");
    } else {
        std::printf("%-18s %s %s (%s)\n", "range", first.c_str(), FormatHex8(static_cast<uint32_t>(span.size()), HexCase::Upper).c_str(),
                    sourceText);
        for (ChecksumAlgo algo : algos)
            std::printf("%-18s %s\n", ChecksumInfoOf(algo).optionName,
                        FormatChecksum(algo, ComputeChecksum(algo, bytes, endian)).c_str());
    }
    return kExitOk;
}

} // namespace

Command AddSumCommand(CLI::App& app)
{
    auto o = std::make_shared<SumOptions>();
    CLI::App* sub = app.add_subcommand(
        "sum", "Checksums of a range of the image 'zntx image' would build from one file: CRCs and sums of bytes, "
               "words and longs (words and longs in the --endian byte order, a trailing partial one counted as if "
               "padded with 00)");
    AddImageInputOptions(*sub, o->image, true);
    sub->add_option("--range", o->strRange,
                    "flash address and size of the bytes summed (default: the data range, else the whole image)")
        ->type_name("START:SIZE");
    sub->add_option("--algo", o->algos, "algorithms, repeated or comma-separated (default: all): " + AlgoNames())
        ->type_name("NAME")
        ->delimiter(',')
        ->allow_extra_args(false);
    sub->add_flag("--json", o->bJson, "print one JSON object instead of text");
    return {sub, [o] { return RunSum(*o); }};
}

} // namespace zx
