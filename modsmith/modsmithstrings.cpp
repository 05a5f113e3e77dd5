#include "modsmith/modsmithstrings.h"

#include "modsmith/resource.h"
#include "common/qt/stringtable.h"

namespace {

const zx::CStringTable& Table()
{
    static const zx::CStringTable table{
        {IDS_ABOUTBOX, "About ZNTX E10A Generator..."},
        {IDS_REPLACE, "%s already exists. \nDo you want to replace it?"},
        {IDS_CAPTION, "ZNTX E10A Generator"},
        {IDS_ONCHIP, "On-Chip"},
        {IDS_LOAD_FAILED, "Failed to load application."},
        {IDS_NO_MEMORY, "Failed to allocate memory."},
        {IDS_BUILD_FAILED, "Failed to make Motorola S format file."},
        {IDS_BUILD_SUCCEEDED, "Succeeded in the making of the Motorola S format file."},
        {IDS_APP_TITLE, "Zentrix for E10A"},
    };
    return table;
}

} // namespace

QString LoadModsmithString(unsigned id)
{
    return Table().Load(id);
}

QString ReplaceQuestion(const QString& path)
{
    // Filled by plain substitution: a path holding "%" must come out as it is.
    QString text = LoadModsmithString(IDS_REPLACE);
    int at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        text.replace(at, 2, path);
    return text;
}
