/*
 * Keeps the undo and redo steps, and the typed offsets both in a list and in a set, which must
 * hold the same offsets after every change.
 */
#include "hexwright/core/edithistory.h"

namespace zx {

void CEditHistory::RecordEdit(uint32_t offset, uint8_t oldValue, const DataSpan& rangeBefore)
{
    // A second digit typed into the same byte adds a step but no second list entry.
    if (m_setModified.Insert(offset))
        m_arrModified.push_back(offset);
    m_undo.push_back({offset, static_cast<uint32_t>(rangeBefore.start), static_cast<uint32_t>(rangeBefore.end),
                      oldValue});
    ClearRedo();
}

std::optional<EditStep> CEditHistory::Take(std::vector<EditStep>& stack)
{
    if (stack.empty())
        return std::nullopt;
    const EditStep step = stack.back();
    stack.pop_back();
    return step;
}

void CEditHistory::ResetHistory()
{
    ClearUndo();
    ClearRedo();
    m_arrModified.clear();
    m_setModified.Clear();
}

void CEditHistory::ForgetRanges(const std::vector<DataSpan>& spans)
{
    ClearUndo();
    ClearRedo();
    if (m_arrModified.empty())
        return;
    bool any = false;
    for (const DataSpan& s : spans) {
        if (!s.empty() && m_setModified.EraseRange(s.start, s.end))
            any = true;
    }
    // With nothing erased from the set the list still matches it, and the scan is skipped.
    if (!any)
        return;
    // The set now holds exactly the offsets to keep.
    std::erase_if(m_arrModified, [this](uint32_t o) { return !m_setModified.Contains(o); });
}

bool CEditHistory::IsModified(uint32_t offset, uint32_t count) const
{
    // A count of 0 gives false.
    for (uint32_t i = 0; i < count; ++i) {
        if (m_setModified.Contains(offset + i))
            return true;
    }
    return false;
}

} // namespace zx
