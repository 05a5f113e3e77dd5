/*
 * Maps string numbers to Hexwright's texts through one table, built at the first lookup and kept
 * until the program ends. The caption is also held as kTextCaption, so a change has to reach both.
 */
#include "hexwright/hexwrightstrings.h"

#include "common/qt/stringtable.h"
#include "hexwright/resource.h"

namespace {

const zx::CStringTable& Table()
{
    static const zx::CStringTable table{
        {IDS_INDICATOR, "Corvanta"},
        {IDS_CAPTION, "ZNTX Binary Editor"},
        {IDS_LOAD_FAILED, "Failed to load application."},
        {IDS_SIZE_RANGE, "Please input data from 0x00000400 to 0x08000000."},
        {IDS_QUIT, "Okay to quit this application ?"},
        {IDS_NO_MEMORY, "Not enough memory for an image of this size."},
    };
    return table;
}

} // namespace

QString LoadHexwrightString(unsigned id)
{
    return Table().Load(id);
}
