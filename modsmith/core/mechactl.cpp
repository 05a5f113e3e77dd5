#include "modsmith/core/mechactl.h"

#include "modsmith/core/listfile.h"

#include <cstdio>

namespace zx {

CZXPMechaCtl theMechaCtl;

bool CZXPMechaCtl::LoadMechaList(const std::string& appDir, LoadError& error)
{
    CListFile file;
    if (!file.Open(appDir + kMakerListName, error))
        return false;
    // Maker names have always had to fit 259 bytes. A longer one is refused with its line
    // rather than cut, which could split a character and would hide a mistyped file.
    const std::vector<ListColumn> keys = {
        {"Name=", ListValue::Text, true, &m_arrName, nullptr, 0, nullptr, kMaxMakerName},
        {"MakerCode=", ListValue::Text, true, &m_arrMakerCode},
        {"Serial=", ListValue::Hex, true, nullptr, &m_arrSerial},
    };
    CRecordReader reader(file, keys, 0);
    bool ok = reader.Read(error);
    m_nFlashCount = static_cast<int32_t>(reader.Separators());
    return ok;
}

void CZXPMechaCtl::Reset()
{
    CZXPDataCtl::Reset();
    m_arrName.clear();
}

std::string CZXPMechaCtl::GetMakerName(uint32_t serial) const
{
    int32_t count = GetMakerCount();
    for (int32_t m = 0; m < count; ++m) {
        std::lock_guard<std::mutex> lock(theCatalogLock);
        if (m_arrSerial[static_cast<size_t>(m)] == serial)
            return m_arrName[static_cast<size_t>(m)];
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "Serial = [%lx]", static_cast<unsigned long>(serial));
    return buf;
}

int32_t CZXPMechaCtl::GetMakerCount() const
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    return m_nFlashCount;
}

bool LoadMechaList(const std::string& appDir, LoadError& error)
{
    return theMechaCtl.LoadMechaList(appDir, error);
}

std::string GetMakerName(uint32_t serial)
{
    return theMechaCtl.GetMakerName(serial);
}

} // namespace zx
