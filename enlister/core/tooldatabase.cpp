/*
 * Inserts two quoted tool paths into a section of HEW's database text and puts the result in the
 * old file's place. EditToolDatabase is a pass over text in memory, and UpdateToolDatabase does
 * the file work around it: open and lock the database, create the work file, read, edit, write,
 * replace. One edited string feeds both the work file and the replacement, so the work file is not
 * read back.
 */
#include "enlister/core/tooldatabase.h"

#include "common/platform/fileread.h"

#include "common/platform/atomicfile.h"
#include "common/platform/filesystem.h"
#include "common/platform/oserror.h"

namespace zx {

namespace {

constexpr char kLineEnd[] = "\r\n";

void AppendToolLines(std::string& out, std::string_view toolDir)
{
    for (const char* file : {kModsmithToolFile, kHexwrightToolFile}) {
        out += '"';
        out += toolDir;
        out += '\\';
        out += file;
        out += '"';
        out += kLineEnd;
    }
}

// A file of a folder, named as the folder is written: HEW's registry gives its folder with a
// closing backslash, which must not turn into "Hew\/hewtools.hdb" in a message.
std::string InFolder(const std::string& folder, const char* name)
{
    // On Windows "C:\Hew" is joined with a backslash and "C:/Hew" with a slash. Elsewhere a
    // backslash is an ordinary character of a name, so it neither separates nor counts as a
    // closing separator.
    const char separator = kWindowsHost && folder.find('\\') != std::string::npos ? '\\' : '/';
    if (!folder.empty() && (folder.back() == '/' || folder.back() == separator))
        return folder + name;
    return folder + separator + name;
}

} // namespace

ToolDbEdit EditToolDatabase(std::string_view database, std::string_view toolDir, std::string& out)
{
    out.clear();
    // Only an estimate: LF-only lines grow by one byte each, and 20 covers the quotes, backslash,
    // file name and line end (18 for Hexwright.hrf). Too small a guess costs a reallocation,
    // nothing else.
    out.reserve(database.size() + database.size() / 16 + 2 * (toolDir.size() + 20));
    bool bSectionFound = false;
    bool bLinesWritten = false;
    bool bAnyLine = false;
    size_t pos = 0;
    while (pos < database.size()) {
        // For "ab\r\n" at pos 0, next becomes 4 and end 2. The test end > pos keeps an empty first
        // line from indexing before the text.
        size_t end = database.find('\n', pos);
        const size_t next = end == std::string_view::npos ? database.size() : end + 1;
        if (end == std::string_view::npos)
            end = database.size();
        else if (end > pos && database[end - 1] == '\r')
            --end;
        const std::string_view line = database.substr(pos, end - pos);
        pos = next;
        bAnyLine = true;

        // The match is a case-sensitive prefix test. Once it has succeeded, any line starting with
        // '[' closes the section, even a second "[NEW_TOOLS]". Blank lines above that header stay
        // above the inserted lines.
        if (!bSectionFound) {
            bSectionFound = line.substr(0, sizeof kNewToolsSection - 1) == kNewToolsSection;
        } else if (!bLinesWritten && !line.empty() && line[0] == '[') {
            AppendToolLines(out, toolDir);
            bLinesWritten = true;
        }
        out += line;
        out += kLineEnd;
    }
    if (bSectionFound && !bLinesWritten)
        AppendToolLines(out, toolDir);
    if (!bAnyLine)
        return ToolDbEdit::NoLines;
    return bSectionFound ? ToolDbEdit::Inserted : ToolDbEdit::NoSection;
}

int UpdateToolDatabase(const std::string& hewDir, const std::string& toolDir, const std::string& toolDirForHew,
                       ToolDbStatus* pStatus)
{
    const std::string dbPath = InFolder(hewDir, kToolDatabaseName);
    const std::string workPath = InFolder(toolDir, kWorkFileName);
    auto result = [pStatus, &dbPath, &workPath](ToolDbStep step, uint32_t error) {
        if (pStatus) {
            const bool work = step == ToolDbStep::CreateWorkFile || step == ToolDbStep::WriteWorkFile;
            *pStatus = ToolDbStatus{step, error, step == ToolDbStep::Done ? std::string() : work ? workPath : dbPath};
        }
        return step == ToolDbStep::Done ? 1 : 0;
    };

    // The lock is held until the new database is in place, so a second update waits for
    // nothing and fails instead of reading the old contents and losing this update's lines.
    CFileHandle db;
    FileStatus st;
    if (uint32_t err = OpenForReading(dbPath, db, ReadLock::Exclusive, &st))
        return result(ToolDbStep::OpenDatabase, err);

    // Opened only once the lock is held, so an update that loses the race for the database does
    // not truncate the winner's work file.
    CFileHandle work;
    if (uint32_t err = OpenForWriting(workPath, WriteOpen::Truncate, work))
        return result(ToolDbStep::CreateWorkFile, err);
    // For failures while the work file is still open: it is closed first, since Windows may refuse
    // to remove an open file.
    auto dropWork = [&](ToolDbStep step, uint32_t error) {
        work.Close();
        RemoveFile(workPath);
        return result(step, error);
    };

    std::string database;
    if (uint32_t err = ReadToEnd(db, database, st.size))
        return dropWork(ToolDbStep::ReadDatabase, err);
    std::string updated;
    if (EditToolDatabase(database, toolDirForHew, updated) != ToolDbEdit::Inserted)
        return dropWork(ToolDbStep::NoToolSection, 0);
    if (uint32_t err = WriteAll(work, updated.data(), updated.size()))
        return dropWork(ToolDbStep::WriteWorkFile, err);
    // A delayed write error may surface only at closing, so the database is not touched until this
    // has succeeded.
    if (uint32_t err = work.Close()) {
        RemoveFile(workPath);
        return result(ToolDbStep::WriteWorkFile, err);
    }

    // A database reached through a link is replaced where it really lies, keeping the link.
    std::string target = dbPath;
    ResolvePath(dbPath, target);
    if (uint32_t err = ReplaceFileContents(target, updated.data(), updated.size()))
        return result(ToolDbStep::ReplaceDatabase, err);
    RemoveFile(workPath);
    return result(ToolDbStep::Done, 0);
}

} // namespace zx
