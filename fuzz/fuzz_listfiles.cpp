// The catalogue readers, one of the list files replaced by the input (the first byte picks
// which) in an otherwise valid copy of the sample catalogue. Beyond not crashing: a load that
// fails names a file of the program folder and a reason, and loading again from the same
// files gives the same outcome. Each input loads the one catalogue that reads the file: the
// others read valid files only, and reading them took most of the time. About one input in
// 32 runs the whole start-up as well, which must end as that catalogue did.

#include "fuzz/fuzzsupport.h"
#include "modsmith/core/modsmithstartup.h"

#include <filesystem>

namespace {

const struct {
    const char* name;
    zx::Catalogue reader;
} kListFiles[] = {
    {"ZNTX.LST", zx::Catalogue::Data},    {"ZNTXP.LST", zx::Catalogue::PData}, {"ZNTXF.LST", zx::Catalogue::PData},
    {"ZNTXFI.LST", zx::Catalogue::PData}, {"ZNTXM.LST", zx::Catalogue::Mecha}, {"ZXE10A.LST", zx::Catalogue::E10AProg},
};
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
            c.originals[k] = zxfuzz::ReadFile(c.appDir + kListFiles[k].name);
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
    const std::string path = catalogue.appDir + kListFiles[k].name;
    zxfuzz::WriteFile(path, in.Rest());

    zx::LoadError error;
    const bool ok = zx::LoadModsmithCatalogue(kListFiles[k].reader, catalogue.appDir, error);
    if (!ok) {
        ZX_FUZZ_CHECK(error.file.rfind(catalogue.appDir, 0) == 0);
        ZX_FUZZ_CHECK(!error.reason.empty());
    }
    const std::string first = Outcome(ok, error);
    zx::LoadError again;
    const bool okAgain = zx::LoadModsmithCatalogue(kListFiles[k].reader, catalogue.appDir, again);
    ZX_FUZZ_CHECK(okAgain == ok);
    ZX_FUZZ_CHECK(Outcome(okAgain, again) == first);

    if (zxfuzz::OneIn(32, data, size)) {
        zx::ModsmithSettings settings;
        zx::LoadError started;
        const bool okStarted = zx::StartModsmith(catalogue.appDir, settings, started);
        ZX_FUZZ_CHECK(Outcome(okStarted, started) == first);
    }

    zxfuzz::WriteFile(path, catalogue.originals[k]);
    // What the loads allocated goes back within the run: an input that leaves more allocated
    // than it found is run again by libFuzzer's leak detection.
    zx::EmptyModsmithCatalogues();
    return 0;
}
