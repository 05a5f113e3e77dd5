// Modsmith's start-up with one of its list files replaced by the input (the first byte picks
// which) in an otherwise valid copy of the sample catalogue. Beyond not crashing: a start-up
// that fails names a file of the program folder and a reason, and starting again from the
// same files gives the same outcome.

#include "fuzz/fuzzsupport.h"
#include "modsmith/core/modsmithstartup.h"

#include <filesystem>

namespace {

const char* const kListFiles[] = {"ZNTX.LST", "ZNTXP.LST", "ZNTXF.LST", "ZNTXFI.LST", "ZNTXM.LST", "ZXE10A.LST"};
constexpr size_t kListCount = sizeof kListFiles / sizeof kListFiles[0];

struct Catalogue {
    std::string appDir;
    std::string originals[kListCount];
};

const Catalogue& SampleCatalogue()
{
    static const Catalogue catalogue = [] {
        Catalogue c;
        c.appDir = zxfuzz::ScratchDir() + "/program/";
        std::filesystem::copy(ZX_SAMPLE_CATALOGUE, c.appDir, std::filesystem::copy_options::recursive);
        for (size_t k = 0; k < kListCount; ++k)
            c.originals[k] = zxfuzz::ReadFile(c.appDir + kListFiles[k]);
        return c;
    }();
    return catalogue;
}

std::string Outcome(bool ok, const zx::LoadError& error)
{
    return ok ? "started" : error.Text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Catalogue& catalogue = SampleCatalogue();
    zxfuzz::CInput in(data, size);
    const size_t k = in.U8() % kListCount;
    const std::string path = catalogue.appDir + kListFiles[k];
    zxfuzz::WriteFile(path, in.Rest());

    zx::ModsmithSettings settings;
    zx::LoadError error;
    const bool ok = zx::StartModsmith(catalogue.appDir, settings, error);
    if (!ok) {
        ZX_FUZZ_CHECK(error.file.rfind(catalogue.appDir, 0) == 0);
        ZX_FUZZ_CHECK(!error.reason.empty());
    }
    const std::string first = Outcome(ok, error);
    zx::LoadError again;
    const bool okAgain = zx::StartModsmith(catalogue.appDir, settings, again);
    ZX_FUZZ_CHECK(okAgain == ok);
    ZX_FUZZ_CHECK(Outcome(okAgain, again) == first);

    zxfuzz::WriteFile(path, catalogue.originals[k]);
    return 0;
}
