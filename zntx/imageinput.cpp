// One input file opened as `zntx image` opens its first: the reading subcommands see the very
// image that would be saved.
#include "zntx/imageinput.h"

#include "zntx/commands.h"
#include "zntx/progress.h"

namespace zx {

void AddImageInputOptions(CLI::App& sub, ImageInput& in, bool withEndian)
{
    // The options write straight into in when the command line is parsed, so in must outlive the
    // parsing.
    sub.add_option("FILE", in.input,
                   "S-record, Intel HEX, ELF or binary file, with the open dialog's File Start, Buffer Start and Size "
                   "(defaults: the base address, or 0 for *.bin; the base address; the image size)")
        ->required()
        ->type_name("FILE[@FILESTART:BUFSTART:SIZE]");
    AddHexOption(sub, "--base", in.params.m_dwBaseAddr, "flash address of the image's first byte (default 00000000)");
    // Set before parsing, so the default holds unless --size replaces it.
    in.params.m_dwSize = kDefaultImageSize;
    AddHexOption(sub, "--size", in.params.m_dwSize, "image size, 00000400 to 08000000 (default 00020000)");
    if (withEndian)
        sub.add_option("--endian", in.endian, "byte order of the image: big or little")->capture_default_str();
}

int OpenImageInput(ImageInput& in, CImageDocument& doc)
{
    PathFields pf;
    std::string error;
    if (!ParsePathFields(in.input, 3, pf, error))
        return Report(kExitUsage, "FILE " + error);
    // Works on a copy, so in keeps the values as they were parsed.
    CImageParams params = in.params;
    if (int status = CheckImageParams(params, in.endian))
        return status;
    // The parameters are checked before memory is reserved for them, and the document needs its
    // memory before the file is opened into it. A status other than 0 ends the command at that
    // step.
    if (int status = ReserveImage(doc, params))
        return status;
    // Up to three fields after the '@' go in here together with the checked parameters.
    const CLoadRequest request = InputLoadRequest(pf, params);
    CTerminalProgress progress("image");
    progress.Step("opening " + pf.path);
    return ReportLoadFailure(params, request, OpenImageFile(doc, request));
}

} // namespace zx
