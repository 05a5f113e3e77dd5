#include "mechactl.h"

#include <cstdio>

namespace zx {

CZXPMechaCtl theMechaCtl;

bool CZXPMechaCtl::LoadMechaList(const std::string& appDir, LoadError& error)
{
    error.file = appDir + kMakerListName;
    error.reason = "not implemented";
    return false;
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
        std::unique_lock<std::mutex> lock(theCatalogLock);
        if (static_cast<size_t>(m) < m_arrSerial.size() && m_arrSerial[static_cast<size_t>(m)] == serial &&
            static_cast<size_t>(m) < m_arrName.size())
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
