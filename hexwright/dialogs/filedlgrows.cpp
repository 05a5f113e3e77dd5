/*
 * Makes hex fields and appends them as labelled rows to the grid of a file dialog.
 */
#include "hexwright/dialogs/filedlgrows.h"

#include "common/qt/controlid.h"
#include "common/qt/hexfield.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

zx::CHexField* NewFileDlgField(QWidget* parent, int id, const char* name, uint32_t value)
{
    auto* field = new zx::CHexField(parent, zx::CHexField::FocusOut::EightDigits);
    zx::SetControlId(field, id, name);
    field->SetValue(value);
    // Room for eight digits and a little more, as the fields have always had.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 12);
    field->setMaximumWidth(field->minimumWidth() * 2);
    return field;
}

void AddFileDlgRow(QFileDialog& dialog, const QString& label, std::initializer_list<QWidget*> widgets)
{
    // A dialog without a grid layout gets no row, and the widgets keep the parent they had.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    auto* holder = new QWidget(&dialog);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        w->setParent(holder);
        row->addWidget(w);
    }
    row->addStretch(1);
    // Read once for both cells: adding the label raises the row count, and a second reading would
    // put the fields one row lower.
    const int at = grid->rowCount();
    auto* text = new QLabel(label, &dialog);
    text->setBuddy(widgets.size() ? *widgets.begin() : nullptr);
    grid->addWidget(text, at, 0);
    // The holder spans all columns after the label's, so the fields are not squeezed into one
    // column of the chooser.
    grid->addWidget(holder, at, 1, 1, grid->columnCount() - 1);
}
