#pragma once
// A set of 32-bit image offsets answering membership in constant time: painting asks for every
// byte it shows, and a search through a million typed offsets would freeze the view.
// Two levels: a table of 65536 pages, each a bitmap of 65536 offsets allocated on first use.
// Pages never used point at one shared page of zeros, so a lookup costs the same two loads
// whether the set is empty or full.

#include <cstdint>
#include <memory>
#include <vector>

namespace zx {

class COffsetSet {
public:
    COffsetSet();
    COffsetSet(const COffsetSet&) = delete;
    COffsetSet& operator=(const COffsetSet&) = delete;
    ~COffsetSet();

    bool Contains(uint32_t offset) const
    {
        return (m_pPages[offset >> kPageShift][(offset & kPageMask) >> 6] >> (offset & 63)) & 1;
    }
    // Adds the offset; false when it was already there.
    bool Insert(uint32_t offset);
    // Removes every offset in [start, end) (end up to 2^32); true when any was there.
    bool EraseRange(uint64_t start, uint64_t end);
    void Clear();

private:
    static constexpr unsigned kPageShift = 16;
    static constexpr uint32_t kPageMask = (1u << kPageShift) - 1;
    static constexpr size_t kPageWords = (size_t{1} << kPageShift) / 64;
    static constexpr size_t kPageCount = size_t{1} << (32 - kPageShift);

    uint64_t* WritablePage(uint32_t page);
    // Applies fn(word pointer, mask) to the words covering [start, end) on pages in use;
    // stops early when fn returns true.
    template <typename Fn>
    bool ForEachWord(uint64_t start, uint64_t end, Fn fn) const;

    std::unique_ptr<const uint64_t*[]> m_pPages;
    std::vector<uint32_t> m_arrUsedPages;   // pages that own a bitmap, for Clear
};

} // namespace zx
