// The settings reader. Beyond not crashing: the file reads as the same text read from memory,
// a structure value it accepts is written back to the same digits, and the programs' settings
// come back unchanged after a save (values the format cannot hold as they are aside: it drops
// one pair of quotes and the blanks at either end on every read, by design, so a value that
// still has them after a read changes on the next). The save is checked in memory, on the text
// a save writes; about one input in 32 also saves through the file replacement, which must
// write that text.

#include "common/profile.h"
#include "fuzz/fuzzsupport.h"
#include "hexwright/core/hexwrightsettings.h"
#include "modsmith/core/modsmithsettings.h"

#include <cstring>
#include <vector>

namespace {

const char* const kKeys[] = {"FROM_CPU", "FROM_Flash", "FROM_Write", "FROM_Bus", "FROM_Endian",
                             "FlashROM", "FROM_Size", "SavePath", "LoadPath"};

// Section and key names the input itself uses, a few of them.
std::vector<std::pair<std::string, std::string>> NamesIn(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> names;
    std::string section;
    size_t pos = 0;
    while (pos < text.size() && names.size() < 8) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        const std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        const size_t close = line.find(']');
        if (!line.empty() && line[0] == '[' && close != std::string::npos)
            section = line.substr(1, close - 1);
        else if (const size_t eq = line.find('='); eq != std::string::npos)
            names.emplace_back(section, line.substr(0, eq));
    }
    return names;
}

void CheckSame(const zx::CProfile& a, const zx::CProfile& b, const std::string& section, const std::string& key)
{
    ZX_FUZZ_CHECK(a.GetString(section, key, "\x01") == b.GetString(section, key, "\x01"));
    uint8_t x[4] = {1, 2, 3, 4}, y[4] = {1, 2, 3, 4};
    const bool okA = a.GetStruct(section, key, x, sizeof x);
    ZX_FUZZ_CHECK(okA == b.GetStruct(section, key, y, sizeof y));
    ZX_FUZZ_CHECK(std::memcmp(x, y, sizeof x) == 0);
    if (okA) {
        // What is accepted is written back in the same structure form.
        std::string line;
        zx::WriteStructLine(line, "K", x);
        uint8_t back[4] = {};
        ZX_FUZZ_CHECK(zx::CProfile::FromText("[S]\r\n" + line).GetStruct("S", "K", back, sizeof back));
        ZX_FUZZ_CHECK(std::memcmp(x, back, sizeof x) == 0);
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool Unstable(const std::string& v)
{
    if (v.empty())
        return false;
    const bool quoted = v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
    return quoted || IsBlank(v.front()) || IsBlank(v.back());
}

// A save through the file replacement writes exactly the text checked in memory.
template <class Save>
void CheckSavedFile(const std::string& copy, const std::string& text, Save save)
{
    zxfuzz::WriteFile(copy, "");
    ZX_FUZZ_CHECK(save(copy) == zx::SaveResult::Saved);
    ZX_FUZZ_CHECK(zxfuzz::ReadFile(copy) == text);
}

void CheckModsmithRoundTrip(const zx::CProfile& profile, const std::string* copy)
{
    zx::ModsmithSettings first;
    first.m_strAppDir = zxfuzz::ScratchDir() + "/";
    zx::LoadSettings(first, profile);
    if (Unstable(first.m_strModuleAddr))
        return;
    const zx::ModsmithDlgState shown = zx::StartingDlgState(first);
    const std::string saved = zx::FormatSettings(shown);
    if (copy)
        CheckSavedFile(*copy, saved, [&](const std::string& path) { return zx::SaveSettings(path, first, shown); });
    zx::ModsmithSettings second = first;
    zx::LoadSettings(second, zx::CProfile::FromText(saved));
    const zx::ModsmithDlgState again = zx::StartingDlgState(second);
    ZX_FUZZ_CHECK(again.m_nCpu == shown.m_nCpu);
    ZX_FUZZ_CHECK(again.m_nFlash == shown.m_nFlash);
    ZX_FUZZ_CHECK(again.m_strModuleAddr == shown.m_strModuleAddr);
    ZX_FUZZ_CHECK(again.m_dwModuleAddr == shown.m_dwModuleAddr);
    ZX_FUZZ_CHECK(again.m_nBusIndex == shown.m_nBusIndex);
    ZX_FUZZ_CHECK(again.m_nEndian == shown.m_nEndian);
}

void CheckHexwrightRoundTrip(const zx::CProfile& profile, const std::string* copy)
{
    zx::CHexwrightSettings first;
    first.LoadSettings(profile);
    if (Unstable(first.m_strSavePath) || Unstable(first.m_strLoadPath) || Unstable(first.m_strFlashSize))
        return;
    const std::string saved = first.FormatSettings(first.m_strFlashSize, first.m_endian);
    if (copy)
        CheckSavedFile(*copy, saved, [&](const std::string& path) {
            return first.SaveSettings(path, first.m_strFlashSize, first.m_endian);
        });
    zx::CHexwrightSettings second;
    second.LoadSettings(zx::CProfile::FromText(saved));
    ZX_FUZZ_CHECK(second.m_strFlashSize == first.m_strFlashSize);
    ZX_FUZZ_CHECK(second.m_endian == first.m_endian);
    ZX_FUZZ_CHECK(second.m_strSavePath == first.m_strSavePath);
    ZX_FUZZ_CHECK(second.m_strLoadPath == first.m_strLoadPath);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const std::string ini = zxfuzz::ScratchDir() + "/Settings.INI", copy = zxfuzz::ScratchDir() + "/Saved.INI";
    zxfuzz::WriteFile(ini, text);

    const zx::CProfile fromFile(ini);
    const zx::CProfile fromText = zx::CProfile::FromText(text);
    for (const char* key : kKeys)
        CheckSame(fromFile, fromText, zx::kSettingsSection, key);
    for (const auto& [section, key] : NamesIn(text))
        CheckSame(fromFile, fromText, section, key);

    const std::string* saveCopy = zxfuzz::OneIn(32, data, size) ? &copy : nullptr;
    CheckModsmithRoundTrip(fromText, saveCopy);
    CheckHexwrightRoundTrip(fromText, saveCopy);
    return 0;
}
