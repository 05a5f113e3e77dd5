#include "pdatactl.h"

#include "decimal.h"

namespace zx {

std::mutex theCatalogLock;
CZXPDataCtl thePDataCtl;

bool CZXPDataCtl::LoadPDataLists(const std::string& appDir, LoadError& error)
{
    error.file = appDir + kParamListName;
    error.reason = "not implemented";
    return false;
}

void CZXPDataCtl::Reset()
{
    *this = CZXPDataCtl();
}

bool CZXPDataCtl::LoadParamList(const std::string&, LoadError&) { return false; }
bool CZXPDataCtl::LoadFlashList(const std::string&, int32_t, int32_t&, LoadError&) { return false; }

std::string CZXPDataCtl::GetFlashTitle(int32_t n) const
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    if (n >= 0 && n < m_nFlashCount && static_cast<size_t>(n) < m_arrFlashTitle.size())
        return m_arrFlashTitle[static_cast<size_t>(n)];
    return m_strOnChip;
}

int32_t CZXPDataCtl::FindFlashIndex(const std::string& title) const
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    for (size_t i = 0; i < m_arrFlashTitle.size(); ++i) {
        if (m_arrFlashTitle[i] == title)
            return static_cast<int32_t>(i);
    }
    return 0;
}

int32_t CZXPDataCtl::GetFlashType(int32_t n) const
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    if (n < 0 || static_cast<size_t>(n) >= m_arrFlashType.size())
        return 0;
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
    return static_cast<int32_t>(m_arrFlashTitle.size());
}

bool CZXPDataCtl::IsOnChip(int32_t n) const
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    return n >= m_nFlashCount && n >= 0 && static_cast<size_t>(n) < m_arrFlashTitle.size();
}

namespace {

template <typename T>
T At(const std::vector<T>& column, int32_t n)
{
    std::lock_guard<std::mutex> lock(theCatalogLock);
    if (n < 0 || static_cast<size_t>(n) >= column.size())
        return T{};
    return column[static_cast<size_t>(n)];
}

} // namespace

std::string CZXPDataCtl::GetFlashListTitle(int32_t n) const { return At(m_arrFlashTitle, n); }
std::string CZXPDataCtl::GetFlashAccess(int32_t n) const { return At(m_arrFlashAccess, n); }
std::string CZXPDataCtl::GetSectorBlock(int32_t n) const { return At(m_arrSectorBlock, n); }
uint32_t CZXPDataCtl::GetFlashSerial(int32_t n) const { return At(m_arrSerial, n); }
uint32_t CZXPDataCtl::GetFlashSize(int32_t n) const { return At(m_arrSize, n); }
std::string CZXPDataCtl::GetMakerCode(int32_t n) const { return At(m_arrMakerCode, n); }
std::string CZXPDataCtl::GetDeviceCode(int32_t n) const { return At(m_arrDeviceCode, n); }

bool LoadPDataLists(const std::string& appDir, LoadError& error)
{
    return thePDataCtl.LoadPDataLists(appDir, error);
}

std::string GetFlashTitle(int32_t n) { return thePDataCtl.GetFlashTitle(n); }
int32_t FindFlashIndex(const std::string& title) { return thePDataCtl.FindFlashIndex(title); }
int32_t GetFlashType(int32_t n) { return thePDataCtl.GetFlashType(n); }

} // namespace zx
