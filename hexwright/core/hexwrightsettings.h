#pragma once
// Hexwright's settings: "Hexwright.INI" beside the program, section "Initialize", keys
// FROM_Size (text), FROM_Endian (structure), SavePath and LoadPath (text). The application
// owns one; the frame's parameters are handed in and out as values.

#include "common/byteorder.h"
#include "common/profile.h"

#include <cstdint>
#include <string>

namespace zx {

inline constexpr char kHexwrightIniName[] = "Hexwright.INI";
inline constexpr char kDefaultSizeText[] = "00020000";

struct CHexwrightSettings {
    std::string m_strAppDir;               // program folder, ending in '/'
    std::string m_strIniPath;
    std::string m_strSavePath;             // folder the Save dialog starts in
    std::string m_strLoadPath;             // folder the Open and Merge dialogs start in
    std::string m_strBaseAddr = "00000000";
    std::string m_strFlashSize = kDefaultSizeText;
    Endian m_endian = Endian::Big;   // FROM_Endian: 0 Big, 1 Little in the file

    // Takes the program folder, points both dialog folders at it and creates the settings
    // file empty when it is missing. False when it neither exists nor can be made.
    bool LocateSettingsFile(const std::string& appDir);
    // Reads the four keys, each defaulting to the member's present value. A FROM_Size that is
    // not a number from 0x400 to 0x08000000 gives "00020000"; an accepted one is kept as
    // written. An endian other than 0 or 1 is not taken.
    void LoadSettings();
    // The same from settings already read.
    void LoadSettings(const CProfile& profile);
    // The image size the size text stands for, read as the frame reads its field.
    uint32_t FlashSizeValue() const;
    // Rewrites the file whole with the frame's size text and endian and the two folders;
    // nothing is written when the file is gone.
    SaveResult SaveSettings(const std::string& iniPath, const std::string& sizeText, Endian endian) const;
    // The text SaveSettings writes.
    std::string FormatSettings(const std::string& sizeText, Endian endian) const;
};

// The FROM_Size rule: the text read as a signed hexadecimal number must lie in 0x400..0x08000000.
bool IsFlashSizeTextAcceptable(const std::string& text);

} // namespace zx
