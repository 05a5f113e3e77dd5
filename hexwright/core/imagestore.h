#pragma once
// The sizes of the image store and the two small records every part of the editor passes
// around: the data range and the image parameters. The store itself is CImageDocument's.

#include "common/byteorder.h"

#include <cstdint>

namespace zx {

// Sizes of the store.
inline constexpr uint32_t kImageReserve = 0x10000000;      // address space for the image, and again for the work copy
inline constexpr uint32_t kBlockSize = 64;                 // bytes per block-map entry
inline constexpr uint32_t kBlockMapReserve = kImageReserve / kBlockSize;
inline constexpr uint8_t kErasedByte = 0xFF;
inline constexpr uint32_t kMinImageSize = 0x400;
inline constexpr uint32_t kMaxImageSize = 0x08000000;
inline constexpr uint32_t kDefaultImageSize = 0x20000;

// Entries needed for an image of the given size (the partial last block counted).
constexpr uint32_t BlocksFor(uint32_t size)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(size) + kBlockSize - 1) / kBlockSize);
}

// The data range: lowest and one past the highest image offset that hold data.
// Empty exactly when start >= end.
struct CDataRange {
    static constexpr uint32_t kEmptyStart = 0xFFFFFFFF;

    uint32_t m_nDataStart = kEmptyStart;
    uint32_t m_nDataEnd = 0;

    bool HasData() const { return m_nDataStart < m_nDataEnd; }
    void Empty()
    {
        m_nDataStart = kEmptyStart;
        m_nDataEnd = 0;
    }
    // Union with [start, end); bounds are compared unsigned.
    void Widen(uint32_t start, uint32_t end)
    {
        if (start < m_nDataStart)
            m_nDataStart = start;
        if (end > m_nDataEnd)
            m_nDataEnd = end;
    }
};

// The image parameters that loads, saves and the view read.
struct CImageParams {
    uint32_t m_dwBaseAddr = 0;              // flash address of image offset 0
    uint32_t m_dwSize = kDefaultImageSize;  // image size in bytes
    Endian m_endian = Endian::Big;
};

// The parameter bar's check of a new Size: 0x400 to 0x08000000.
constexpr bool IsImageSizeAcceptable(uint32_t size)
{
    return size >= kMinImageSize && size <= kMaxImageSize;
}

} // namespace zx
