#pragma once
// The flash ROM image being edited, with everything that belongs to it: the bytes, a work copy
// of the same size that every load is staged in, a block map with one flag per 64 bytes telling
// which blocks hold data, the data range, the edit history with its typed bytes, and the
// parameters (base address, Size, byte order) that loads, saves and the view read.
//
// The document is the only writer of all of these: typing, Undo and Redo, fills and the loads'
// commits go through it, and it tells its one listener what each change touched, so that the
// windows follow from the document instead of being told by every command.
//
// Image, work copy and block map are reserved once and committed in place as the image grows,
// so pointers and offsets into them stay valid for the document's life. A program has one
// document; the windows and the loads, saves and fills are handed it by reference.

#include "common/dataspans.h"
#include "hexwright/core/edithistory.h"
#include "hexwright/core/imagestore.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace zx {

// What one change of the document touched.
struct DocumentChange {
    DataSpan bytes;          // image offsets whose bytes may have changed; empty for none
    bool size = false;       // a Size was accepted (the same one again too: the view starts over)
    bool base = false;       // the base address was set
    bool endian = false;     // the byte order was set
    bool range = false;      // the data range moved or blocks were newly marked
    bool history = false;    // the undo or redo steps or the typed bytes changed

    bool Any() const { return !bytes.empty() || size || base || endian || range || history; }
    // Both changes as one: the bytes as the span that holds both.
    void Add(const DocumentChange& other);
    friend bool operator==(const DocumentChange&, const DocumentChange&) = default;
};

using DocumentListener = std::function<void(const DocumentChange&)>;

// Where a load reads a file to: the work copy as a copy of the image with its marks kept (a
// merge, which a failure must leave unseen), or the image itself, which Open has just erased.
enum class LoadStaging { Merge, InPlace };

class CImageDocument {
public:
    CImageDocument();
    // Gives the reserves back.
    ~CImageDocument();
    CImageDocument(const CImageDocument&) = delete;
    CImageDocument& operator=(const CImageDocument&) = delete;

    // The one listener, told after every change (after the outermost batch, within one);
    // an empty function for none.
    void SetListener(DocumentListener listener) { m_listener = std::move(listener); }

    // Holds the changes made while it lives and tells them as one when the outermost ends.
    class CChangeBatch {
    public:
        explicit CChangeBatch(CImageDocument& doc) : m_doc(doc) { ++m_doc.m_nBatchDepth; }
        ~CChangeBatch();
        CChangeBatch(const CChangeBatch&) = delete;
        CChangeBatch& operator=(const CChangeBatch&) = delete;

    private:
        CImageDocument& m_doc;
    };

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
    // Start-up growth: the configured size, or the default one when memory for that is lacking,
    // becomes the Size. Returns the size in effect, 0 when not even the default size can be had
    // (the Size is then left as it was).
    uint32_t StartSize(uint32_t configured);
    // Erases every usable image byte to 0xFF, clears every usable block-map entry and empties
    // the data range.
    void Clear();
    // Marks every block k with floor(start/64) <= k < ceil(end/64), below BlockCount() only.
    void MarkBlocks(uint32_t start, uint32_t end);

    // The parameters. The Size is the last one accepted (the Size text as typed is the
    // frame's); SetSize grows the store first and is false, the Size unchanged, when the
    // memory cannot hold it. Whether a size is acceptable is the caller's rule.
    const CImageParams& Params() const { return m_params; }
    uint32_t Size() const { return m_params.m_dwSize; }
    bool SetSize(uint32_t size);
    void SetBase(uint32_t base);
    void SetEndian(Endian endian);

    // The part of an image size that is backed by memory; every reader and writer of the store
    // keeps within it.
    uint32_t UsableSize(uint32_t size) const { return size < m_nCommitSize ? size : m_nCommitSize; }
    // Bytes of the image and of the work copy backed by memory; 0 until the first growth.
    uint32_t CommitSize() const { return m_nCommitSize; }
    // Block-map entries that may be touched. A size that is not a multiple of 64 gives its
    // trailing partial block an entry of its own, so data there is marked and saved too.
    uint32_t BlockCount() const { return m_nBlockCount; }

    // The image's bytes up to the Size, as far as memory backs them: what the view shows and
    // find, checksums and saves read.
    std::span<const uint8_t> Bytes() const { return {m_pImage, UsableSize(Size())}; }
    // The whole committed image, past the Size too.
    const uint8_t* Image() const { return m_pImage; }
    const uint8_t* BlockMap() const { return m_pBlockMap; }
    bool IsBlockMarked(uint32_t block) const { return m_pBlockMap[block] != 0; }
    // The stretches of the image that hold data as the record saves see them: the marked
    // blocks, merged and cut at the Size.
    std::vector<DataSpan> MarkedSpans() const;

    // The lowest and one past the highest image offset that hold data (kNoData for none).
    const DataSpan& Range() const { return m_range; }
    bool HasData() const { return !m_range.empty(); }
    // Sets the range as a load found it, without marking.
    void SetRange(const DataSpan& range);
    // Data now lies in the span (not empty): the range widens to it and its blocks are marked.
    void AddData(const DataSpan& span);

    // Typing: records the step (the byte as it was, the range before it), writes the bits of
    // the value that the mask selects (a nibble, or the whole byte), widens the range to the
    // byte and marks its block, and forgets what could be redone. An offset past the committed
    // store changes nothing.
    void Overtype(uint32_t offset, uint8_t value, uint8_t mask = 0xFF);
    // Puts back the byte of the top step and moves the step to the other stack. The data range
    // takes the union with the one the step saved, never shrinking; marks and the typed bytes
    // stay. Returns the span the step touched, nothing when there was no step.
    std::optional<DataSpan> Undo();
    std::optional<DataSpan> Redo();
    // Forgets both stacks (a fill cannot be undone); the typed bytes stay.
    void ForgetSteps();
    // Forgets both stacks and the typed bytes.
    void ResetHistory();
    // Forgets both stacks and the typed bytes inside the spans.
    void ForgetTyped(const std::vector<DataSpan>& spans);
    const CEditHistory& History() const { return m_history; }

    // Memory fill: the pattern repeated over the span from its first byte on (cut at the
    // committed store), then the data span added as AddData does.
    void FillPattern(const DataSpan& span, std::span<const uint8_t> pattern, const DataSpan& data);

    // Loads. BeginLoad hands out where the reader puts the file (see LoadStaging); CommitLoad,
    // on success only, makes the first size bytes the image's (a copy from the work copy, or
    // nothing more for InPlace) and tells the listener.
    uint8_t* BeginLoad(LoadStaging staging);
    void CommitLoad(LoadStaging staging, uint32_t size);

private:
    void Notify(const DocumentChange& change);
    std::optional<DataSpan> Step(bool bUndo);
    bool MarkRange(uint32_t start, uint32_t end);

    uint8_t* m_pImage = nullptr;
    uint8_t* m_pWorkImage = nullptr;
    uint8_t* m_pBlockMap = nullptr;
    uint32_t m_nCommitSize = 0;
    uint32_t m_nBlockCount = 0;
    DataSpan m_range = kNoData;
    CImageParams m_params;
    CEditHistory m_history;
    DocumentListener m_listener;
    int m_nBatchDepth = 0;
    DocumentChange m_pending;
};

} // namespace zx
