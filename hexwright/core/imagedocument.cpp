#include "hexwright/core/imagedocument.h"

#include "common/platform/vmem.h"

#include <cstring>

namespace zx {

CImageDocument::CImageDocument()
    : m_history(*this)
{
}

CImageDocument::~CImageDocument()
{
    Release();
}

bool CImageDocument::Reserve()
{
    Release();
    m_pImage = static_cast<uint8_t*>(ReserveMemory(kImageReserve));
    m_pWorkImage = static_cast<uint8_t*>(ReserveMemory(kImageReserve));
    m_pBlockMap = static_cast<uint8_t*>(ReserveMemory(kBlockMapReserve));
    if (!m_pImage || !m_pWorkImage || !m_pBlockMap) {
        Release();
        return false;
    }
    // A large image is touched whole by every Open: in 2 MiB pages that costs 64 faults per
    // 128 MiB instead of 32768. Only a hint; a kernel without it keeps small pages.
    AdviseLargePages(m_pImage, kImageReserve);
    AdviseLargePages(m_pWorkImage, kImageReserve);
    return true;
}

bool CImageDocument::Grow(uint32_t size)
{
    if (!m_pImage || size > kImageReserve)
        return false;
    if (size <= m_nCommitSize)
        return true;
    const uint32_t blocks = BlocksFor(size);
    if (CommitMemory(m_pImage, size) != 0 || CommitMemory(m_pWorkImage, size) != 0 ||
        CommitMemory(m_pBlockMap, blocks) != 0)
        return false;
    std::memset(m_pImage + m_nCommitSize, kErasedByte, size - m_nCommitSize);
    std::memset(m_pBlockMap + m_nBlockCount, 0, blocks - m_nBlockCount);
    m_nBlockCount = blocks;
    m_nCommitSize = size;
    return true;
}

void CImageDocument::Clear()
{
    if (m_nCommitSize)
        std::memset(m_pImage, kErasedByte, m_nCommitSize);
    if (m_nBlockCount)
        std::memset(m_pBlockMap, 0, m_nBlockCount);
    m_range.Empty();
}

void CImageDocument::MarkBlocks(uint32_t start, uint32_t end)
{
    uint64_t first = start / kBlockSize;
    uint64_t last = (static_cast<uint64_t>(end) + kBlockSize - 1) / kBlockSize;
    if (last > m_nBlockCount)
        last = m_nBlockCount;
    if (first < last)
        std::memset(m_pBlockMap + first, 1, static_cast<size_t>(last - first));
}

void CImageDocument::Release()
{
    ReleaseMemory(m_pImage, kImageReserve);
    ReleaseMemory(m_pWorkImage, kImageReserve);
    ReleaseMemory(m_pBlockMap, kBlockMapReserve);
    m_pImage = m_pWorkImage = m_pBlockMap = nullptr;
    m_nCommitSize = 0;
    m_nBlockCount = 0;
}

bool CImageDocument::EnsureSize(uint32_t size)
{
    return size <= m_nCommitSize || Grow(size);
}

uint32_t CImageDocument::StartSize(uint32_t configured)
{
    if (EnsureSize(configured))
        return configured;
    return EnsureSize(kDefaultImageSize) ? kDefaultImageSize : 0;
}

void CImageDocument::PrepareWorkImage(bool bFresh)
{
    if (bFresh) {
        if (m_nCommitSize)
            std::memset(m_pWorkImage, kErasedByte, m_nCommitSize);
        if (m_nBlockCount)
            std::memset(m_pBlockMap, 0, m_nBlockCount);
    } else if (m_nCommitSize) {
        std::memcpy(m_pWorkImage, m_pImage, m_nCommitSize);
    }
}

void CImageDocument::CommitWorkImage(uint32_t size)
{
    size = UsableSize(size);
    if (size)
        std::memcpy(m_pImage, m_pWorkImage, size);
}

} // namespace zx
