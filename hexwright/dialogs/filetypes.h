#pragma once
// File types of the open and save dialogs. Their texts are the program's own, such as
// "Motorola S Format Files (*.mot, *.sr)", which Qt cannot read patterns from (it would take
// "*.mot," as a pattern), so each type is given its patterns separately and the list shows
// the text as written.

#include <QString>
#include <initializer_list>

class QFileDialog;

struct CFileType {
    const char* text;       // as the list shows it
    const char* patterns;   // separated by ';', as in "*.mot;*.sr"
};

// Sets the dialog's types in this order and selects the first. Choose a type through the
// list (QFileDialog::selectNameFilter looks for Qt's own filter texts).
void SetFileTypes(QFileDialog& dialog, std::initializer_list<CFileType> types);
// The default extension a type's patterns stand for: the first pattern without its leading
// '*' and '.' characters, cut to three characters ("*.mot;*.sr" gives "mot").
QString TypeExtension(const char* patterns);
// "<folder>/" of a chosen file: the folder a dialog starts in next time.
QString FolderOf(const QString& path);
