// The tool database edit: where the two lines go, what happens to every other byte, and what
// the files look like after each way an update can end.

#include "enlister/core/tooldatabase.h"

#include "common/platform/filesystem.h"
#include "tests/support/files.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace zx;
using zxtest::TempDir;

namespace {

// The two lines an edit adds for the folder C:\Zentrix, in this order and each with its own CR LF.
const std::string kToolLines = "\"C:\\Zentrix\\Modsmith.hrf\"\r\n\"C:\\Zentrix\\Hexwright.hrf\"\r\n";

// A literal with its NUL bytes.
template <size_t N>
std::string Bytes(const char (&text)[N])
{
    // N includes the terminating NUL of the literal, hence N - 1. Building the string from the
    // pointer alone would end it at the first NUL inside the text.
    return std::string(text, N - 1);
}

// One database text and what the edit makes of it. The expected text is compared only when the
// edit is Inserted; for the other results it is left empty and the output is not checked.
struct EditCase {
    const char* name;
    std::string database;
    ToolDbEdit edit;
    std::string expected;
};

// GoogleTest finds this by argument lookup and shows the case's name in its messages instead of a
// dump of the struct's bytes.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditToolDatabaseTest : public testing::TestWithParam<EditCase> {};

TEST_P(EditToolDatabaseTest, PlacesTheLinesAndKeepsEveryOtherByte)
{
    const EditCase& c = GetParam();
    std::string out;
    EXPECT_EQ(c.edit, EditToolDatabase(c.database, "C:\\Zentrix", out));
    if (c.edit == ToolDbEdit::Inserted) {
        EXPECT_EQ(c.expected, out);
    }
}

// The lines go directly before the next line that has a bracket in its first column, or at the end
// if there is none. A section header is recognized by its first eleven characters, the length of
// "[NEW_TOOLS]", so text after it does no harm. Each line comes back with CR LF, even a last line
// that had no end: "y" becomes "y" with CR LF. Other bytes are kept. The function at the end turns
// the case names into test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditToolDatabaseTest,
    testing::Values(
        EditCase{"BeforeNextSectionAfterTheBlankLines",
                 "[TOOLS]\r\nA\r\n[NEW_TOOLS]\r\n\"C:\\old.hrf\"\r\n\r\n\r\n[NEXT]\r\nB\r\n",
                 ToolDbEdit::Inserted,
                 "[TOOLS]\r\nA\r\n[NEW_TOOLS]\r\n\"C:\\old.hrf\"\r\n\r\n\r\n" + kToolLines + "[NEXT]\r\nB\r\n"},
        EditCase{"AtTheEndWhenLastSection", "[A]\r\n[NEW_TOOLS]\r\nx\r\n", ToolDbEdit::Inserted,
                 "[A]\r\n[NEW_TOOLS]\r\nx\r\n" + kToolLines},
        EditCase{"HeaderAsLastLineWithoutLineEnd", "[NEW_TOOLS]", ToolDbEdit::Inserted,
                 "[NEW_TOOLS]\r\n" + kToolLines},
        EditCase{"LfOnlyLinesComeBackAsCrLf", "[NEW_TOOLS]\nx\n[B]\ny", ToolDbEdit::Inserted,
                 "[NEW_TOOLS]\r\nx\r\n" + kToolLines + "[B]\r\ny\r\n"},
        EditCase{"OnlyTheFirstElevenCharactersCount", "[NEW_TOOLS] ; added later\r\n[B]\r\n", ToolDbEdit::Inserted,
                 "[NEW_TOOLS] ; added later\r\n" + kToolLines + "[B]\r\n"},
        EditCase{"OnlyTheFirstFollowingSectionGetsThem", "[NEW_TOOLS]\r\n[B]\r\n[C]\r\n", ToolDbEdit::Inserted,
                 "[NEW_TOOLS]\r\n" + kToolLines + "[B]\r\n[C]\r\n"},
        EditCase{"IndentedBracketIsNoSection", "[NEW_TOOLS]\r\n [B]\r\n", ToolDbEdit::Inserted,
                 "[NEW_TOOLS]\r\n [B]\r\n" + kToolLines},
        // Shift-JIS text whose second bytes are a backslash and a bracket, a lone CR, a NUL and
        // a byte that is no character at all: none of it is a line end or a section.
        EditCase{"BytesOfAnyCodePageSurvive",
                 Bytes("\x83\x5c\x83\x74\x83\x67\r\n[NEW_TOOLS]\r\n\x95\x5b\ra\0b\xff\r\n[B]\n"),
                 ToolDbEdit::Inserted,
                 Bytes("\x83\x5c\x83\x74\x83\x67\r\n[NEW_TOOLS]\r\n\x95\x5b\ra\0b\xff\r\n") + kToolLines +
                     "[B]\r\n"},
        EditCase{"EmptyDatabase", "", ToolDbEdit::NoLines, ""},
        EditCase{"NoSection", "[TOOLS]\r\nA\r\n", ToolDbEdit::NoSection, ""},
        EditCase{"SectionNameMatchesCase", "[new_tools]\r\nA\r\n", ToolDbEdit::NoSection, ""}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The edit does not tidy the folder: a backslash at its end is doubled by the join. A caller that
// wants a single one must cut it beforehand, as FindInstallDirs does for InstallPath.
TEST(EditToolDatabase, FolderIsJoinedAsGiven)
{
    std::string out;
    ASSERT_EQ(ToolDbEdit::Inserted, EditToolDatabase("[NEW_TOOLS]\r\n", "C:\\Zentrix\\", out));
    EXPECT_EQ("[NEW_TOOLS]\r\n\"C:\\Zentrix\\\\Modsmith.hrf\"\r\n\"C:\\Zentrix\\\\Hexwright.hrf\"\r\n", out);
}

// Two folders in a temporary one: hew/ with the database and tools/ for the work file.
class UpdateToolDatabaseTest : public testing::Test {
protected:
    // Only the folders are made here. Each test writes its own database, since some need it to be
    // a link or in another state.
    void SetUp() override
    {
        std::filesystem::create_directory(m_hewDir);
        std::filesystem::create_directory(m_toolDir);
    }
    // The folder written into the lines is fixed and has nothing to do with m_toolDir, which only
    // says where the work file goes. That lets the tests compare with kToolLines wherever the
    // temporary folder lies.
    int Update(ToolDbStatus& status) { return UpdateToolDatabase(m_hewDir, m_toolDir, "C:\\Zentrix", &status); }
    std::string Database() const { return zxtest::ReadText(m_hewDir + "/hewtools.hdb"); }
    bool WorkFileExists() const { return zxtest::FileExists(m_toolDir + "/tmp.hdb"); }

    // Must stay the first member, because the two paths below are built from it.
    TempDir m_tmp;
    std::string m_hewDir = m_tmp.file("hew");
    std::string m_toolDir = m_tmp.file("tools");
};

TEST_F(UpdateToolDatabaseTest, ReplacesTheDatabaseAndRemovesTheWorkFile)
{
    // Lines ending in LF alone show that the whole text was written anew, not just the two lines
    // added.
    zxtest::WriteText(m_hewDir + "/hewtools.hdb", "[NEW_TOOLS]\n[B]\n");
    // Mode bits are this system's; Windows attributes are the platform tests' business.
    const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read;
    // Mode 0640 differs from the 0644 that a new file commonly gets, so the check below notices a
    // replacement that does not take over the old file's mode.
    std::filesystem::permissions(m_hewDir + "/hewtools.hdb", mode);
    ToolDbStatus status;
    EXPECT_EQ(1, Update(status));
    EXPECT_EQ(ToolDbStep::Done, status.step);
    EXPECT_EQ("[NEW_TOOLS]\r\n" + kToolLines + "[B]\r\n", Database());
    EXPECT_FALSE(WorkFileExists());
    if (!zx::kWindowsHost) {
        EXPECT_EQ(mode, std::filesystem::status(m_hewDir + "/hewtools.hdb").permissions());
    }
    // A temporary file left beside the database would raise the count to 2.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(m_hewDir), {}))
        << "nothing but the database is left in HEW's folder";
}

// There is no check for lines that are already present, so a second update adds the same pair
// again after the first.
TEST_F(UpdateToolDatabaseTest, RegisteringTwiceAddsTheLinesTwice)
{
    zxtest::WriteText(m_hewDir + "/hewtools.hdb", "[NEW_TOOLS]\r\n");
    ToolDbStatus status;
    ASSERT_EQ(1, Update(status));
    ASSERT_EQ(1, Update(status));
    EXPECT_EQ("[NEW_TOOLS]\r\n" + kToolLines + kToolLines, Database());
}

// Renaming a new file over the link would turn the link into a plain file and leave real.hdb with
// the old text. The test therefore checks both that the link is still a link and that its target
// has changed.
TEST_F(UpdateToolDatabaseTest, DatabaseReachedThroughALinkIsReplacedWhereItLies)
{
    if (zx::kWindowsHost)
        GTEST_SKIP() << "symbolic links need a right Windows users do not hold";
    zxtest::WriteText(m_tmp.file("real.hdb"), "[NEW_TOOLS]\r\n");
    std::filesystem::create_symlink(m_tmp.file("real.hdb"), m_hewDir + "/hewtools.hdb");
    ToolDbStatus status;
    ASSERT_EQ(1, Update(status));
    EXPECT_TRUE(std::filesystem::is_symlink(m_hewDir + "/hewtools.hdb"));
    EXPECT_EQ("[NEW_TOOLS]\r\n" + kToolLines, zxtest::ReadText(m_tmp.file("real.hdb")));
}

TEST_F(UpdateToolDatabaseTest, FailuresLeaveTheDatabaseAsItWas)
{
    struct Case {
        const char* what;
        bool hasDatabase;
        std::string database;
        bool toolDirExists;
        ToolDbStep step;
    };
    const Case cases[] = {
        {"no database", false, "", true, ToolDbStep::OpenDatabase},
        {"no [NEW_TOOLS]", true, "[TOOLS]\r\n\"C:\\x.hrf\"\r\n", true, ToolDbStep::NoToolSection},
        {"empty database", true, "", true, ToolDbStep::NoToolSection},
        {"tool folder missing", true, "[NEW_TOOLS]\r\n", false, ToolDbStep::CreateWorkFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a temporary folder of its own, so no file from an earlier case can affect
        // the checks. The fixture's two folders are not used here.
        TempDir tmp;
        const std::string hew = tmp.file("hew");
        const std::string tools = tmp.file("tools");
        std::filesystem::create_directory(hew);
        if (c.toolDirExists)
            std::filesystem::create_directory(tools);
        if (c.hasDatabase)
            zxtest::WriteText(hew + "/hewtools.hdb", c.database);

        ToolDbStatus status;
        EXPECT_EQ(0, UpdateToolDatabase(hew, tools, "C:\\Zentrix", &status));
        EXPECT_EQ(c.step, status.step);
        // No work file may remain after any of these failures, whether it was never created or had
        // to be removed.
        EXPECT_FALSE(zxtest::FileExists(tools + "/tmp.hdb"));
        EXPECT_EQ(c.hasDatabase, zxtest::FileExists(hew + "/hewtools.hdb"));
        if (c.hasDatabase) {
            EXPECT_EQ(c.database, zxtest::ReadText(hew + "/hewtools.hdb"));
        }
    }
}

TEST_F(UpdateToolDatabaseTest, DatabaseHeldByAnotherUpdateIsLeftAlone)
{
    const std::string path = m_hewDir + "/hewtools.hdb";
    zxtest::WriteText(path, "[NEW_TOOLS]\r\n");
    {
        // The file is held only within this block, so the database is read again after the hold
        // has ended.
        zxtest::HeldFile other(path);
        ASSERT_TRUE(other.held());

        ToolDbStatus status;
        EXPECT_EQ(0, Update(status));
        EXPECT_EQ(ToolDbStep::OpenDatabase, status.step);
        // The status carries the system's error code as well as the step, so a busy database can
        // be told from a missing one, which stops at the same step.
        EXPECT_EQ(static_cast<uint32_t>(EBUSY), status.error);
        EXPECT_FALSE(WorkFileExists());
    }
    EXPECT_EQ("[NEW_TOOLS]\r\n", Database());
}

// The new database cannot be laid beside the old one when the old one's path is as long as a
// path may be: the replacement fails, the old database stays whole and the work file stays.
TEST_F(UpdateToolDatabaseTest, FailedReplacementKeepsTheOldDatabaseAndTheWorkFile)
{
    ZX_POSIX_ONLY("a path limit of 4096 bytes");
    std::string deep = m_tmp.path();
    // The database's name with its slash takes 13 bytes, so the folder's path is built up to 4077
    // and the full path comes to 4090. With the terminating NUL that leaves 5 bytes: the database
    // can still be opened, but a file beside it with a clearly longer name cannot be created.
    const size_t wanted = 4090 - std::string("/hewtools.hdb").size();   // PATH_MAX is 4096
    while (deep.size() < wanted) {
        // One byte is set aside for the slash. Pieces of at most 200 characters stay below the
        // usual limit of 255 bytes for a single name, and the last piece is shortened to end at
        // the wanted length.
        const size_t room = wanted - deep.size() - 1;
        deep += "/" + std::string(std::min<size_t>(room, 200), 'd');
        ASSERT_TRUE(std::filesystem::create_directory(deep)) << deep.size();
    }
    const std::string database = "[NEW_TOOLS]\r\n[B]\r\n";
    zxtest::WriteText(deep + "/hewtools.hdb", database);

    ToolDbStatus status;
    // The work file goes into the ordinary short folder, so the edit succeeds and only the
    // replacement runs into the limit.
    EXPECT_EQ(0, UpdateToolDatabase(deep, m_toolDir, "C:\\Zentrix", &status));
    EXPECT_EQ(ToolDbStep::ReplaceDatabase, status.step);
    EXPECT_EQ(static_cast<uint32_t>(ENAMETOOLONG), status.error);
    EXPECT_EQ(database, zxtest::ReadText(deep + "/hewtools.hdb"));
    // The work file holds the complete new text, so the result of the edit is not lost when the
    // replacement fails. In the earlier failures no work file remains.
    EXPECT_EQ("[NEW_TOOLS]\r\n" + kToolLines + "[B]\r\n", zxtest::ReadText(m_toolDir + "/tmp.hdb"));
}

} // namespace
