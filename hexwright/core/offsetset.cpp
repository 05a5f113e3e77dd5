/*
 * Keeps a set of 32-bit offsets as a paged bitmap, one bit per offset. Every table entry starts
 * out pointing at one shared page of zeros, and the first Insert into a page gives it memory of
 * its own. ForEachWord walks a range word by word for EraseRange, and Clear returns the used pages
 * to the shared one.
 */
#include "hexwright/core/offsetset.h"

#include <cstring>

namespace zx {

namespace {

const uint64_t* ZeroPage()
{
    static const uint64_t zeros[(size_t{1} << 16) / 64] = {};
    return zeros;
}

} // namespace

COffsetSet::COffsetSet() : m_pPages(new const uint64_t*[kPageCount])
{
    for (size_t i = 0; i < kPageCount; ++i)
        m_pPages[i] = ZeroPage();
}

COffsetSet::~COffsetSet()
{
    Clear();
}

// The shared page's address is the mark of an unused page, so it must be swapped for a fresh page
// before any write, or the bit would appear in every unused page.
uint64_t* COffsetSet::WritablePage(uint32_t page)
{
    if (m_pPages[page] == ZeroPage()) {
        m_pPages[page] = new uint64_t[kPageWords]();
        m_arrUsedPages.push_back(page);
    }
    return const_cast<uint64_t*>(m_pPages[page]);
}

bool COffsetSet::Insert(uint32_t offset)
{
    uint64_t& word = WritablePage(offset >> kPageShift)[(offset & kPageMask) >> 6];
    const uint64_t bit = uint64_t{1} << (offset & 63);
    if (word & bit)
        return false;
    word |= bit;
    return true;
}

// Calls fn with each allocated word and the mask of its bits in the range, until fn returns true.
// Start 60 and end 130 give bits 60 to 63 of word 0, all of word 1 and bits 0 and 1 of word 2.
template <typename Fn>
bool COffsetSet::ForEachWord(uint64_t start, uint64_t end, Fn fn) const
{
    if (end > (uint64_t{1} << 32))
        end = uint64_t{1} << 32;
    while (start < end) {
        const uint32_t page = static_cast<uint32_t>(start >> kPageShift);
        const uint64_t pageEnd = (static_cast<uint64_t>(page) + 1) << kPageShift;
        const uint64_t stop = end < pageEnd ? end : pageEnd;
        if (m_pPages[page] != ZeroPage()) {
            uint64_t* words = const_cast<uint64_t*>(m_pPages[page]);
            for (uint64_t o = start; o < stop;) {
                const unsigned bit = static_cast<unsigned>(o & 63);
                const uint64_t wordEnd = (o | 63) + 1;
                const uint64_t upto = stop < wordEnd ? stop : wordEnd;
                const unsigned count = static_cast<unsigned>(upto - o);
                // A full word is handled apart because shifting a 64-bit value by 64 is undefined.
                const uint64_t mask = (count == 64 ? ~uint64_t{0} : ((uint64_t{1} << count) - 1)) << bit;
                if (fn(&words[(o & kPageMask) >> 6], mask))
                    return true;
                o = upto;
            }
        }
        start = stop;
    }
    return false;
}

// Pages emptied here stay allocated and listed as used until Clear.
bool COffsetSet::EraseRange(uint64_t start, uint64_t end)
{
    bool any = false;
    ForEachWord(start, end, [&any](uint64_t* word, uint64_t mask) {
        if (*word & mask) {
            any = true;
            *word &= ~mask;
        }
        return false;
    });
    return any;
}

void COffsetSet::Clear()
{
    for (uint32_t page : m_arrUsedPages) {
        delete[] m_pPages[page];
        m_pPages[page] = ZeroPage();
    }
    m_arrUsedPages.clear();
}

} // namespace zx
