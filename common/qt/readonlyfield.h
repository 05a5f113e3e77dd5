#pragma once
// A read-only text field drawn as the desktop draws one: on the window's background instead
// of the white of a field that takes typing, so that it does not invite the user to type.

class QLineEdit;

namespace zx {

// Makes the field read-only and gives it the read-only look.
void MakeReadOnly(QLineEdit* field);

} // namespace zx
