#pragma once
// The one flash ROM image a running Hexwright edits: the image, a work copy of the same size
// that every load is staged in, and a block map with one flag per 64 bytes telling which
// blocks hold data. All three are reserved once and committed in place as the image grows,
// so pointers and offsets into them stay valid for the whole run.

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

extern uint8_t* g_pImage;
extern uint8_t* g_pWorkImage;
extern uint8_t* g_pBlockMap;
// Bytes of the image and of the work copy backed by memory; 0 until the first growth.
extern uint32_t g_nCommitSize;
// Block-map entries that may be touched. A size that is not a multiple of 64 gives its
// trailing partial block an entry of its own, so data there is marked and saved too.
extern uint32_t g_nBlockCount;

// Entries needed for an image of the given size (the partial last block counted).
constexpr uint32_t BlocksFor(uint32_t size)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(size) + kBlockSize - 1) / kBlockSize);
}

// The data range: lowest and one past the highest image offset that hold data.
// Empty exactly when start >= end; the application owns the one instance.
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

// The frame's image parameters that loads, saves and the view read.
struct CImageParams {
    uint32_t m_dwBaseAddr = 0;              // flash address of image offset 0
    uint32_t m_dwSize = kDefaultImageSize;  // image size in bytes
    int32_t m_nEndian = 0;                  // 0 Big, 1 Little
};

// Reserves the image, the work copy and the block map (nothing committed). False when any
// reservation fails; the store is then left empty.
bool ReserveImage();
// Makes the first size bytes of image and work copy, and their block-map entries, usable.
// New image bytes read 0xFF, new entries 0; committed bytes keep their contents, so a size
// cut and raised again shows the old bytes. False when memory cannot be committed or the size
// passes the reserve: the store then keeps its old size, and the caller must refuse the size.
// A size not above g_nCommitSize changes nothing and succeeds.
bool GrowImage(uint32_t size);
// Erases every usable image byte to 0xFF, clears every usable block-map entry and empties
// the data range.
void ClearImage(CDataRange& range);
// Marks every block k with floor(start/64) <= k < ceil(end/64), below g_nBlockCount only.
void MarkBlocks(uint32_t start, uint32_t end);
// Gives the three reserves back; pointers null, sizes 0.
void ReleaseImage();

// Whether the store can take a size now, growing it when needed. False means the size must
// be refused: the image size never passes g_nCommitSize.
bool EnsureImageSize(uint32_t size);
// Start-up growth: the configured size, or the default one when memory for that is lacking.
// Returns the size in effect, 0 when not even the default size can be had.
uint32_t StartImageSize(uint32_t configured);

// Staged loads. Step 1: the work copy becomes all erased with the block map cleared (fresh
// load) or a copy of the image with the marks kept (merge). Step 3, on success only: the
// first size bytes of the work copy replace the image.
void PrepareWorkImage(bool bFresh);
void CommitWorkImage(uint32_t size);

// The part of an image size that is backed by memory; every reader and writer of the store
// keeps within it.
inline uint32_t UsableSize(uint32_t size)
{
    return size < g_nCommitSize ? size : g_nCommitSize;
}

} // namespace zx
