#pragma once
// Every test builds a document of its own, reserved, grown and cleared as start-up leaves it;
// its store is given back when the test ends.

#include "hexwright/core/imagedocument.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { StartStore(zx::kDefaultImageSize); }

    void StartStore(uint32_t size)
    {
        ASSERT_TRUE(doc.Reserve());
        ASSERT_TRUE(doc.Grow(size));
        doc.Clear();
        ASSERT_TRUE(doc.SetSize(size));
    }
    std::vector<uint8_t> Image(uint32_t offset, uint32_t n) const
    {
        return std::vector<uint8_t>(doc.Image() + offset, doc.Image() + offset + n);
    }
    // Indices of the marked block-map entries.
    std::vector<uint32_t> MarkedBlocks() const
    {
        std::vector<uint32_t> marked;
        for (uint32_t k = 0; k < doc.BlockCount(); ++k)
            if (doc.IsBlockMarked(k))
                marked.push_back(k);
        return marked;
    }
    // Bytes put in place behind the document's back: no history, no marks, no range.
    uint8_t* RawImage() { return const_cast<uint8_t*>(doc.Image()); }
    void Fill(uint32_t offset, const std::vector<uint8_t>& bytes)
    {
        std::memcpy(RawImage() + offset, bytes.data(), bytes.size());
    }
    // A byte recorded as typed, its value kept.
    void Typed(uint32_t offset) { doc.Overtype(offset, doc.Image()[offset]); }

    zx::CImageDocument doc;
    // The document's parts, under the names the tests use.
    const zx::DataSpan& range = doc.Range();
    const zx::CImageParams& params = doc.Params();
    const zx::CEditHistory& history = doc.History();
    zxtest::TempDir dir;
};

using zxtest::Counting;
