#pragma once
// The hex view's editing history: one undo step per typed hex digit, a redo stack, and the
// list of typed offsets (drawn red) in the order they were first changed. The image document
// owns one; it works on the document's bytes, marks and data range.

#include "common/dataspans.h"
#include "hexwright/core/imagestore.h"
#include "hexwright/core/offsetset.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zx {

class CImageDocument;

class CEditHistory {
public:
    explicit CEditHistory(CImageDocument& doc) : m_doc(doc) {}
    CEditHistory(const CEditHistory&) = delete;
    CEditHistory& operator=(const CEditHistory&) = delete;

    // Records one step before the byte at offset (holding oldValue) is changed: the offset
    // joins the modified list, the step is pushed with the data range as it was, the range
    // widens to the byte, its block is marked and the redo stack is emptied.
    void RecordEdit(uint32_t offset, uint8_t oldValue);
    // Puts back the byte of the top step and moves the step to the other stack. The data range
    // takes the union with the saved one, never shrinking; marks and the modified list stay.
    // Returns the offset changed, nothing when the stack was empty.
    std::optional<uint32_t> Undo();
    std::optional<uint32_t> Redo();
    void ClearUndo();
    void ClearRedo();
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

    bool CanUndo() const { return !m_arrUndoOffset.empty(); }
    bool CanRedo() const { return !m_arrRedoOffset.empty(); }
    size_t UndoDepth() const { return m_arrUndoOffset.size(); }
    size_t RedoDepth() const { return m_arrRedoOffset.size(); }

private:
    // One stack as four parallel arrays: byte, offset, and the data range before the step.
    struct Stack {
        std::vector<uint8_t>& bytes;
        std::vector<uint32_t>& offsets;
        std::vector<uint32_t>& starts;
        std::vector<uint32_t>& ends;
    };
    Stack UndoStack() { return {m_arrUndoByte, m_arrUndoOffset, m_arrUndoStart, m_arrUndoEnd}; }
    Stack RedoStack() { return {m_arrRedoByte, m_arrRedoOffset, m_arrRedoStart, m_arrRedoEnd}; }
    void Push(Stack s, uint8_t byte, uint32_t offset);
    std::optional<uint32_t> Step(Stack from, Stack to);
    static void ClearStack(Stack s);

    CImageDocument& m_doc;
    std::vector<uint32_t> m_arrModified;
    COffsetSet m_setModified;   // the same offsets, for constant-time lookups
    std::vector<uint8_t> m_arrUndoByte;
    std::vector<uint32_t> m_arrUndoOffset;
    std::vector<uint8_t> m_arrRedoByte;
    std::vector<uint32_t> m_arrRedoOffset;
    std::vector<uint32_t> m_arrUndoStart;
    std::vector<uint32_t> m_arrRedoStart;
    std::vector<uint32_t> m_arrUndoEnd;
    std::vector<uint32_t> m_arrRedoEnd;
};

} // namespace zx
