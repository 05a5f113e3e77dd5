#pragma once
// The hexadecimal field of every dialog: up to eight hex digits of either case, no prefix.
// A keystroke or paste that would make the text anything else is refused at once, without
// a message. What happens when the field loses the focus is chosen per use.

#include <QLineEdit>
#include <cstdint>

namespace zx {

class CHexField : public QLineEdit {
    Q_OBJECT
public:
    enum class FocusOut {
        KeepText,      // the text stays as typed (address jump, memory fill)
        EightDigits,   // the value is shown again as "%8.8x"
    };

    explicit CHexField(QWidget* parent = nullptr, FocusOut policy = FocusOut::EightDigits);

    FocusOut Policy() const { return m_policy; }
    void SetPolicy(FocusOut policy) { m_policy = policy; }

    // The value of the text; 0 for an empty or invalid text.
    uint32_t Value() const;
    // Shows the value as eight lower-case digits.
    void SetValue(uint32_t value);

signals:
    // Emitted after the field lost the focus and, under EightDigits, was reformatted; not
    // while a popup holds the keyboard.
    void focusLost();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    FocusOut m_policy;
};

} // namespace zx
