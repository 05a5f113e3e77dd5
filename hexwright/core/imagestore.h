#pragma once
// The sizes of the image store and the two small records every part of the editor passes
// around: the data range and the image parameters. The store itself is CImageDocument's.

#include "common/byteorder.h"
#include "common/dataspans.h"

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

// The data range: lowest and one past the highest image offset that hold data. Empty it starts
// above every offset, so that widening it (the smaller start, the larger end) gives exactly
// the span it is widened by, and widening a range by kNoData leaves it as it was.
inline constexpr DataSpan kNoData{0xFFFFFFFF, 0};
constexpr DataSpan Widened(const DataSpan& range, const DataSpan& by)
{
    return {by.start < range.start ? by.start : range.start, by.end > range.end ? by.end : range.end};
}

// The image parameters that loads, saves and the view read.
struct CImageParams {
    uint32_t m_dwBaseAddr = 0;              // flash address of image offset 0
    uint32_t m_dwSize = kDefaultImageSize;  // image size in bytes: the Size last accepted
    Endian m_endian = Endian::Big;
};

// The parameter bar's check of a new Size: 0x400 to 0x08000000.
constexpr bool IsImageSizeAcceptable(uint32_t size)
{
    return size >= kMinImageSize && size <= kMaxImageSize;
}

} // namespace zx
