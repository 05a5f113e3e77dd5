#pragma once
// The editor's compare: the edited image (the one built) against a file read into an image of
// its own beside it, with the same base address and Size, as Open reads a file; the edited
// image is never touched. Which bytes hold data is what each image's block map says, so "no
// data here" stays apart from FF on both sides.
//
// The ranges follow the edited document change by change (its listener passes each change
// on), so that they stay true after typing, Undo and Redo, fills, a new Open or a new Size.
// A change is compared again only over the 64-byte blocks it touched: its bytes, and the marks
// of their blocks, which are the only marks a change ever sets (a mark set with no bytes, or a
// new Size, compares everything again). Since every byte's label depends on that byte alone
// (see imagecompare.h), the ranges after a partial compare are the ranges of a whole one.

#include "hexwright/core/imagecompare.h"
#include "hexwright/core/imagedocument.h"
#include "hexwright/core/imageload.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zx {

class CImageComparison {
public:
    CImageComparison();
    ~CImageComparison();
    CImageComparison(const CImageComparison&) = delete;
    CImageComparison& operator=(const CImageComparison&) = delete;

    // Reads the file into a new image of the document's base address and Size, as Open reads
    // it. Only a load that succeeds replaces the image compared so far, and the ranges are found
    // again; any failure (the outcome says which) leaves the compare as it was. nullopt when
    // there is no memory for a second image of that Size.
    std::optional<CLoadOutcome> Load(const CImageDocument& doc, const CLoadRequest& request);
    // Drops the other image and the ranges.
    void Close();
    bool IsOpen() const { return m_pOther != nullptr; }
    // The file compared against; the other image (null while closed).
    const std::string& Path() const { return m_strPath; }
    const CImageDocument* Other() const { return m_pOther.get(); }

    // Follows one change of the edited document.
    void Follow(const CImageDocument& doc, const DocumentChange& change);

    // Image offsets, in order; empty while closed.
    const std::vector<DiffRange>& Ranges() const { return m_ranges; }
    const DiffSummary& Summary() const { return m_summary; }
    // The first range that ends after an offset (Ranges().size() for none): where the marks of
    // a row that starts there begin.
    size_t FirstEndingAfter(uint64_t offset) const;
    // The first range that starts at or after an offset, and the last one that starts before it.
    std::optional<size_t> FirstStartingFrom(uint64_t offset) const;
    std::optional<size_t> LastStartingBefore(uint64_t offset) const;

private:
    // Compares [window) again and puts the result in place of the ranges there.
    void Recompare(const CImageDocument& doc, const DataSpan& window);

    std::unique_ptr<CImageDocument> m_pOther;
    std::string m_strPath;
    std::vector<DiffRange> m_ranges;
    DiffSummary m_summary;
};

// The stretches of a document's image that hold data inside a window (marked blocks cut at
// the Size and at the window), with their bytes.
std::vector<ImageSegment> MarkedSegments(const CImageDocument& doc, const DataSpan& window);

} // namespace zx
