/*
 * Keeps the start-up settings as text and turns them into values on demand. LocateSettingsFile has
 * to run before the LoadSettings that takes no argument, because it sets the path read there and
 * the folders that serve as defaults; saving formats the whole file anew.
 */
#include "hexwright/core/hexwrightsettings.h"

#include "hexwright/core/imagestore.h"
#include "common/numparse.h"

namespace zx {

bool IsFlashSizeTextAcceptable(const std::string& text)
{
    const int32_t v = ParseSignedHex32(text);
    return v >= static_cast<int32_t>(kMinImageSize) && v <= static_cast<int32_t>(kMaxImageSize);
}

bool CHexwrightSettings::LocateSettingsFile(const std::string& appDir)
{
    m_strAppDir = appDir;
    m_strSavePath = appDir;
    m_strLoadPath = appDir;
    // The zx:: prefix is needed: the member of the same name would hide the free function.
    return zx::LocateSettingsFile(appDir, kHexwrightIniName, m_strIniPath);
}

void CHexwrightSettings::LoadSettings()
{
    LoadSettings(CProfile(m_strIniPath));
}

void CHexwrightSettings::LoadSettings(const CProfile& profile)
{
    m_strBaseAddr = "00000000";
    m_strFlashSize = profile.GetString(kSettingsSection, "FROM_Size", m_strFlashSize);
    // The check runs after the default has been applied, so a bad value already in the member is
    // replaced too.
    if (!IsFlashSizeTextAcceptable(m_strFlashSize))
        m_strFlashSize = kDefaultSizeText;
    int32_t stored = 0;
    if (profile.GetStruct(kSettingsSection, "FROM_Endian", &stored, sizeof stored))
        m_endian = EndianFromSetting(stored).value_or(m_endian);
    m_strSavePath = profile.GetString(kSettingsSection, "SavePath", m_strSavePath);
    m_strLoadPath = profile.GetString(kSettingsSection, "LoadPath", m_strLoadPath);
}

uint32_t CHexwrightSettings::FlashSizeValue() const
{
    return ParseListNumber(m_strFlashSize, 16);
}

SaveResult CHexwrightSettings::SaveSettings(const std::string& iniPath, const std::string& sizeText,
                                                Endian endian) const
{
    return SaveSettingsFile(iniPath, FormatSettings(sizeText, endian));
}

// Size and endian come from the arguments, the folders from the members, so m_strFlashSize and
// m_endian are not what gets written.
std::string CHexwrightSettings::FormatSettings(const std::string& sizeText, Endian endian) const
{
    std::string text;
    WriteSectionLine(text, kSettingsSection);
    WriteTextLine(text, "FROM_Size", sizeText);
    const int32_t stored = EndianToSetting(endian);
    WriteStructLine(text, "FROM_Endian", &stored);
    WriteTextLine(text, "SavePath", m_strSavePath);
    WriteTextLine(text, "LoadPath", m_strLoadPath);
    return text;
}

} // namespace zx
