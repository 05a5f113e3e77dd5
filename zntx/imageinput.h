#pragma once
// The image `zntx image` builds, for the subcommands that read one: its options, the open
// dialog's defaults for an input file, and the failures of a load told as zntx tells them.

#include "hexwright/core/imageload.h"
#include "hexwright/core/imagestore.h"
#include "zntx/core/args.h"

#include <CLI/CLI.hpp>

#include <string>

namespace zx {

class CEditHistory;

// Sets the byte order from "big" or "little", checks the image size and gets the store ready
// for it; an exit status other than 0 once the failure is reported.
int PrepareImage(CImageParams& params, const std::string& strEndian);
// The load an input FILE[@FILESTART:BUFSTART:SIZE] asks for, its empty fields the open
// dialog's defaults.
CLoadRequest InputLoadRequest(const PathFields& pf, const CImageParams& params);
// Reports why a load failed and returns its exit status; 0 when it did not fail.
int ReportLoadFailure(const CImageParams& params, const CLoadRequest& request, const CLoadOutcome& outcome);

// One input file opened into an image of the given base, size and byte order.
struct ImageInput {
    CImageParams params;
    std::string strEndian = "big";
    std::string input;
};
// The positional FILE and --base, --size; --endian too when the byte order matters.
void AddImageInputOptions(CLI::App& sub, ImageInput& in, bool withEndian);
// Opens the file as `zntx image --in` would; an exit status other than 0 once reported.
int OpenImageInput(ImageInput& in, CDataRange& range, CEditHistory& history);

} // namespace zx
