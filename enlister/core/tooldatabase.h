#pragma once
// HEW's tool database, hewtools.hdb: text lines with sections in square brackets. The section
// "[NEW_TOOLS]" lists tool description files, one quoted full path per line; registering
// adds the lines of Modsmith.hrf and Hexwright.hrf there.

#include <cstdint>
#include <string>
#include <string_view>

namespace zx {

inline constexpr char kToolDatabaseName[] = "hewtools.hdb";
inline constexpr char kWorkFileName[] = "tmp.hdb";
inline constexpr char kNewToolsSection[] = "[NEW_TOOLS]";
inline constexpr char kModsmithToolFile[] = "Modsmith.hrf";
inline constexpr char kHexwrightToolFile[] = "Hexwright.hrf";

enum class ToolDbEdit {
    Inserted,    // the two lines are in
    NoLines,     // the database held no line
    NoSection,   // no line begins with "[NEW_TOOLS]"
};

// Copies the database text line by line into out, each line ending in CR LF, with the two
// tool lines (the quoted toolDir + "\Modsmith.hrf", then "\Hexwright.hrf") just before the
// header of the section after "[NEW_TOOLS]", or at the end when that section is the last.
// Lines end at LF, with a CR before it dropped; the bytes of a line are copied unchanged,
// whatever code page they are in. toolDir is taken as given, in the database's code page.
ToolDbEdit EditToolDatabase(std::string_view database, std::string_view toolDir, std::string& out);

// What UpdateToolDatabase did, for tests and diagnostics; the user sees success or failure.
enum class ToolDbStep {
    Done,
    MapFolder,         // a folder in Windows form whose drive the prefix does not have
    EncodeFolder,      // the tool folder has a character HEW's code page lacks, or a line
                       // break or quote that its quoted line cannot hold
    OpenDatabase,      // hewtools.hdb missing, unreadable or held by another update
    CreateWorkFile,    // tmp.hdb could not be made in the tool folder
    ReadDatabase,
    WriteWorkFile,
    NoToolSection,     // the database is empty or has no "[NEW_TOOLS]"
    ReplaceDatabase,   // the new database could not take the old one's place
};

struct ToolDbStatus {
    ToolDbStep step = ToolDbStep::Done;
    uint32_t error = 0;   // errno of the failed step, 0 when none applies
    std::string path;     // the file or folder the failed step was about
};

// Registers the tools in hewDir's hewtools.hdb, going through the work file tmp.hdb in
// toolDir (both host paths, joined as given). toolDirForHew is the tool folder as HEW will
// read it, already in the database's code page. Returns 1 when the lines were written and the
// database replaced, else 0.
//
// The database is read and written under an exclusive lock, so two updates never race. The
// new contents go to a file beside the database that is then renamed over it: the database is
// always the old one or the new one, never a half-copied one (in a folder that takes no new
// files it is written in place instead, see CFileReplacement). The work file is removed on
// success and on every failure before the replacement; when the replacement fails it stays.
int UpdateToolDatabase(const std::string& hewDir, const std::string& toolDir, const std::string& toolDirForHew,
                       ToolDbStatus* pStatus = nullptr);

} // namespace zx
