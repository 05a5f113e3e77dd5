// The Wine registry reader. Beyond not crashing: the file reads as its text parsed in memory,
// and a registry object that parsed something else before gives the same answers as a fresh
// one (a parse drops what an earlier one left).

#include "enlister/core/wineregistry.h"
#include "fuzz/fuzzsupport.h"

namespace {

const char* const kValueNames[] = {"", "DisplayName", "InstallLocation", "UninstallString"};

// Walks both registries from key down, a bounded number of keys, asking both the same things.
void Compare(const zx::CWineRegistry& a, const zx::CWineRegistry& b, const std::string& key, int depth, int& budget)
{
    if (depth > 8 || --budget < 0)
        return;
    std::vector<std::string> subA, subB;
    ZX_FUZZ_CHECK(a.EnumSubkeys(key, subA) == b.EnumSubkeys(key, subB));
    ZX_FUZZ_CHECK(subA == subB);
    for (const char* name : kValueNames) {
        std::string va = "\x01", vb = "\x01";
        ZX_FUZZ_CHECK(a.QueryString(key, name, va) == b.QueryString(key, name, vb));
        ZX_FUZZ_CHECK(va == vb);
    }
    for (const std::string& sub : subA)
        Compare(a, b, key + "\\" + sub, depth + 1, budget);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = zxfuzz::ScratchDir() + "/system.reg";
    zxfuzz::WriteFile(path, text);

    zx::CWineRegistry fromFile;
    ZX_FUZZ_CHECK(fromFile.Load(path) == 0);
    zx::CWineRegistry fromText;
    fromText.Parse(text);
    zx::CWineRegistry reused;
    reused.Parse("WINE REGISTRY Version 2\n#arch=win64\n[Software\\\\Old] 1\n\"DisplayName\"=\"old\"\n"
                 "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Old] 1\n"
                 "\"InstallLocation\"=\"C:\\\\Old\"\n");
    reused.Parse(text);

    ZX_FUZZ_CHECK(fromFile.IsWin64() == fromText.IsWin64());
    ZX_FUZZ_CHECK(reused.IsWin64() == fromText.IsWin64());
    int budget = 400;
    Compare(fromFile, fromText, "Software", 0, budget);
    budget = 400;
    Compare(reused, fromText, "Software", 0, budget);
    return 0;
}
