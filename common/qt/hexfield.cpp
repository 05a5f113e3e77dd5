#include "common/qt/hexfield.h"

#include "common/numparse.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace zx {

CHexField::CHexField(QWidget* parent, FocusOut policy)
    : QLineEdit(parent), m_policy(policy)
{
    // Every prefix of a valid text is valid, so the validator only ever accepts or refuses:
    // a refused edit leaves the text as it was.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,8}")), this));
}

uint32_t CHexField::Value() const
{
    uint32_t value = 0;
    if (!ParseHexField(text().toStdString(), value))
        return 0;
    return value;
}

void CHexField::SetValue(uint32_t value)
{
    setText(QString::fromStdString(FormatHex8(value)));
}

void CHexField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup, such as the field's own context menu, only borrows the keyboard: the focus
    // comes back to the field, and reformatting now would spoil a paste into the typed text.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (m_policy == FocusOut::EightDigits)
        SetValue(Value());
    emit focusLost();
}

} // namespace zx
