/*
 * Stops typing in a line edit and copies the Window colour over Base in the active, inactive and
 * disabled groups.
 */
#include "common/qt/readonlyfield.h"

#include <QLineEdit>
#include <QPalette>

namespace zx {

void MakeReadOnly(QLineEdit* field)
{
    field->setReadOnly(true);
    QPalette pal = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, pal.color(group, QPalette::Window));
    field->setPalette(pal);
}

} // namespace zx
