#pragma once
// The parameter catalogue (ZNTXP.LST) and the flash device catalogue (ZNTXF.LST, then the
// on-chip devices of ZNTXFI.LST), held column-wise in one object.
//
// Flash device index n: records of ZNTXF.LST for n < GetFlashCount(), then the records of
// ZNTXFI.LST up to GetFlashTitleCount(). Every accessor below takes theCatalogLock for its
// own read, so a caller must not hold the lock while calling one. Code that reads the public
// columns directly takes the lock itself around each read.

#include "modsmith/core/datactl.h"

#include <mutex>

namespace zx {

inline constexpr char kParamListName[] = "ZNTXP.LST";
inline constexpr char kFlashListName[] = "ZNTXF.LST";
inline constexpr char kOnChipListName[] = "ZNTXFI.LST";
inline constexpr char kOnChipTitle[] = "On-Chip";

// Guards the reads of the parameter, flash device and maker catalogues after start-up.
extern std::mutex theCatalogLock;

class CZXPDataCtl : public CZXDataCtl {
public:
    CZXPDataCtl() = default;
    ~CZXPDataCtl() override = default;

    // Reads ZNTXP.LST, ZNTXF.LST and ZNTXFI.LST from appDir into this object, stopping at
    // the first that fails.
    bool LoadPDataLists(const std::string& appDir, LoadError& error);
    void Reset() override;

    // Title of device n, chips and on-chip devices alike; "On-Chip" for an n that names no
    // device.
    std::string GetFlashTitle(int32_t n) const;
    // First device, chips and on-chip alike, whose title equals the text exactly (byte-wise,
    // case counts); 0 when none.
    int32_t FindFlashIndex(const std::string& title) const;
    // The device's Type text read as a signed decimal number; 0 for an index outside the
    // catalogue.
    int32_t GetFlashType(int32_t n) const;

    // The per-device readers below give an empty text or 0 for an index outside the catalogue.

    // Devices of ZNTXF.LST (the chips grouped by maker).
    int32_t GetFlashCount() const;
    // All devices: chips and on-chip devices.
    int32_t GetFlashTitleCount() const;
    // True for the devices of ZNTXFI.LST.
    bool IsOnChip(int32_t n) const;
    // The raw title as listed, also for on-chip devices.
    std::string GetFlashListTitle(int32_t n) const;
    // Access widths text, a comma list in bits ("8", "16", "8,16", "32").
    std::string GetFlashAccess(int32_t n) const;
    // Sector layout text ("64*8" uniform, "8*8|64*15" boot block).
    std::string GetSectorBlock(int32_t n) const;
    // Maker serial, the link to ZNTXM.LST.
    uint32_t GetFlashSerial(int32_t n) const;
    // Flash size in bytes.
    uint32_t GetFlashSize(int32_t n) const;

    // ZNTXP.LST columns (record count and Title in the base).
    std::vector<uint32_t> m_arrType;
    std::vector<uint32_t> m_arrAddrType;
    std::vector<uint32_t> m_arrAddress;
    std::vector<uint32_t> m_arrEnd;
    std::vector<uint32_t> m_arrPSize;
    std::vector<uint32_t> m_arrCmdRet;
    std::vector<uint32_t> m_arrBusSwap;
    std::vector<uint32_t> m_arrProgType;
    std::vector<std::string> m_arrAccess;
    std::vector<uint32_t> m_arrKeyCode;
    std::vector<uint32_t> m_arrOnChip;
    std::vector<uint32_t> m_arrRoutine;
    std::vector<uint32_t> m_arrPid;
    std::vector<std::string> m_arrChipType;
    std::string m_strOnChip = kOnChipTitle;
    std::vector<uint32_t> m_arrOffset;
    std::vector<uint32_t> m_arrCOffset;
    std::vector<uint32_t> m_arrPll;
    std::vector<std::string> m_arrE10A;
    std::vector<uint32_t> m_arrRAM;
    std::vector<uint32_t> m_arrErase;
    std::vector<uint32_t> m_arrWrite;

    // Flash device columns (flash size in the base's m_arrSize).
    int32_t m_nFlashCount = 0;
    // Records of ZNTXFI.LST: the devices are the first m_nFlashCount + m_nOnChipCount
    // entries; key lines after a file's last separator belong to no device.
    int32_t m_nOnChipCount = 0;
    std::vector<std::string> m_arrFlashTitle;
    std::vector<std::string> m_arrFlashType;
    std::vector<std::string> m_arrMakerCode;
    std::vector<std::string> m_arrDeviceCode;
    std::vector<std::string> m_arrFlashAccess;
    std::vector<uint32_t> m_arrAddrSpace;
    std::vector<std::string> m_arrSectorBlock;
    std::vector<uint32_t> m_arrLock;
    std::vector<uint32_t> m_arrClear;
    std::vector<uint32_t> m_arrSerial;
    std::vector<std::string> m_arrMakerAddr;
    std::vector<std::string> m_arrDeviceAddr;
    std::vector<uint32_t> m_arrBlocks;

protected:
    bool LoadParamList(const std::string& path, LoadError& error);
    bool LoadFlashList(const std::string& path, int32_t firstIndex, int32_t& records, LoadError& error);

private:
    int32_t DeviceCount() const { return m_nFlashCount + m_nOnChipCount; }
};

// The program's parameter and flash device catalogue.
extern CZXPDataCtl thePDataCtl;

// Loads the three files from appDir into thePDataCtl.
bool LoadPDataLists(const std::string& appDir, LoadError& error);

// Convenience forms on thePDataCtl, as the dialogs and the builder call them.
std::string GetFlashTitle(int32_t n);
int32_t FindFlashIndex(const std::string& title);
int32_t GetFlashType(int32_t n);

} // namespace zx
