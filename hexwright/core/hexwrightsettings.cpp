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
    return zx::LocateSettingsFile(appDir, kHexwrightIniName, m_strIniPath);
}

void CHexwrightSettings::LoadSettings()
{
    const CProfile profile(m_strIniPath);
    m_strBaseAddr = "00000000";
    m_strFlashSize = profile.GetString(kSettingsSection, "FROM_Size", m_strFlashSize);
    if (!IsFlashSizeTextAcceptable(m_strFlashSize))
        m_strFlashSize = kDefaultSizeText;
    int32_t endian = m_nEndian;
    if (profile.GetStruct(kSettingsSection, "FROM_Endian", &endian, sizeof endian) && (endian == 0 || endian == 1))
        m_nEndian = endian;
    m_strSavePath = profile.GetString(kSettingsSection, "SavePath", m_strSavePath);
    m_strLoadPath = profile.GetString(kSettingsSection, "LoadPath", m_strLoadPath);
}

uint32_t CHexwrightSettings::FlashSizeValue() const
{
    return ParseListNumber(m_strFlashSize, 16);
}

SaveResult CHexwrightSettings::SaveSettings(const std::string& iniPath, const std::string& sizeText,
                                                int32_t nEndian) const
{
    std::string text;
    WriteSectionLine(text, kSettingsSection);
    WriteTextLine(text, "FROM_Size", sizeText);
    WriteStructLine(text, "FROM_Endian", &nEndian);
    WriteTextLine(text, "SavePath", m_strSavePath);
    WriteTextLine(text, "LoadPath", m_strLoadPath);
    return SaveSettingsFile(iniPath, text);
}

} // namespace zx
