// The tool-database update. Beyond not crashing: every line of the old database is kept in
// order, with the two tool lines added; and, for about one input in 32 (the update replaces
// a file, flushed, which took most of the time), the file the update writes is what the edit
// gives in memory, and a failed update leaves the database byte for byte as it was and no
// work file behind.

#include "enlister/core/tooldatabase.h"
#include "fuzz/fuzzsupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The database's lines as the edit reads them: cut at LF, one CR before an LF dropped.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        const bool ended = eol != std::string::npos;
        if (!ended)
            eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        if (ended && !line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        pos = eol + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string hew = zxfuzz::ScratchDir() + "/hew", tools = zxfuzz::ScratchDir() + "/tools";
    static const bool made = std::filesystem::create_directories(hew) && std::filesystem::create_directories(tools);
    (void)made;
    const std::string toolDir = "C:\\Zentrix";
    const std::string database(reinterpret_cast<const char*>(data), size);

    std::string edited;
    const zx::ToolDbEdit edit = zx::EditToolDatabase(database, toolDir, edited);
    if (edit == zx::ToolDbEdit::Inserted) {
        // Old lines in order, two more lines in between.
        const std::vector<std::string> before = Lines(database), after = Lines(edited);
        ZX_FUZZ_CHECK(after.size() == before.size() + 2);
        size_t j = 0;
        for (const std::string& line : after)
            if (j < before.size() && line == before[j])
                ++j;
        ZX_FUZZ_CHECK(j == before.size());
    }

    if (!zxfuzz::OneIn(32, data, size))
        return 0;
    const std::string db = hew + "/hewtools.hdb";
    zxfuzz::WriteFile(db, database);
    zx::ToolDbStatus status;
    const int done = zx::UpdateToolDatabase(hew, tools, toolDir, &status);
    ZX_FUZZ_CHECK((done == 1) == (edit == zx::ToolDbEdit::Inserted));
    ZX_FUZZ_CHECK(zxfuzz::ReadFile(db) == (done ? edited : database));
    ZX_FUZZ_CHECK(!std::filesystem::exists(tools + "/tmp.hdb"));
    ZX_FUZZ_CHECK(std::distance(std::filesystem::directory_iterator(hew), {}) == 1);
    return 0;
}
