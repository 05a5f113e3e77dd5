#include "hexwrightsettings.h"

#include "imagestore.h"
#include "numparse.h"

bool IsFlashSizeTextAcceptable(const std::string& text)
{
    const int32_t v = zx::ParseSignedHex32(text);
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
    const zx::CProfile profile(m_strIniPath);
    m_strBaseAddr = "00000000";
    m_strFlashSize = profile.GetString(zx::kSettingsSection, "FROM_Size", m_strFlashSize);
    if (!IsFlashSizeTextAcceptable(m_strFlashSize))
        m_strFlashSize = kDefaultSizeText;
    int32_t endian = m_nEndian;
    if (profile.GetStruct(zx::kSettingsSection, "FROM_Endian", &endian, sizeof endian) && (endian == 0 || endian == 1))
        m_nEndian = endian;
    m_strSavePath = profile.GetString(zx::kSettingsSection, "SavePath", m_strSavePath);
    m_strLoadPath = profile.GetString(zx::kSettingsSection, "LoadPath", m_strLoadPath);
}

uint32_t CHexwrightSettings::FlashSizeValue() const
{
    return zx::ParseListNumber(m_strFlashSize, 16);
}

zx::SaveResult CHexwrightSettings::SaveSettings(const std::string& iniPath, const std::string& sizeText,
                                                int32_t nEndian) const
{
    std::string text;
    zx::WriteSectionLine(text, zx::kSettingsSection);
    zx::WriteTextLine(text, "FROM_Size", sizeText);
    zx::WriteStructLine(text, "FROM_Endian", &nEndian);
    zx::WriteTextLine(text, "SavePath", m_strSavePath);
    zx::WriteTextLine(text, "LoadPath", m_strLoadPath);
    return zx::SaveSettingsFile(iniPath, text);
}
