#pragma once
// The image `zntx image` builds, for the subcommands that read one: its options, the open
// dialog's defaults for an input file, and the failures of a load told as zntx tells them.

#include "hexwright/core/imagedocument.h"
#include "hexwright/core/imageload.h"
#include "zntx/core/args.h"

#include <CLI/CLI.hpp>

#include <string>

namespace zx {

// Sets the byte order from "big" or "little" and checks the image size; an exit status other
// than 0 once the failure is reported.
int CheckImageParams(CImageParams& params, const std::string& strEndian);
// Reserves the document's store and gives it the parameters; an exit status other than 0 once
// reported.
int ReserveImage(CImageDocument& doc, const CImageParams& params);
// The load an input FILE[@FILESTART:BUFSTART:SIZE] asks for, its empty fields the open
// dialog's defaults.
CLoadRequest InputLoadRequest(const PathFields& pf, const CImageParams& params);
// Reports why a load failed and returns its exit status; 0 when it did not fail.
int ReportLoadFailure(const CImageParams& params, const CLoadRequest& request, const CLoadOutcome& outcome);

// One input file opened into an image of the given base, size and byte order.
struct ImageInput {
    CImageParams params;   // as the options give them; the document takes a copy
    std::string endian = "big";
    std::string input;
};
// The positional FILE and --base, --size; --endian too when the byte order matters.
void AddImageInputOptions(CLI::App& sub, ImageInput& in, bool withEndian);
// Opens the file as `zntx image --in` would; an exit status other than 0 once reported.
int OpenImageInput(ImageInput& in, CImageDocument& doc);

} // namespace zx
