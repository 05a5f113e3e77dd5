#pragma once
// The ZNTX.LST catalogue, and the column-wise base that the parameter, flash device and maker
// catalogues build on: one array per list-file key, element n belonging to record n.

#include "modsmith/core/loaderror.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

inline constexpr char kDataListName[] = "ZNTX.LST";

class CZXDataCtl {
public:
    CZXDataCtl() = default;
    virtual ~CZXDataCtl() = default;

    // Reads ZNTX.LST from appDir (the program folder, ending in '/') into this object.
    // False with the reason in error when the file is missing, breaks a line or record
    // rule, or holds no complete record.
    bool LoadDataList(const std::string& appDir, LoadError& error);

    // Empties every column and count, as a fresh object has them.
    virtual void Reset();

    int32_t m_nCount = 0;                  // complete records
    std::vector<std::string> m_arrTitle;
    std::vector<uint32_t> m_arrBlock;
    std::vector<uint32_t> m_arrSize;       // ZNTX.LST: rounded up to 128; flash catalogues: bytes
    std::vector<uint32_t> m_arrSizeB;
    std::vector<uint32_t> m_arrPattern;
    std::vector<uint32_t> m_arrMag;
    std::vector<std::string> m_arrCode;
};

// The one ZNTX.LST catalogue of the program. Filled once at start-up; it takes no lock.
extern CZXDataCtl theDataCtl;

// Loads ZNTX.LST from appDir into theDataCtl.
bool LoadDataList(const std::string& appDir, LoadError& error);

// Rounds a size up to the next multiple of 128; sizes past the last multiple that fits 32
// bits stay at that multiple instead of wrapping to 0.
uint32_t RoundUpTo128(uint32_t v);

} // namespace zx
