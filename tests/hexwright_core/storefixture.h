#pragma once
// The image store is process-wide: every test starts from a freshly reserved, grown and
// cleared store, as start-up leaves it, and gives it back at the end.

#include "hexwright/core/edithistory.h"
#include "hexwright/core/imagestore.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { StartStore(zx::kDefaultImageSize); }
    void TearDown() override { zx::ReleaseImage(); }

    void StartStore(uint32_t size)
    {
        ASSERT_TRUE(zx::ReserveImage());
        ASSERT_TRUE(zx::GrowImage(size));
        zx::ClearImage(range);
        params.m_dwSize = size;
    }
    std::vector<uint8_t> Image(uint32_t offset, uint32_t n) const
    {
        return std::vector<uint8_t>(zx::g_pImage + offset, zx::g_pImage + offset + n);
    }
    // Indices of the marked block-map entries.
    std::vector<uint32_t> MarkedBlocks() const
    {
        std::vector<uint32_t> marked;
        for (uint32_t k = 0; k < zx::g_nBlockCount; ++k)
            if (zx::g_pBlockMap[k])
                marked.push_back(k);
        return marked;
    }
    void Fill(uint32_t offset, const std::vector<uint8_t>& bytes)
    {
        std::memcpy(zx::g_pImage + offset, bytes.data(), bytes.size());
    }

    zx::CDataRange range;
    zx::CImageParams params;
    zx::CEditHistory history{range};
    zxtest::TempDir dir;
};

using zxtest::Counting;
