// What zntx says to a command line it cannot run: a message on stderr and status 2.
#include "common/platform/filesystem.h"
#include "tests/support/files.h"
#include "tests/zntx/zntx_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

using namespace zxtest;
using namespace zntxtest;

namespace {

struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

// Cases show by name in test lists.
void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.name;
}

const OptionCase kBadOptions[] = {
    {"NoSubcommand", {}, "A subcommand is required"},
    {"UnknownOption", {"info", "--colour", "x.mot"}, "--colour"},
    {"MissingFile", {"info"}, "FILE is required"},
    {"BadHex", {"image", "--base", "12345678Z", "--bin", "o.bin"}, "'12345678Z' is not a hex number"},
    {"HexTooLong", {"module", "--module-base", "123456789"}, "'123456789' is not a hex number"},
    {"BadFormat", {"info", "--format", "hex", "x.mot"}, "--format"},
    {"BadFill", {"image", "--fill", "0:10", "--bin", "o.bin"}, "a fill is START:SIZE:VALUE"},
    {"BadFillWidth", {"image", "--fill", "0:10:1:quad", "--bin", "o.bin"}, "the width is byte, word or long"},
    {"TooManyFields", {"image", "--in", "x.mot@1:2:3:4", "--bin", "o.bin"}, "at most 3 fields after '@'"},
    {"BadEndian", {"image", "--endian", "middle", "--bin", "o.bin"}, "'middle' is neither big nor little"},
    {"DiffNeedsTwo", {"diff", "a.mot"}, "B is required"},
};

class ZntxOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ZntxOptions, MessageOnStderrAndStatusTwo)
{
    const ZntxRun run = RunZntx(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("zntx: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ZntxOptions, ::testing::ValuesIn(kBadOptions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZntxHelp, EverySubcommandHasHelp)
{
    for (const char* sub : {"module", "image", "info", "diff", "register", "sum", "find"}) {
        const ZntxRun run = RunZntx({sub, "--help"});
        EXPECT_EQ(run.status, 0) << sub;
        EXPECT_NE(run.out.find(std::string("zntx ") + sub), std::string::npos) << run.out;
    }
}

TEST(ZntxRegister, UpdatesTheToolDatabaseOfTheFoldersGiven)
{
    TempDir dir;
    const std::string hew = dir.file("hew"), tools = dir.file("tools");
    for (const std::string& folder : {hew, tools, dir.file("prefix")})
        ASSERT_TRUE(std::filesystem::create_directory(Fs(folder))) << folder;
    // Off Windows an empty prefix of the test's own; on Windows there is none to give, the
    // registry being the system's.
    const auto registerArgs = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "register");
        if (!zx::kWindowsHost)
            args.insert(args.begin() + 1, {"--prefix", dir.file("prefix")});
        return args;
    };
    WriteText(hew + "/hewtools.hdb", "[TOOLS]\r\n\"a.hrf\"\r\n[NEW_TOOLS]\r\n[END]\r\n");
    const ZntxRun run = RunZntx(registerArgs({"--hew", hew, "--tools", tools}));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string db = ReadText(hew + "/hewtools.hdb");
    EXPECT_NE(db.find("[NEW_TOOLS]\r\n\""), std::string::npos) << db;
    EXPECT_NE(db.find("\\Modsmith.hrf\"\r\n"), std::string::npos) << db;
    EXPECT_NE(db.find("\\Hexwright.hrf\"\r\n[END]"), std::string::npos) << db;

    // Without the database: a clear message naming it, and status 3.
    const ZntxRun none = RunZntx(registerArgs({"--hew", tools, "--tools", tools}));
    EXPECT_EQ(none.status, 3);
    EXPECT_NE(none.err.find("cannot open " + tools + "/hewtools.hdb"), std::string::npos) << none.err;

    // A prefix without uninstall entries names the folder to give. On Windows the lookup is in
    // the machine's own registry, where HEW may well be installed: there a lookup would
    // register into HEW's real database, and tests/windows/registry_same.sh checks it in a
    // scratch Wine prefix instead.
    if (zx::kWindowsHost)
        return;
    const ZntxRun lookup = RunZntx(registerArgs({}));
    EXPECT_EQ(lookup.status, 2);
    EXPECT_NE(lookup.err.find("give --hew"), std::string::npos) << lookup.err;
    EXPECT_NE(lookup.err.find("the Wine prefix's uninstall entries"), std::string::npos) << lookup.err;
}

} // namespace
