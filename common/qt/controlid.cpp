/*
 * Stores a control's number on the widget as a dynamic property and finds widgets again by that
 * number.
 */
#include "common/qt/controlid.h"

#include <QVariant>

namespace zx {

void SetControlId(QWidget* widget, int id, const char* name)
{
    widget->setProperty(kControlIdProperty, id);
    widget->setObjectName(QString::fromLatin1(name));
}

int ControlId(const QWidget* widget)
{
    QVariant v = widget->property(kControlIdProperty);
    return v.isValid() ? v.toInt() : -1;
}

QWidget* FindControlWidget(const QWidget* root, int id)
{
    // The search covers children at every depth, but root itself is not tested.
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (ControlId(w) == id)
            return w;
    }
    return nullptr;
}

} // namespace zx
