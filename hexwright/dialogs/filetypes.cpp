#include "hexwright/dialogs/filetypes.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

QComboBox* TypeCombo(const QFileDialog& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

} // namespace

void SetFileTypes(QFileDialog& dialog, std::initializer_list<CFileType> types)
{
    // Qt reads the patterns from the parentheses at the end of each filter, separated by blanks.
    // "*.*" means every file on the platforms these types come from; Qt's "*" is that here.
    QStringList filters;
    int n = 0;
    for (const CFileType& t : types) {
        QString patterns = QString::fromLatin1(t.patterns).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (patterns == QLatin1String("*.*"))
            patterns = QStringLiteral("*");
        filters << QStringLiteral("type%1 (%2)").arg(n++).arg(patterns);
    }
    // Setting the filters selects the first one.
    dialog.setNameFilters(filters);
    if (QComboBox* combo = TypeCombo(dialog)) {
        int i = 0;
        for (const CFileType& t : types)
            combo->setItemText(i++, QString::fromLatin1(t.text));
    }
}

QString TypeExtension(const char* patterns)
{
    QString first = QString::fromLatin1(patterns).section(QLatin1Char(';'), 0, 0);
    int i = 0;
    while (i < first.size() && first[i] == QLatin1Char('*'))
        ++i;
    while (i < first.size() && first[i] == QLatin1Char('.'))
        ++i;
    return first.mid(i, 3);
}

QString FolderOf(const QString& path)
{
    QString folder = QFileInfo(path).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
