/*
 * Holds the edited image in reserved address space that is committed as the Size grows, with a
 * second buffer for loads and a map of the blocks that hold data. Reserve has to succeed before a
 * Size can be set, and committed memory is kept until Release, so pointers into the image survive
 * growth. Edits change the bytes, then the data range and block marks, and report through Notify,
 * which either calls the listener or gathers the change in an open batch. Typing records a history
 * step first; Undo and Redo share one routine that swaps a step for its opposite.
 */
#include "hexwright/core/imagedocument.h"

#include "common/platform/vmem.h"

#include <algorithm>
#include <cstring>

namespace zx {

namespace {

// What a change moved besides bytes, for putting a DocumentChange together.
enum Moved : unsigned { kNothing = 0, kSize = 1, kBase = 2, kEndian = 4, kRange = 8, kHistory = 16 };

DocumentChange Change(unsigned moved, const DataSpan& bytes = {})
{
    DocumentChange change;
    change.bytes = bytes;
    change.size = moved & kSize;
    change.base = moved & kBase;
    change.endian = moved & kEndian;
    change.range = moved & kRange;
    change.history = moved & kHistory;
    return change;
}

} // namespace

void DocumentChange::Add(const DocumentChange& other)
{
    // The union is one covering span: {0x10, 0x11} and {0x40, 0x41} give {0x10, 0x41}. An empty
    // span is passed over, or its start of 0 would stretch the result down to the image's
    // beginning.
    if (bytes.empty())
        bytes = other.bytes;
    else if (!other.bytes.empty())
        bytes = {std::min(bytes.start, other.bytes.start), std::max(bytes.end, other.bytes.end)};
    size = size || other.size;
    base = base || other.base;
    endian = endian || other.endian;
    range = range || other.range;
    history = history || other.history;
}

CImageDocument::CImageDocument() = default;

CImageDocument::CChangeBatch::~CChangeBatch()
{
    // With nested batches only the outermost one delivers. The pending change is copied and reset
    // before the call, so a listener that edits the document starts from an empty one.
    if (--m_doc.m_nBatchDepth == 0 && m_doc.m_pending.Any()) {
        const DocumentChange change = m_doc.m_pending;
        m_doc.m_pending = {};
        if (m_doc.m_listener)
            m_doc.m_listener(change);
    }
}

void CImageDocument::Notify(const DocumentChange& change)
{
    if (!change.Any())
        return;
    if (m_nBatchDepth > 0) {
        m_pending.Add(change);
        return;
    }
    if (m_listener)
        m_listener(change);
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

// The sizes move only after all three commits succeed, so a failure leaves the document at its old
// size. Just the added part is filled with the erased byte and unmarked; what was committed before
// keeps its contents.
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
    // The zero check keeps memset away from the null pointer there is before Reserve.
    if (m_nCommitSize)
        std::memset(m_pImage, kErasedByte, m_nCommitSize);
    if (m_nBlockCount)
        std::memset(m_pBlockMap, 0, m_nBlockCount);
    m_range = kNoData;
    Notify(Change(kRange, {0, m_nCommitSize}));
}

bool CImageDocument::MarkRange(uint32_t start, uint32_t end)
{
    uint64_t first = start / kBlockSize;
    // The end is rounded up in 64 bits so that one near the top of the 32-bit range cannot wrap.
    // With 64-byte blocks, 70 to 130 gives first = 1 and last = 193 / 64 = 3, marking blocks 1 and
    // 2.
    uint64_t last = (static_cast<uint64_t>(end) + kBlockSize - 1) / kBlockSize;
    if (last > m_nBlockCount)
        last = m_nBlockCount;
    if (first >= last)
        return false;
    // Only a block marked anew is news: typing inside a marked block changes no mark.
    uint8_t* from = m_pBlockMap + first;
    uint8_t* to = m_pBlockMap + last;
    // This has to look before the memset, which wipes out the difference between old and new
    // marks.
    const bool bNew = std::find(from, to, 0) != to;
    std::memset(from, 1, static_cast<size_t>(last - first));
    return bNew;
}

void CImageDocument::MarkBlocks(uint32_t start, uint32_t end)
{
    Notify(Change(MarkRange(start, end) ? kRange : kNothing));
}

std::vector<DataSpan> CImageDocument::MarkedSpans() const
{
    std::vector<DataSpan> spans;
    const uint64_t size = UsableSize(Size());
    const uint64_t blocks = std::min<uint64_t>(m_nBlockCount, (size + kBlockSize - 1) / kBlockSize);
    for (uint64_t k = 0; k < blocks; ++k) {
        if (!m_pBlockMap[k])
            continue;
        const uint64_t start = k * kBlockSize;
        // The last block is cut at the Size: with 64-byte blocks 0 and 1 marked and a Size of 100,
        // the spans {0, 64} and {64, 100} join into {0, 100}.
        const uint64_t end = std::min<uint64_t>(start + kBlockSize, size);
        if (!spans.empty() && spans.back().end == start)
            spans.back().end = end;
        else
            spans.push_back({start, end});
    }
    return spans;
}

// Lowering the Size gives no memory back and erases nothing, so raising it again shows the old
// bytes. On failure the old Size stands and nobody is notified.
bool CImageDocument::SetSize(uint32_t size)
{
    if (!EnsureSize(size))
        return false;
    m_params.m_dwSize = size;
    Notify(Change(kSize));
    return true;
}

void CImageDocument::SetBase(uint32_t base)
{
    m_params.m_dwBaseAddr = base;
    Notify(Change(kBase));
}

void CImageDocument::SetEndian(Endian endian)
{
    m_params.m_endian = endian;
    Notify(Change(kEndian));
}

void CImageDocument::SetRange(const DataSpan& range)
{
    const bool bMoved = range != m_range;
    m_range = range;
    Notify(Change(bMoved ? kRange : kNothing));
}

// Covers the range and the marks only; whoever wrote the bytes reports them separately.
void CImageDocument::AddData(const DataSpan& span)
{
    const DataSpan before = m_range;
    m_range = Widened(m_range, span);
    const bool bMarked = MarkRange(static_cast<uint32_t>(span.start), static_cast<uint32_t>(span.end));
    Notify(Change(bMarked || m_range != before ? kRange : kNothing));
}

void CImageDocument::Overtype(uint32_t offset, uint8_t value, uint8_t mask)
{
    if (offset >= m_nCommitSize)
        return;
    // The batch makes the byte and any new mark or range reach the listener as one change.
    const CChangeBatch batch(*this);
    const uint8_t old = m_pImage[offset];
    // Recorded before the write and before AddData widens the range, since the step must hold the
    // state to go back to.
    m_history.RecordEdit(offset, old, m_range);
    // Only the bits in the mask are replaced: old 0x3F, value 0xA0 and mask 0xF0 give 0xAF, which
    // is how one hex digit can be typed.
    m_pImage[offset] = static_cast<uint8_t>((old & ~mask) | (value & mask));
    Notify(Change(kHistory, DataSpan::OfSize(offset, 1)));
    AddData(DataSpan::OfSize(offset, 1));
}

std::optional<DataSpan> CImageDocument::Step(bool bUndo)
{
    const std::optional<EditStep> step = bUndo ? m_history.TakeUndo() : m_history.TakeRedo();
    if (!step)
        return std::nullopt;
    // Steps are only ever recorded below the committed size, which never shrinks.
    const bool inStore = step->offset < m_nCommitSize;
    // The opposite step is built from the present byte and range, so it must come before both are
    // changed below.
    const EditStep back{step->offset, static_cast<uint32_t>(m_range.start), static_cast<uint32_t>(m_range.end),
                        inStore ? m_pImage[step->offset] : kErasedByte};
    if (bUndo)
        m_history.PushRedo(back);
    else
        m_history.PushUndo(back);
    const DataSpan before = m_range;
    // Block marks are left alone here, so undoing the first typing in a block still leaves that
    // block marked as data.
    m_range = Widened(m_range, step->RangeBefore());
    if (inStore)
        m_pImage[step->offset] = step->byte;
    Notify(Change(kHistory | (m_range != before ? kRange : kNothing), inStore ? step->Touched() : DataSpan{}));
    return step->Touched();
}

std::optional<DataSpan> CImageDocument::Undo()
{
    return Step(true);
}

std::optional<DataSpan> CImageDocument::Redo()
{
    return Step(false);
}

void CImageDocument::ForgetSteps()
{
    // Asked before clearing, so that an already empty history causes no notification.
    const bool bHad = m_history.CanUndo() || m_history.CanRedo();
    m_history.ClearUndo();
    m_history.ClearRedo();
    Notify(Change(bHad ? kHistory : kNothing));
}

void CImageDocument::ResetHistory()
{
    m_history.ResetHistory();
    Notify(Change(kHistory));
}

void CImageDocument::ForgetTyped(const std::vector<DataSpan>& spans)
{
    m_history.ForgetRanges(spans);
    Notify(Change(kHistory));
}

// Writes the pattern over one span and records another as data, so the two may differ. Bytes past
// the committed size are dropped, and no undo step is recorded; dealing with older steps is left
// to the caller.
void CImageDocument::FillPattern(const DataSpan& span, std::span<const uint8_t> pattern, const DataSpan& data)
{
    const DataSpan written = span.intersect({0, m_nCommitSize});
    if (!written.empty() && !pattern.empty()) {
        uint8_t* p = m_pImage + written.start;
        size_t n = static_cast<size_t>(written.size());
        if (pattern.size() == 1) {
            std::memset(p, pattern[0], n);
        } else {
            // Whole pages of the pattern are copied, which keeps a long fill close to the
            // speed of memset.
            alignas(64) uint8_t chunk[4096];
            for (size_t i = 0; i < sizeof chunk; ++i)
                chunk[i] = pattern[i % pattern.size()];
            while (n >= sizeof chunk) {
                std::memcpy(p, chunk, sizeof chunk);
                p += sizeof chunk;
                n -= sizeof chunk;
            }
            std::memcpy(p, chunk, n);
        }
    }
    const CChangeBatch batch(*this);
    Notify(Change(kNothing, written));
    AddData(data);
}

void CImageDocument::Release()
{
    ReleaseMemory(m_pImage, kImageReserve);
    ReleaseMemory(m_pWorkImage, kImageReserve);
    ReleaseMemory(m_pBlockMap, kBlockMapReserve);
    // Null pointers and zero counts make Grow refuse any size until Reserve has run again.
    m_pImage = m_pWorkImage = m_pBlockMap = nullptr;
    m_nCommitSize = 0;
    m_nBlockCount = 0;
}

bool CImageDocument::EnsureSize(uint32_t size)
{
    return size <= m_nCommitSize || Grow(size);
}

// Returns the size actually in force, or 0 when even the default cannot be committed.
uint32_t CImageDocument::StartSize(uint32_t configured)
{
    if (SetSize(configured))
        return configured;
    return SetSize(kDefaultImageSize) ? kDefaultImageSize : 0;
}

uint8_t* CImageDocument::BeginLoad(LoadStaging staging)
{
    switch (staging) {
    case LoadStaging::InPlace:
        return m_pImage;
    case LoadStaging::Merge:
        // The work buffer starts as a copy of the image, so bytes the merged file does not cover
        // come back unchanged when CommitLoad copies it over.
        if (m_nCommitSize)
            std::memcpy(m_pWorkImage, m_pImage, m_nCommitSize);
        break;
    }
    return m_pWorkImage;
}

// In-place loads have already written the image, so there is nothing to copy. Only the bytes are
// reported here; range and marks have to be set through the other methods.
void CImageDocument::CommitLoad(LoadStaging staging, uint32_t size)
{
    size = UsableSize(size);
    if (staging != LoadStaging::InPlace && size)
        std::memcpy(m_pImage, m_pWorkImage, size);
    Notify(Change(kNothing, {0, size}));
}

} // namespace zx
