#pragma once
// The hex view's editing history: one undo step per typed hex digit, a redo stack, and the
// list of typed offsets (drawn red) in the order they were first changed. The image document
// owns one and keeps it: the history only records, the document writes the bytes and the range.

#include "common/dataspans.h"
#include "hexwright/core/imagestore.h"
#include "hexwright/core/offsetset.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zx {

// One typed digit as the history keeps it: the byte it changed and what that byte held (for an
// undo step; the value it was given, for a redo step), and the data range before it.
struct EditStep {
    uint32_t offset = 0;
    uint32_t rangeStart = 0;
    uint32_t rangeEnd = 0;
    uint8_t byte = 0;

    DataSpan Touched() const { return DataSpan::OfSize(offset, 1); }
    DataSpan RangeBefore() const { return {rangeStart, rangeEnd}; }
};

class CEditHistory {
public:
    CEditHistory() = default;
    CEditHistory(const CEditHistory&) = delete;
    CEditHistory& operator=(const CEditHistory&) = delete;

    // Records one step before the byte at offset (holding oldValue) is changed: the offset
    // joins the modified list, the step is pushed with the data range as it was and the redo
    // stack is emptied.
    void RecordEdit(uint32_t offset, uint8_t oldValue, const DataSpan& rangeBefore);
    // The top step of a stack, taken off it; nothing when it is empty.
    std::optional<EditStep> TakeUndo() { return Take(m_undo); }
    std::optional<EditStep> TakeRedo() { return Take(m_redo); }
    void PushUndo(const EditStep& step) { m_undo.push_back(step); }
    void PushRedo(const EditStep& step) { m_redo.push_back(step); }
    void ClearUndo() { m_undo.clear(); }
    void ClearRedo() { m_redo.clear(); }
    // Empties both stacks and the modified list (the view then puts the caret on unit 0).
    void ResetHistory();
    // Empties both stacks and removes from the modified list every offset lying in one of the
    // spans. The others keep their order.
    void ForgetRanges(const std::vector<DataSpan>& spans);

    bool IsModified(uint32_t offset) const { return m_setModified.Contains(offset); }
    // Whether any of the count bytes from offset was typed (the colour of one unit).
    bool IsModified(uint32_t offset, uint32_t count) const;
    bool HasModified() const { return !m_arrModified.empty(); }
    const std::vector<uint32_t>& Modified() const { return m_arrModified; }

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    size_t UndoDepth() const { return m_undo.size(); }
    size_t RedoDepth() const { return m_redo.size(); }

private:
    static std::optional<EditStep> Take(std::vector<EditStep>& stack);

    std::vector<uint32_t> m_arrModified;
    COffsetSet m_setModified;   // the same offsets, for constant-time lookups
    std::vector<EditStep> m_undo;
    std::vector<EditStep> m_redo;
};

} // namespace zx
