/*
 * Supplies the texts of Modsmith's dialogs and message boxes. Fixed texts come by number from one
 * table, and the other functions look up their wording there or compose it from a build result.
 * Paths are inserted without a second pass over the filled text, so their own characters are never
 * taken for placeholders. An empty result from BuildFailureText means there is no specific cause
 * to show, and the Edit handler then skips that box.
 */
#include "modsmith/modsmithstrings.h"

#include "common/platform/oserror.h"
#include "common/qt/stringtable.h"
#include "modsmith/core/builder.h"
#include "modsmith/core/moduleimage.h"
#include "modsmith/resource.h"

namespace {

// Built on the first call and shared from then on, so it does not depend on the order in which
// static objects are initialised.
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
    // The placeholder is searched for once, before the path goes in, so a path such as "a%sb"
    // stays whole. If the text has no placeholder it is returned unchanged.
    int at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        text.replace(at, 2, path);
    return text;
}

namespace {

// Upper-cases the digits only, as the prefix is added outside: 784 gives 0x310, and 43981 gives
// 0xABCD.
QString Hex(uint32_t v)
{
    return QStringLiteral("0x") + QString::number(v, 16).toUpper();
}

} // namespace

QString BuildFailureText(const zx::BUILD_RESULT& result)
{
    // Each text is filled in one pass, so a "%" in a path comes out as it is.
    switch (result.status) {
    case zx::BuildStatus::Built:
        return {};
    case zx::BuildStatus::UnsupportedLayout:
        return QStringLiteral("A device of Type 3 has no 16-bit device layout: choose a Bus Size of 8-bit devices.");
    case zx::BuildStatus::NoRoutine:
        // A slot that was never loaded has no file to name.
        if (result.strRoutineFile.empty())
            return LoadModsmithString(IDS_NO_MEMORY);
        return QStringLiteral("The routine file %1 is empty.").arg(QString::fromStdString(result.strRoutineFile));
    case zx::BuildStatus::OutOfMemory:
        return LoadModsmithString(IDS_NO_MEMORY);
    case zx::BuildStatus::BadRoutineLength:
        // Lengths appear in decimal and hex, so 512 bytes read "512 (0x200)". The single arg call
        // with several strings replaces all markers together; chained calls would search a file
        // name already inserted for markers.
        return QStringLiteral("The routine file %1 holds %2 (%3) bytes; a module needs a routine of exactly %4 (%5) bytes.")
            .arg(QString::fromStdString(result.strRoutineFile), QString::number(result.dwRoutineLength),
                 Hex(result.dwRoutineLength), QString::number(zx::kRoutineLength), Hex(zx::kRoutineLength));
    case zx::BuildStatus::NoEraseRuns:
        return QStringLiteral("No erase sectors were given for the module.");
    case zx::BuildStatus::WriteFailed:
        return QStringLiteral("Cannot write %1: %2.")
            .arg(QString::fromStdString(result.strPath), QString::fromStdString(zx::ErrorText(result.dwError)));
    }
    // Reached only for a status outside the cases above. Leaving out a default lets compilers warn
    // when a new status has no text.
    return {};
}
