#pragma once
// A file's data as the editor's Open marks it: everything from its first to its last byte, in
// whole 64-byte blocks counted from the image's base address, the bytes no record placed read as
// erased (FF). The editor knows data by these blocks, shows the others paler and saves them as
// they are, so its compare finds its ranges on them: zntx diff --blocks compares files so.

#include "hexwright/core/imagecompare.h"

#include <cstdint>
#include <vector>

namespace zx {

class CEditorBlocks {
public:
    // segments: a file's data, sorted (CImageSource); base: the image's base address, folded
    // to the 29 bits the segments are in. False when the blocks would pass the editor's
    // largest image (kMaxImageSize); nothing is kept then.
    bool Make(const std::vector<ImageSegment>& segments, uint32_t base);
    // One segment, or none for a file without data.
    const std::vector<ImageSegment>& Segments() const { return m_segments; }

private:
    std::vector<uint8_t> m_bytes;
    std::vector<ImageSegment> m_segments;
};

} // namespace zx
