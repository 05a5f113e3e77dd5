#pragma once
// Modsmith's settings: what Modsmith.INI holds, how it reaches the main dialog and how the
// dialog's state is written back. No window is involved; the dialog takes a ModsmithDlgState.

#include "common/profile.h"

#include <cstdint>
#include <string>

namespace zx {

inline constexpr char kModsmithIniName[] = "Modsmith.INI";
inline constexpr char kModuleFileName[] = "zntx4e10a.mot";
inline constexpr char kModuleFolder[] = "module/";

// What start-up finds and reads for the application, with the values it starts from.
struct ModsmithSettings {
    std::string m_strAppDir;                   // program folder, ending in '/'
    std::string m_strIniPath;                  // m_strAppDir + "Modsmith.INI"
    std::string m_strCpuName;                  // FROM_CPU
    std::string m_strFlashName;                // FROM_Flash
    std::string m_strBaseAddr = "00000000";
    std::string m_strModuleAddr = "00000000";  // FROM_Write
    int32_t m_nBusIndex = 0;                   // FROM_Bus
    int32_t m_nEndian = 0;                     // FROM_Endian: 0 Big, 1 Little
    std::string m_strOutputPath;
};

// What the main dialog starts from, and what it hands back to be saved.
struct ModsmithDlgState {
    int32_t m_nCpu = 0;                        // index into theCpuNames
    int32_t m_nFlash = 0;                      // flash device index
    std::string m_strBaseAddr = "00000000";
    std::string m_strModuleAddr = "00000000";
    uint32_t m_dwBaseAddr = 0;
    uint32_t m_dwModuleAddr = 0;
    int32_t m_nBusIndex = 0;
    int32_t m_nEndian = 0;
    std::string m_strOutputPath;
};

// Reads the keys of m_strIniPath into s, each keeping its current value as default; the base
// address is reset to "00000000" and the output path set beside the program.
void LoadSettings(ModsmithSettings& s);
// The same from settings already read.
void LoadSettings(ModsmithSettings& s, const CProfile& profile);

// The dialog's starting state from the settings: CPU by exact name (else SH2), device by
// title (else 0, through thePDataCtl), Big for SH2 and SH2A whatever was stored.
ModsmithDlgState StartingDlgState(const ModsmithSettings& s);

// Rewrites the settings file from the dialog's state: "FlashROM" (the base address, kept for
// the record; nothing reads it), then FROM_CPU, FROM_Flash, FROM_Write, FROM_Bus,
// FROM_Endian. An empty path means s.m_strIniPath. Nothing is written when the file is gone.
// The system's error code of a failed write goes to *error when given.
SaveResult SaveSettings(const std::string& path, const ModsmithSettings& s, const ModsmithDlgState& dlg,
                        uint32_t* error = nullptr);

// The text SaveSettings writes (for tests and for the dialog's own checks).
std::string FormatSettings(const ModsmithDlgState& dlg);

} // namespace zx
