#pragma once
// The flash ROM image being edited, with everything that belongs to it: the bytes, a work copy
// of the same size that every load is staged in, a block map with one flag per 64 bytes telling
// which blocks hold data, the data range, the edit history with its typed bytes, and the
// parameters (base address, Size, byte order) that loads, saves and the view read.
//
// Image, work copy and block map are reserved once and committed in place as the image grows,
// so pointers and offsets into them stay valid for the document's life. A program has one
// document; the windows and the loads, saves and fills are handed it by reference.

#include "hexwright/core/edithistory.h"
#include "hexwright/core/imagestore.h"

#include <cstdint>

namespace zx {

class CImageDocument {
public:
    CImageDocument();
    // Gives the reserves back.
    ~CImageDocument();
    CImageDocument(const CImageDocument&) = delete;
    CImageDocument& operator=(const CImageDocument&) = delete;

    // Reserves the image, the work copy and the block map (nothing committed). False when any
    // reservation fails; the store is then left empty.
    bool Reserve();
    // Gives the three reserves back; the store is empty, sizes 0.
    void Release();
    // Makes the first size bytes of image and work copy, and their block-map entries, usable.
    // New image bytes read 0xFF, new entries 0; committed bytes keep their contents, so a size
    // cut and raised again shows the old bytes. False when memory cannot be committed or the
    // size passes the reserve: the store then keeps its old size, and the caller must refuse
    // the size. A size not above CommitSize() changes nothing and succeeds.
    bool Grow(uint32_t size);
    // Whether the store can take a size now, growing it when needed. False means the size must
    // be refused: the image size never passes CommitSize().
    bool EnsureSize(uint32_t size);
    // Start-up growth: the configured size, or the default one when memory for that is lacking.
    // Returns the size in effect, 0 when not even the default size can be had.
    uint32_t StartSize(uint32_t configured);
    // Erases every usable image byte to 0xFF, clears every usable block-map entry and empties
    // the data range.
    void Clear();
    // Marks every block k with floor(start/64) <= k < ceil(end/64), below BlockCount() only.
    void MarkBlocks(uint32_t start, uint32_t end);

    // Staged loads. Step 1: the work copy becomes all erased with the block map cleared (fresh
    // load) or a copy of the image with the marks kept (merge). Step 3, on success only: the
    // first size bytes of the work copy replace the image.
    void PrepareWorkImage(bool bFresh);
    void CommitWorkImage(uint32_t size);

    // The part of an image size that is backed by memory; every reader and writer of the store
    // keeps within it.
    uint32_t UsableSize(uint32_t size) const { return size < m_nCommitSize ? size : m_nCommitSize; }
    // Bytes of the image and of the work copy backed by memory; 0 until the first growth.
    uint32_t CommitSize() const { return m_nCommitSize; }
    // Block-map entries that may be touched. A size that is not a multiple of 64 gives its
    // trailing partial block an entry of its own, so data there is marked and saved too.
    uint32_t BlockCount() const { return m_nBlockCount; }

    uint8_t* Image() { return m_pImage; }
    const uint8_t* Image() const { return m_pImage; }
    uint8_t* WorkImage() { return m_pWorkImage; }
    const uint8_t* BlockMap() const { return m_pBlockMap; }
    bool IsBlockMarked(uint32_t block) const { return m_pBlockMap[block] != 0; }

    // The lowest and one past the highest image offset that hold data.
    CDataRange& Range() { return m_range; }
    const CDataRange& Range() const { return m_range; }
    // Base address, Size as typed so far, byte order.
    CImageParams& Params() { return m_params; }
    const CImageParams& Params() const { return m_params; }
    // The last Size accepted: what the view shows and a fill is cut at.
    uint32_t ImageSize() const { return m_nImageSize; }
    void SetImageSize(uint32_t size) { m_nImageSize = size; }
    CEditHistory& History() { return m_history; }
    const CEditHistory& History() const { return m_history; }

private:
    uint8_t* m_pImage = nullptr;
    uint8_t* m_pWorkImage = nullptr;
    uint8_t* m_pBlockMap = nullptr;
    uint32_t m_nCommitSize = 0;
    uint32_t m_nBlockCount = 0;
    CDataRange m_range;
    CImageParams m_params;
    uint32_t m_nImageSize = 0;
    CEditHistory m_history;
};

} // namespace zx
