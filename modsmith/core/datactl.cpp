#include "datactl.h"

namespace zx {

CZXDataCtl theDataCtl;

void CZXDataCtl::Reset()
{
    m_nCount = 0;
    m_arrTitle.clear();
    m_arrBlock.clear();
    m_arrSize.clear();
    m_arrSizeB.clear();
    m_arrPattern.clear();
    m_arrMag.clear();
    m_arrCode.clear();
}

bool CZXDataCtl::LoadDataList(const std::string& appDir, LoadError& error)
{
    error.file = appDir + kDataListName;
    error.reason = "not implemented";
    return false;
}

bool LoadDataList(const std::string& appDir, LoadError& error)
{
    return theDataCtl.LoadDataList(appDir, error);
}

uint32_t RoundUpTo128(uint32_t v)
{
    uint64_t r = (static_cast<uint64_t>(v) + 127) / 128 * 128;
    return r > 0xFFFFFF80u ? 0xFFFFFF80u : static_cast<uint32_t>(r);
}

} // namespace zx
