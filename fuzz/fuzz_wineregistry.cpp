// The Wine registry reader. Beyond not crashing: the file reads as its text parsed in memory,
// and a registry object that parsed something else before gives the same answers as a fresh
// one (a parse drops what an earlier one left).

#include "enlister/core/wineregistry.h"
#include "fuzz/fuzzsupport.h"

namespace {

const char* const kValueNames[] = {"", "DisplayName", "InstallLocation", "UninstallString"};

// Walks the registries from key down, a bounded number of keys, asking each of them what
// the text's own parse answers.
void Compare(const zx::CWineRegistry& text, const zx::CWineRegistry* const (&others)[2], const std::string& key,
             int depth, int& budget)
{
    if (depth > 8 || --budget < 0)
        return;
    std::vector<std::string> subText, sub;
    const bool exists = text.EnumSubkeys(key, subText);
    for (const zx::CWineRegistry* other : others) {
        ZX_FUZZ_CHECK(other->EnumSubkeys(key, sub) == exists);
        ZX_FUZZ_CHECK(sub == subText);
    }
    for (const char* name : kValueNames) {
        std::string vText = "\x01";
        const bool found = text.QueryString(key, name, vText);
        for (const zx::CWineRegistry* other : others) {
            std::string v = "\x01";
            ZX_FUZZ_CHECK(other->QueryString(key, name, v) == found);
            ZX_FUZZ_CHECK(v == vText);
        }
    }
    for (const std::string& child : subText)
        Compare(text, others, key + "\\" + child, depth + 1, budget);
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
    Compare(fromText, {&fromFile, &reused}, "Software", 0, budget);
    return 0;
}
