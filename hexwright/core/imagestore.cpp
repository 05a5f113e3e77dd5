/*
 * Holds the image, a work copy and a block map of one byte per 64-byte block as three reserved
 * address ranges, of which only the front part is committed. ReserveImage comes first; GrowImage,
 * directly or through EnsureImageSize, then makes bytes usable. A staged load runs from
 * PrepareWorkImage through the work copy to CommitWorkImage. The globals share one state: both
 * images are committed to g_nCommitSize, the map to g_nBlockCount entries.
 */
#include "hexwright/core/imagestore.h"

#include "common/platform/vmem.h"

#include <cstring>

namespace zx {

uint8_t* g_pImage = nullptr;
uint8_t* g_pWorkImage = nullptr;
uint8_t* g_pBlockMap = nullptr;
uint32_t g_nCommitSize = 0;
uint32_t g_nBlockCount = 0;

bool ReserveImage()
{
    ReleaseImage();
    g_pImage = static_cast<uint8_t*>(ReserveMemory(kImageReserve));
    g_pWorkImage = static_cast<uint8_t*>(ReserveMemory(kImageReserve));
    g_pBlockMap = static_cast<uint8_t*>(ReserveMemory(kBlockMapReserve));
    if (!g_pImage || !g_pWorkImage || !g_pBlockMap) {
        ReleaseImage();
        return false;
    }
    return true;
}

// Only ever grows: a smaller size succeeds without change. Both counters move last, so after a
// failed commit they still describe the old usable part.
bool GrowImage(uint32_t size)
{
    if (!g_pImage || size > kImageReserve)
        return false;
    if (size <= g_nCommitSize)
        return true;
    const uint32_t blocks = BlocksFor(size);
    if (CommitMemory(g_pImage, size) != 0 || CommitMemory(g_pWorkImage, size) != 0 ||
        CommitMemory(g_pBlockMap, blocks) != 0)
        return false;
    // Only the new tail is initialised, so existing data and marks stay. Growing from 0x400 to
    // 0x410 bytes takes the map from 16 to 17 entries and clears just the last.
    std::memset(g_pImage + g_nCommitSize, kErasedByte, size - g_nCommitSize);
    std::memset(g_pBlockMap + g_nBlockCount, 0, blocks - g_nBlockCount);
    g_nBlockCount = blocks;
    g_nCommitSize = size;
    return true;
}

void ClearImage(CDataRange& range)
{
    if (g_nCommitSize)
        std::memset(g_pImage, kErasedByte, g_nCommitSize);
    if (g_nBlockCount)
        std::memset(g_pBlockMap, 0, g_nBlockCount);
    range.Empty();
}

// The end is exclusive and its partial block counts: 70 to 130 gives first 1 and last 3, marking
// blocks 1 and 2. The rounding is done in 64 bits because an end near 0xFFFFFFFF would wrap.
void MarkBlocks(uint32_t start, uint32_t end)
{
    uint64_t first = start / kBlockSize;
    uint64_t last = (static_cast<uint64_t>(end) + kBlockSize - 1) / kBlockSize;
    if (last > g_nBlockCount)
        last = g_nBlockCount;
    if (first < last)
        std::memset(g_pBlockMap + first, 1, static_cast<size_t>(last - first));
}

void ReleaseImage()
{
    ReleaseMemory(g_pImage, kImageReserve);
    ReleaseMemory(g_pWorkImage, kImageReserve);
    ReleaseMemory(g_pBlockMap, kBlockMapReserve);
    g_pImage = g_pWorkImage = g_pBlockMap = nullptr;
    g_nCommitSize = 0;
    g_nBlockCount = 0;
}

bool EnsureImageSize(uint32_t size)
{
    return size <= g_nCommitSize || GrowImage(size);
}

uint32_t StartImageSize(uint32_t configured)
{
    if (EnsureImageSize(configured))
        return configured;
    return EnsureImageSize(kDefaultImageSize) ? kDefaultImageSize : 0;
}

void PrepareWorkImage(bool bFresh)
{
    if (bFresh) {
        if (g_nCommitSize)
            std::memset(g_pWorkImage, kErasedByte, g_nCommitSize);
        // The map has no staged copy, so a fresh start drops the live marks at once, while the
        // image bytes stay until they are overwritten.
        if (g_nBlockCount)
            std::memset(g_pBlockMap, 0, g_nBlockCount);
    } else if (g_nCommitSize) {
        std::memcpy(g_pWorkImage, g_pImage, g_nCommitSize);
    }
}

void CommitWorkImage(uint32_t size)
{
    size = UsableSize(size);
    if (size)
        std::memcpy(g_pImage, g_pWorkImage, size);
}

} // namespace zx
