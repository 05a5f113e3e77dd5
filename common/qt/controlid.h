#pragma once
// Controls keep the numbers their dialogs have always given them: each carries its number as
// the property "controlId" and a symbolic object name, so code and tests find it by either.

#include <QString>
#include <QWidget>

namespace zx {

inline constexpr char kControlIdProperty[] = "controlId";

void SetControlId(QWidget* widget, int id, const char* name);
int ControlId(const QWidget* widget);   // -1 when the widget has none

// The first descendant of root carrying the number, or null.
QWidget* FindControlWidget(const QWidget* root, int id);

template <class T>
T* FindControl(const QWidget* root, int id)
{
    return qobject_cast<T*>(FindControlWidget(root, id));
}

} // namespace zx
