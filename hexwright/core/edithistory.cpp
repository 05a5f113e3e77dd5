#include "hexwright/core/edithistory.h"

#include "hexwright/core/imagedocument.h"

namespace zx {

void CEditHistory::Push(Stack s, uint8_t byte, uint32_t offset)
{
    s.bytes.push_back(byte);
    s.offsets.push_back(offset);
    s.starts.push_back(m_doc.Range().m_nDataStart);
    s.ends.push_back(m_doc.Range().m_nDataEnd);
}

void CEditHistory::ClearStack(Stack s)
{
    s.bytes.clear();
    s.offsets.clear();
    s.starts.clear();
    s.ends.clear();
}

void CEditHistory::RecordEdit(uint32_t offset, uint8_t oldValue)
{
    if (m_setModified.Insert(offset))
        m_arrModified.push_back(offset);
    Push(UndoStack(), oldValue, offset);
    m_doc.Range().Widen(offset, offset + 1);
    m_doc.MarkBlocks(offset, offset + 1);
    ClearRedo();
}

std::optional<uint32_t> CEditHistory::Step(Stack from, Stack to)
{
    if (from.offsets.empty())
        return std::nullopt;
    const uint8_t value = from.bytes.back();
    const uint32_t offset = from.offsets.back();
    const uint32_t start = from.starts.back();
    const uint32_t end = from.ends.back();
    from.bytes.pop_back();
    from.offsets.pop_back();
    from.starts.pop_back();
    from.ends.pop_back();
    // Steps are only ever recorded below the committed size, which never shrinks.
    const bool inStore = offset < m_doc.CommitSize();
    Push(to, inStore ? m_doc.Image()[offset] : kErasedByte, offset);
    m_doc.Range().Widen(start, end);
    if (inStore)
        m_doc.Image()[offset] = value;
    return offset;
}

std::optional<uint32_t> CEditHistory::Undo()
{
    return Step(UndoStack(), RedoStack());
}

std::optional<uint32_t> CEditHistory::Redo()
{
    return Step(RedoStack(), UndoStack());
}

void CEditHistory::ClearUndo()
{
    ClearStack(UndoStack());
}

void CEditHistory::ClearRedo()
{
    ClearStack(RedoStack());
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
    if (!any)
        return;
    // The set now holds exactly the offsets to keep.
    std::erase_if(m_arrModified, [this](uint32_t o) { return !m_setModified.Contains(o); });
}

bool CEditHistory::IsModified(uint32_t offset, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i) {
        if (m_setModified.Contains(offset + i))
            return true;
    }
    return false;
}

} // namespace zx
