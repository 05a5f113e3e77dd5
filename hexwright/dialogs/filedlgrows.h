#pragma once
// The rows of hex fields that the open and save dialogs add below Qt's file chooser.

#include <QString>

class QFileDialog;
class QWidget;

namespace zx {
class CHexField;
}

// A field with its control number, showing the value as eight digits.
zx::CHexField* NewFileDlgField(QWidget* parent, int id, const char* name, uint32_t value);
// Adds a row to the file dialog's grid: the label in the first column, then the widgets side
// by side in the second.
void AddFileDlgRow(QFileDialog& dialog, const QString& label, std::initializer_list<QWidget*> widgets);
