#pragma once
// The maker catalogue (ZNTXM.LST): turns a device's maker serial into the maker's name.
// Of the inherited members it uses the flash count (here: maker count), MakerCode and Serial.

#include "modsmith/core/pdatactl.h"

namespace zx {

inline constexpr char kMakerListName[] = "ZNTXM.LST";
// A maker name must fit 259 bytes; a longer one fails the load with its line.
inline constexpr size_t kMaxMakerName = 259;

class CZXPMechaCtl : public CZXPDataCtl {
public:
    CZXPMechaCtl() = default;
    ~CZXPMechaCtl() override = default;

    bool LoadMechaList(const std::string& appDir, LoadError& error);
    void Reset() override;

    // Name of the first maker with this serial, else "Serial = [%lx]" of the serial.
    // Takes theCatalogLock for each read.
    std::string GetMakerName(uint32_t serial) const;
    int32_t GetMakerCount() const;

    std::vector<std::string> m_arrName;
};

extern CZXPMechaCtl theMechaCtl;

// Loads ZNTXM.LST from appDir into theMechaCtl.
bool LoadMechaList(const std::string& appDir, LoadError& error);
// GetMakerName on theMechaCtl.
std::string GetMakerName(uint32_t serial);

} // namespace zx
