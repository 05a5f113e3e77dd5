#include "modsmith/core/modsmithsettings.h"

#include "modsmith/core/cpunames.h"
#include "common/numparse.h"
#include "modsmith/core/pdatactl.h"
#include "common/platform/textcodec.h"

namespace zx {

namespace {

constexpr char kKeyFlashRom[] = "FlashROM";
constexpr char kKeyCpu[] = "FROM_CPU";
constexpr char kKeyFlash[] = "FROM_Flash";
constexpr char kKeyWrite[] = "FROM_Write";
constexpr char kKeyBus[] = "FROM_Bus";
constexpr char kKeyEndian[] = "FROM_Endian";
constexpr char kZeroAddress[] = "00000000";

// The structure form stores the integer's bytes in memory order, least significant first,
// whatever the host.
void WriteStructInt(std::string& out, const char* key, uint32_t v)
{
    uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
    WriteStructLine(out, key, bytes);
}

bool ReadStructInt(const CProfile& profile, const char* key, int32_t& v)
{
    uint8_t bytes[4];
    if (!profile.GetStruct(kSettingsSection, key, bytes, sizeof bytes))
        return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                             static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

uint32_t AddressValue(const std::string& text)
{
    return text.empty() ? 0 : ParseListNumber(text, 16);
}

} // namespace

void LoadSettings(ModsmithSettings& s)
{
    LoadSettings(s, CProfile(s.m_strIniPath));
}

void LoadSettings(ModsmithSettings& s, const CProfile& profile)
{
    s.m_strCpuName = profile.GetString(kSettingsSection, kKeyCpu, s.m_strCpuName);
    // A settings file written on Windows names the device in code page 932.
    s.m_strFlashName = KitTextToUtf8(profile.GetString(kSettingsSection, kKeyFlash, s.m_strFlashName));
    // The flash ROM base address starts at zero every time; the file is not consulted.
    s.m_strBaseAddr = kZeroAddress;
    s.m_strModuleAddr = profile.GetString(kSettingsSection, kKeyWrite, s.m_strModuleAddr);
    ReadStructInt(profile, kKeyBus, s.m_nBusIndex);
    ReadStructInt(profile, kKeyEndian, s.m_nEndian);
    s.m_strOutputPath = s.m_strAppDir + kModuleFolder + kModuleFileName;
}

ModsmithDlgState StartingDlgState(const ModsmithSettings& s)
{
    ModsmithDlgState d;
    d.m_nCpu = 0;
    for (int i = 0; i < kCpuCount; ++i) {
        if (s.m_strCpuName == theCpuNames[i]) {
            d.m_nCpu = i;
            break;
        }
    }
    d.m_nFlash = FindFlashIndex(s.m_strFlashName);
    d.m_strBaseAddr = s.m_strBaseAddr;
    d.m_strModuleAddr = s.m_strModuleAddr;
    d.m_dwBaseAddr = AddressValue(s.m_strBaseAddr);
    d.m_dwModuleAddr = AddressValue(s.m_strModuleAddr);
    d.m_nBusIndex = s.m_nBusIndex;
    // SH2 and SH2A are big-endian only.
    d.m_nEndian = d.m_nCpu <= 1 ? 0 : s.m_nEndian;
    d.m_strOutputPath = s.m_strOutputPath;
    return d;
}

std::string FormatSettings(const ModsmithDlgState& dlg)
{
    std::string out;
    WriteSectionLine(out, kSettingsSection);
    // Nothing reads "FlashROM"; it keeps the base address of the session for the record,
    // since that is saved nowhere else.
    WriteStructInt(out, kKeyFlashRom, dlg.m_dwBaseAddr);
    bool cpuValid = dlg.m_nCpu >= 0 && dlg.m_nCpu < kCpuCount;
    WriteTextLine(out, kKeyCpu, cpuValid ? theCpuNames[dlg.m_nCpu] : "");
    WriteTextLine(out, kKeyFlash, GetFlashTitle(dlg.m_nFlash));
    WriteTextLine(out, kKeyWrite, dlg.m_strModuleAddr);
    WriteStructInt(out, kKeyBus, static_cast<uint32_t>(dlg.m_nBusIndex));
    WriteStructInt(out, kKeyEndian, static_cast<uint32_t>(dlg.m_nEndian));
    return out;
}

SaveResult SaveSettings(const std::string& path, const ModsmithSettings& s, const ModsmithDlgState& dlg,
                        uint32_t* error)
{
    return SaveSettingsFile(path.empty() ? s.m_strIniPath : path, FormatSettings(dlg), error);
}

} // namespace zx
