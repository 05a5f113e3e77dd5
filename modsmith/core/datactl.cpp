/*
 * Fills the catalogue's parallel arrays from the list file through CRecordReader, which appends to
 * a column whenever its key appears. Reading starts at record 0, so the arrays must be empty: a
 * repeated load needs Reset first. A failed load leaves the entries read so far in place.
 */
#include "modsmith/core/datactl.h"

#include "modsmith/core/listfile.h"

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
    CListFile file;
    if (!file.Open(appDir + kDataListName, error))
        return false;
    // Records must give the keys marked true. "Name=" is accepted but dropped, and a missing
    // "Code=" becomes an empty text. Both sizes are rounded as they are stored.
    const std::vector<ListColumn> keys = {
        {"Title=", ListValue::Text, true, &m_arrTitle},
        {"Name=", ListValue::Ignored, false},
        {"block=", ListValue::Decimal, true, nullptr, &m_arrBlock},
        {"Size=", ListValue::Hex, true, nullptr, &m_arrSize, 0, RoundUpTo128},
        {"SizeB=", ListValue::Hex, true, nullptr, &m_arrSizeB, 0, RoundUpTo128},
        {"Pattern=", ListValue::Decimal, true, nullptr, &m_arrPattern},
        {"Mag=", ListValue::Decimal, true, nullptr, &m_arrMag},
        {"Code=", ListValue::Text, false, &m_arrCode},
    };
    CRecordReader reader(file, keys, 0);
    bool ok = reader.Read(error);
    size_t n = reader.Separators();
    m_nCount = static_cast<int32_t>(n);
    if (!ok)
        return false;
    // Unlike the other catalogues, a complete last record needs no closing separator.
    if (reader.RequiredHold(n + 1)) {
        // A separator would have filled in the optional keys; the unclosed record needs it done
        // here, or m_arrCode could end up one entry short.
        reader.FillDefaults(n);
        m_nCount = static_cast<int32_t>(n + 1);
    } else if (!reader.RequiredHold(n)) {
        // Some required columns have an entry past the last separator and others do not. A list
        // that ends right after a separator has exactly n in each and passes.
        return file.Fail(error, "at end of file: the last record lacks " + reader.RequiredShort(n + 1));
    }
    if (m_nCount == 0)
        return file.Fail(error, "at end of file: no complete record");
    return true;
}

bool LoadDataList(const std::string& appDir, LoadError& error)
{
    return theDataCtl.LoadDataList(appDir, error);
}

uint32_t RoundUpTo128(uint32_t v)
{
    // The sum is made in 64 bits so that adding 127 cannot wrap. 129 gives 256 / 128 * 128 = 256,
    // while 128 and 0 stay as they are.
    uint64_t r = (static_cast<uint64_t>(v) + 127) / 128 * 128;
    return r > 0xFFFFFF80u ? 0xFFFFFF80u : static_cast<uint32_t>(r);
}

} // namespace zx
