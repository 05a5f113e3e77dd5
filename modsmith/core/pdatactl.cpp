/*
 * Loads the parameter list and two device lists into parallel columns, where one index across the
 * columns makes one record, and answers lookups on the devices. Both device lists share the same
 * columns: on-chip devices follow the flash devices, so the flash list must load first to fix
 * where they start. Lookups hold theCatalogLock while they read a column; the loads here do not
 * take it, so loading should be finished before other threads look things up.
 */
#include "modsmith/core/pdatactl.h"

#include "common/numparse.h"
#include "modsmith/core/listfile.h"

namespace zx {

// Not recursive: a method that holds it must not call another that takes it, so the lookups use
// DeviceCount() under the lock and not GetFlashTitleCount().
std::mutex theCatalogLock;
CZXPDataCtl thePDataCtl;

namespace {

// Flash sizes are listed in KB; the shift drops what does not fit 32 bits.
uint32_t KilobytesToBytes(uint32_t kb)
{
    // For example 512 becomes 524288, while 4194304 KB, which is 4 GB, comes out as 0.
    return kb << 10;
}

} // namespace

bool CZXPDataCtl::LoadPDataLists(const std::string& appDir, LoadError& error)
{
    if (!LoadParamList(appDir + kParamListName, error))
        return false;
    if (!LoadFlashList(appDir + kFlashListName, 0, m_nFlashCount, error))
        return false;
    // The load just above has set m_nFlashCount: with 3 flash records, the first on-chip record
    // takes index 3 in the shared columns.
    return LoadFlashList(appDir + kOnChipListName, m_nFlashCount, m_nOnChipCount, error);
}

bool CZXPDataCtl::LoadParamList(const std::string& path, LoadError& error)
{
    CListFile file;
    if (!file.Open(path, error))
        return false;
    // The device lists use some of the same keys differently: Size= is hexadecimal here and fills
    // m_arrPSize, but there it is decimal KB and fills m_arrSize. Ignored keys are listed so that
    // their lines are not refused as unknown.
    const std::vector<ListColumn> keys = {
        {"Title=", ListValue::Text, true, &m_arrTitle},
        {"NameB8=", ListValue::Ignored, false},
        {"NameB16=", ListValue::Ignored, false},
        {"NameB32=", ListValue::Ignored, false},
        {"NameB64=", ListValue::Ignored, false},
        {"NameL8=", ListValue::Ignored, false},
        {"NameL16=", ListValue::Ignored, false},
        {"NameL32=", ListValue::Ignored, false},
        {"NameL64=", ListValue::Ignored, false},
        {"Type=", ListValue::Decimal, true, nullptr, &m_arrType},
        {"AddrType=", ListValue::Decimal, true, nullptr, &m_arrAddrType},
        {"Address=", ListValue::Hex, true, nullptr, &m_arrAddress},
        {"End=", ListValue::Hex, true, nullptr, &m_arrEnd},
        {"Size=", ListValue::Hex, true, nullptr, &m_arrPSize},
        {"CmdRet=", ListValue::Hex, true, nullptr, &m_arrCmdRet},
        {"BusSwap=", ListValue::Decimal, true, nullptr, &m_arrBusSwap},
        {"ProgType=", ListValue::Decimal, true, nullptr, &m_arrProgType},
        {"Access=", ListValue::Text, true, &m_arrAccess},
        {"KeyCode=", ListValue::Decimal, true, nullptr, &m_arrKeyCode},
        {"OnChip=", ListValue::Decimal, true, nullptr, &m_arrOnChip},
        {"Routine=", ListValue::Hex, false, nullptr, &m_arrRoutine, 0xFFFFFFFF},
        {"Pid=", ListValue::Hex, false, nullptr, &m_arrPid, 0xFFFFFFFF},
        {"ChipType=", ListValue::Text, false, &m_arrChipType},
        {"Offset=", ListValue::Hex, false, nullptr, &m_arrOffset, 0x20},
        {"COffset=", ListValue::Hex, false, nullptr, &m_arrCOffset, 0},
        {"Pll=", ListValue::Decimal, false, nullptr, &m_arrPll, 1},
        {"E10A=", ListValue::Text, false, &m_arrE10A},
        {"RAM=", ListValue::Hex, false, nullptr, &m_arrRAM, 0xC000000},
        {"Erase=", ListValue::Hex, false, nullptr, &m_arrErase, 0xC000000},
        {"Write=", ListValue::Hex, false, nullptr, &m_arrWrite, 0xC000040},
    };
    CRecordReader reader(file, keys, 0);
    bool ok = reader.Read(error);
    // Set even when the read fails; it counts closed records, so key lines after the last
    // separator add nothing to it.
    m_nCount = static_cast<int32_t>(reader.Separators());
    return ok;
}

bool CZXPDataCtl::LoadFlashList(const std::string& path, int32_t firstIndex, int32_t& records, LoadError& error)
{
    CListFile file;
    if (!file.Open(path, error))
        return false;
    const std::vector<ListColumn> keys = {
        {"Title=", ListValue::Text, true, &m_arrFlashTitle},
        {"Type=", ListValue::Text, true, &m_arrFlashType},
        {"MakerCode=", ListValue::Text, true, &m_arrMakerCode},
        {"DeviceCode=", ListValue::Text, true, &m_arrDeviceCode},
        {"Size=", ListValue::Decimal, true, nullptr, &m_arrSize, 0, KilobytesToBytes},
        {"Access=", ListValue::Text, true, &m_arrFlashAccess},
        {"AddrSpace=", ListValue::Hex, true, nullptr, &m_arrAddrSpace},
        {"SectorBlock=", ListValue::Text, true, &m_arrSectorBlock},
        {"Lock=", ListValue::Hex, true, nullptr, &m_arrLock},
        {"Clear=", ListValue::Hex, true, nullptr, &m_arrClear},
        {"Serial=", ListValue::Hex, true, nullptr, &m_arrSerial},
        {"MakerAddr=", ListValue::Text, false, &m_arrMakerAddr},
        {"DeviceAddr=", ListValue::Text, false, &m_arrDeviceAddr},
        {"Blocks=", ListValue::Decimal, false, nullptr, &m_arrBlocks, 32},
    };
    // With firstIndex 3 the file's first record fills index 3; starting from 0 would make its
    // first Title= look like a repeat, since the column already holds 3 entries.
    CRecordReader reader(file, keys, static_cast<size_t>(firstIndex));
    bool ok = reader.Read(error);
    records = static_cast<int32_t>(reader.Separators());
    return ok;
}

void CZXPDataCtl::Reset()
{
    CZXDataCtl::Reset();
    // A column that no Reset clears would keep its old entries, and the next load would take its
    // first key for a repeat. Number and text columns need separate loops because their pointer
    // types differ.
    for (auto* col : {&m_arrType, &m_arrAddrType, &m_arrAddress, &m_arrEnd, &m_arrPSize, &m_arrCmdRet, &m_arrBusSwap,
                      &m_arrProgType, &m_arrKeyCode, &m_arrOnChip, &m_arrRoutine, &m_arrPid, &m_arrOffset,
                      &m_arrCOffset, &m_arrPll, &m_arrRAM, &m_arrErase, &m_arrWrite, &m_arrAddrSpace, &m_arrLock,
                      &m_arrClear, &m_arrSerial, &m_arrBlocks})
        col->clear();
    for (auto* col : {&m_arrAccess, &m_arrChipType, &m_arrE10A, &m_arrFlashTitle, &m_arrFlashType, &m_arrMakerCode,
                      &m_arrDeviceCode, &m_arrFlashAccess, &m_arrSectorBlock, &m_arrMakerAddr, &m_arrDeviceAddr})
        col->clear();
    // The counts must go to zero with the columns: FindFlashIndex and GetFlashType index by them
    // without checking the column's size.
    m_nFlashCount = 0;
    m_nOnChipCount = 0;
}

std::string CZXPDataCtl::GetFlashTitle(int32_t n) const
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    // On-chip devices go by their own titles too, so that a saved choice finds its device
    // again; "On-Chip" is left for an index that names no device.
    if (n >= 0 && n < DeviceCount() && static_cast<size_t>(n) < m_arrFlashTitle.size())
        return m_arrFlashTitle[static_cast<size_t>(n)];
    return m_strOnChip;
}

// Compares titles exactly and returns the first match, so of two devices with the same title the
// later one is not found. A result of 0 can mean either the first device or no match.
int32_t CZXPDataCtl::FindFlashIndex(const std::string& title) const
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    for (int32_t i = 0; i < DeviceCount(); ++i) {
        if (m_arrFlashTitle[static_cast<size_t>(i)] == title)
            return i;
    }
    return 0;
}

int32_t CZXPDataCtl::GetFlashType(int32_t n) const
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    if (n < 0 || n >= DeviceCount())
        return 0;
    // The type is stored as the text of its Type= line and parsed on each call.
    return ParseSignedDecimal(m_arrFlashType[static_cast<size_t>(n)]);
}

int32_t CZXPDataCtl::GetFlashCount() const
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    return m_nFlashCount;
}

int32_t CZXPDataCtl::GetFlashTitleCount() const
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    return DeviceCount();
}

bool CZXPDataCtl::IsOnChip(int32_t n) const
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    // With 3 flash and 2 on-chip devices, 3 and 4 are on-chip, 2 is a flash device and 5 names no
    // device.
    return n >= m_nFlashCount && n < DeviceCount();
}

namespace {

// Element n of a device column, read under the lock; T{} outside the devices.
template <typename T>
T DeviceAt(const std::vector<T>& column, int32_t n, int32_t devices)
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    // The sign is tested before the cast, which would turn -1 into a huge index; the size test
    // covers a column shorter than the device count.
    if (n < 0 || n >= devices || static_cast<size_t>(n) >= column.size())
        return T{};
    return column[static_cast<size_t>(n)];
}

} // namespace

// Unlike GetFlashTitle, this gives an empty title and not m_strOnChip for an index that names no
// device.
std::string CZXPDataCtl::GetFlashListTitle(int32_t n) const { return DeviceAt(m_arrFlashTitle, n, DeviceCount()); }
std::string CZXPDataCtl::GetFlashAccess(int32_t n) const { return DeviceAt(m_arrFlashAccess, n, DeviceCount()); }
std::string CZXPDataCtl::GetSectorBlock(int32_t n) const { return DeviceAt(m_arrSectorBlock, n, DeviceCount()); }
uint32_t CZXPDataCtl::GetFlashSerial(int32_t n) const { return DeviceAt(m_arrSerial, n, DeviceCount()); }
uint32_t CZXPDataCtl::GetFlashSize(int32_t n) const { return DeviceAt(m_arrSize, n, DeviceCount()); }

bool LoadPDataLists(const std::string& appDir, LoadError& error)
{
    return thePDataCtl.LoadPDataLists(appDir, error);
}

std::string GetFlashTitle(int32_t n) { return thePDataCtl.GetFlashTitle(n); }
int32_t FindFlashIndex(const std::string& title) { return thePDataCtl.FindFlashIndex(title); }
int32_t GetFlashType(int32_t n) { return thePDataCtl.GetFlashType(n); }

} // namespace zx
