// zntx image: Hexwright's Open, Merge, Fill and Save in one run, without the window.
#include "common/imageformat.h"
#include "common/numparse.h"
#include "common/platform/oserror.h"
#include "common/textcase.h"
#include "hexwright/core/imagedocument.h"
#include "hexwright/core/imageload.h"
#include "hexwright/core/imagesave.h"
#include "hexwright/core/memfill.h"
#include "zntx/commands.h"
#include "zntx/core/args.h"
#include "zntx/core/readfailure.h"
#include "zntx/imageinput.h"
#include "zntx/progress.h"

#include <cstdio>
#include <memory>

namespace zx {

namespace {

// Builds a flash image in memory from files and fills, then saves it in up to three formats.
// RunImage checks the parameters, reserves the document, replays --in and --fill in command-line
// order and writes the outputs last, stopping at the first failure. The steps up to loading a file
// (CheckImageParams, ReserveImage, InputLoadRequest, ReportLoadFailure) have external linkage, so
// other commands can build an image by the same rules. They need that order: the checks settle the
// byte order and size that the document is then given.
struct ImageOptions {
    CImageParams params;
    std::string strEndian = "big";
    std::vector<std::string> inputs;
    std::vector<std::string> fills;
    std::vector<std::string> srecOutputs;
    std::vector<std::string> ihexOutputs;
    std::vector<std::string> binOutputs;
    CLI::App* pApp = nullptr;
    // Compared by address with the entries of parse_order() to tell an input from a fill.
    const CLI::Option* pIn = nullptr;
    const CLI::Option* pFill = nullptr;
};

// Names the file and the three values in force, because defaults may have supplied them and the
// user may never have typed the range that missed the data.
int ReportNothingInRange(const CLoadRequest& request)
{
    return Report(kExitInput,
                  "no data falls inside the image (File Start " + FormatHex8(request.dwFileStart, HexCase::Upper) +
                      ", Buffer Start " + FormatHex8(request.dwBufferStart, HexCase::Upper) + ", Size " +
                      FormatHex8(request.dwSize, HexCase::Upper) + ")",
                  request.path);
}

// Why a record reader refused a file: its own account of the record, and where.
int ReportRecordFailure(const CLoadRequest& request, const CLoadOutcome& outcome)
{
    // No record is at fault in this case: the data merely lies elsewhere. It is described by the
    // requested range instead of by a line of the file.
    if (outcome.result.status == LoadStatus::NothingInWindow)
        return ReportNothingInRange(request);
    const FileFailure failure = DescribeLoadFailure(outcome.format, outcome.result);
    return Report(kExitInput, failure.text, failure.Where(request.path));
}

} // namespace

// Turns the outcome of a load into a message and an exit status. A Buffer Start outside the image
// is a usage error, since the command line is wrong; the other failures concern the input file.
// Success returns kExitOk silently, so the caller can pass every outcome through here.
int ReportLoadFailure(const CImageParams& params, const CLoadRequest& request, const CLoadOutcome& outcome)
{
    switch (outcome.message) {
    case LoadMessage::None:
        return kExitOk;
    case LoadMessage::InvalidAddress:
        return Report(kExitUsage,
                      "Buffer Start " + FormatHex8(request.dwBufferStart, HexCase::Upper) + " is outside the image " +
                          FormatHex8(params.m_dwBaseAddr, HexCase::Upper) + " + " +
                          FormatHex8(params.m_dwSize, HexCase::Upper),
                      request.path);
    case LoadMessage::BinaryFailed:
        // Here the file could be read but File Start lies beyond its data, so the text is made
        // from the request and not from a read error.
        if (outcome.result.status == LoadStatus::PastEnd)
            return Report(kExitInput,
                          "File Start " + FormatHex8(request.dwFileStart, HexCase::Upper) +
                              " is at or past the end of the file",
                          request.path);
        return Report(kExitInput, DescribeReadError(outcome.result.error).text, request.path);
    case LoadMessage::SRecordChecksum:
    case LoadMessage::SRecordFailed:
    case LoadMessage::IntelHexFailed:
    case LoadMessage::ElfFailed:
        return ReportRecordFailure(request, outcome);
    }
    // Reached just for a value the switch doesn't name: it still counts as a failure, though
    // without a message.
    return kExitInput;
}

// Stores the byte order in params as well as checking, so it must run before ReserveImage and
// before any fill uses m_endian. Case is ignored: "BIG" is accepted. The size in params is tested
// but never changed.
int CheckImageParams(CImageParams& params, const std::string& strEndian)
{
    if (EqualsIgnoringCase(strEndian, "big"))
        params.m_endian = Endian::Big;
    else if (EqualsIgnoringCase(strEndian, "little"))
        params.m_endian = Endian::Little;
    else
        return Report(kExitUsage, "--endian: '" + strEndian + "' is neither big nor little");
    if (!IsImageSizeAcceptable(params.m_dwSize))
        return Report(kExitUsage, "--size: the image size must be " + FormatHex8(kMinImageSize, HexCase::Upper) +
                                      " to " + FormatHex8(kMaxImageSize, HexCase::Upper));
    return kExitOk;
}

int ReserveImage(CImageDocument& doc, const CImageParams& params)
{
    const uint32_t size = params.m_dwSize;
    // The || keeps the order: the size is set only after Reserve has succeeded. If either step
    // fails, the base and byte order are left untouched and the caller must not go on with doc.
    if (!doc.Reserve() || !doc.SetSize(size))
        return Report(kExitInput, "cannot get memory for an image of " + FormatHex8(size, HexCase::Upper) + " bytes");
    doc.SetBase(params.m_dwBaseAddr);
    doc.SetEndian(params.m_endian);
    return kExitOk;
}

CLoadRequest InputLoadRequest(const PathFields& pf, const CImageParams& params)
{
    CLoadRequest request;
    request.path = pf.path;
    // The open dialog's defaults: File Start the base address for record files and 0 for a
    // binary file, Buffer Start the base address, Size the image size. Intel HEX and ELF are
    // known by their content.
    const ImageFormat format = DetectImageFormat(pf.path);
    request.format = format;
    // Each field falls back on its own. With base A0000000 and size 00020000, a record file given
    // without fields gets A0000000, A0000000 and 00020000. A binary file gets 0 as File Start,
    // since it is counted from the file's first byte and not from a flash address.
    request.dwFileStart = pf.fields[0].value_or(format == ImageFormat::Binary ? 0 : params.m_dwBaseAddr);
    request.dwBufferStart = pf.fields[1].value_or(params.m_dwBaseAddr);
    request.dwSize = pf.fields[2].value_or(params.m_dwSize);
    return request;
}

namespace {

int RunImage(ImageOptions& o)
{
    CImageDocument doc;
    // A working copy, because CheckImageParams writes the byte order into it.
    CImageParams params = o.params;
    if (int status = CheckImageParams(params, o.strEndian))
        return status;
    // Tested before any memory is taken or file read, as a run without an output would do all that
    // work for nothing.
    if (o.srecOutputs.empty() && o.ihexOutputs.empty() && o.binOutputs.empty())
        return Report(kExitUsage, "no output: give --srec FILE, --ihex FILE or --bin FILE");
    if (int status = ReserveImage(doc, params))
        return status;

    CTerminalProgress progress("image");
    // The place of the next unused entry in o.inputs; it also tells whether a file has been opened
    // yet, which decides between open and merge.
    size_t nextInput = 0;
    size_t nextFill = 0;
    // Inputs and fills run in the order given: a fill may cover what one file loaded and be
    // covered by the next.
    for (const CLI::Option* opt : o.pApp->parse_order()) {
        // parse_order() tells which option came next but not its value, so the values are taken
        // from the option's own list in step. For "--in a --fill f --in b" this opens a, applies f
        // and merges b. Other options in the list match neither branch and are passed over.
        if (opt == o.pIn) {
            PathFields pf;
            std::string error;
            if (!ParsePathFields(o.inputs[nextInput], 3, pf, error))
                return Report(kExitUsage, "--in " + error);
            const CLoadRequest request = InputLoadRequest(pf, params);
            progress.Step((nextInput == 0 ? "opening " : "merging ") + pf.path);
            // The first file opens the document and the later ones are merged into it, so the
            // order of --in on the command line affects the result.
            const CLoadOutcome outcome = nextInput == 0 ? OpenImageFile(doc, request) : MergeImageFile(doc, request);
            if (int status = ReportLoadFailure(params, request, outcome))
                return status;
            ++nextInput;
        } else if (opt == o.pFill) {
            FillArg fill;
            std::string error;
            if (!ParseFillArg(o.fills[nextFill++], fill, error))
                return Report(kExitUsage, "--fill " + error);
            // Refused only when some --in follows. With no inputs at all, fills alone may build
            // the image.
            if (nextInput == 0 && !o.inputs.empty())
                return Report(kExitUsage, "--fill before the first --in: that file's Open would erase it");
            // Checks where the fill begins; its size goes to MemoryFill as given.
            if (!IsFillStartValid(params.m_dwBaseAddr, params.m_dwSize, fill.start))
                return Report(kExitUsage, "--fill: start " + FormatHex8(fill.start, HexCase::Upper) +
                                              " is outside the image " +
                                              FormatHex8(params.m_dwBaseAddr, HexCase::Upper) + " + " +
                                              FormatHex8(params.m_dwSize, HexCase::Upper));
            CFillRequest request;
            request.dwStart = fill.start;
            request.dwSize = fill.size;
            request.width = fill.width;
            request.endian = params.m_endian;
            request.dwValue = fill.value;
            MemoryFill(doc, request);
        }
    }
    // Catches a run that had neither an input nor a fill, before any output file is written.
    if (!doc.HasData())
        return Report(kExitUsage, "the image holds no data: nothing to save");

    // Every saver replaces its file only once it is whole.
    struct Output {
        // A reference to one of the lists in o, so the table below copies no strings.
        const std::vector<std::string>& texts;
        const char* option;
        ImageFormat format;
    };
    // The formats are written in this fixed order, whatever their order on the command line. A
    // failure ends the run at once, and the outputs saved before it stay on disk.
    for (const Output& out : {Output{o.srecOutputs, "--srec", ImageFormat::SRecord},
                              Output{o.ihexOutputs, "--ihex", ImageFormat::IntelHex},
                              Output{o.binOutputs, "--bin", ImageFormat::Binary}}) {
        for (const std::string& text : out.texts) {
            PathFields pf;
            std::string error;
            if (!ParsePathFields(text, 2, pf, error))
                return Report(kExitUsage, std::string(out.option) + " " + error);
            const uint32_t start = pf.fields[0].value_or(params.m_dwBaseAddr);
            const uint32_t size = pf.fields[1].value_or(params.m_dwSize);
            progress.Step("writing " + pf.path);
            // The savers return zero on success and otherwise an error code that ErrorText can put
            // into words. SaveBinary takes no progress object; the other two do.
            const uint32_t err = out.format == ImageFormat::Binary ? SaveBinary(doc, pf.path, start, size)
                               : out.format == ImageFormat::IntelHex
                                   ? SaveIntelHex(doc, pf.path, start, size, &progress)
                                   : SaveSRecord(doc, pf.path, start, size, &progress);
            if (err)
                return Report(kExitOutput, ErrorText(err), pf.path);
        }
    }
    return kExitOk;
}

} // namespace

Command AddImageCommand(CLI::App& app)
{
    auto o = std::make_shared<ImageOptions>();
    CLI::App* sub = app.add_subcommand(
        "image", "Build a flash image from files and fills, applied in order (the first file opened, the others "
                 "merged), and save it as Hexwright does");
    o->pApp = sub;
    AddHexOption(*sub, "--base", o->params.m_dwBaseAddr, "flash address of the image's first byte (default 00000000)");
    // The option's callback runs only if --size is given, so the default has to be in place
    // beforehand.
    o->params.m_dwSize = kDefaultImageSize;
    AddHexOption(*sub, "--size", o->params.m_dwSize, "image size, 00000400 to 08000000 (default 00020000)");
    sub->add_option("--endian", o->strEndian, "byte order of WORD and LONG fills: big or little")
        ->capture_default_str();
    // allow_extra_args(false) makes each --in take one value. If one could take several,
    // parse_order() and o.inputs would no longer match entry for entry, and RunImage would pair
    // files and fills in the wrong order. The same holds for --fill.
    o->pIn = sub->add_option("--in", o->inputs,
                    "input file (S-records, Intel HEX when its first line starts with ':', ELF by its magic, binary "
                    "when named *.bin), with the open dialog's File Start, Buffer Start and Size (defaults: the base "
                    "address, or 0 for *.bin; the base address; the image size)")
        ->type_name("FILE[@FILESTART:BUFSTART:SIZE]")
        ->allow_extra_args(false);
    o->pFill = sub->add_option("--fill", o->fills, "fill SIZE bytes from START with VALUE, in the --endian byte order")
                   ->type_name("START:SIZE:VALUE[:byte|word|long]")
                   ->allow_extra_args(false);
    sub->add_option("--srec", o->srecOutputs,
                    "save the marked 64-byte blocks of a stretch as S-records (defaults: the base address, the image "
                    "size)")
        ->type_name("FILE[@START:SIZE]")
        ->allow_extra_args(false);
    sub->add_option("--ihex", o->ihexOutputs,
                    "save the marked 64-byte blocks of a stretch as Intel HEX (04 and 00 records of 16 bytes, 01 end; "
                    "defaults: the base address, the image size)")
        ->type_name("FILE[@START:SIZE]")
        ->allow_extra_args(false);
    sub->add_option("--bin", o->binOutputs,
                    "save a stretch as binary, up to the end of the data rounded up to 64 bytes")
        ->type_name("FILE[@START:SIZE]")
        ->allow_extra_args(false);
    return {sub, [o] { return RunImage(*o); }};
}

} // namespace zx
