/*
 * Reads the document's edit history first and its block marks second.
 */
#include "hexwright/core/byteshade.h"

#include "hexwright/core/imagedocument.h"

namespace zx {

bool BlockHoldsData(const CImageDocument& doc, uint32_t offset)
{
    const uint32_t block = offset / kBlockSize;
    // The bound is tested first, so IsBlockMarked never gets an index past the map.
    return block < doc.BlockCount() && doc.IsBlockMarked(block);
}

ByteShade UnitShade(const CImageDocument& doc, uint32_t offset, uint32_t count)
{
    if (doc.History().IsModified(offset, count))
        return ByteShade::Typed;
    return BlockHoldsData(doc, offset) ? ByteShade::Data : ByteShade::NoData;
}

} // namespace zx
