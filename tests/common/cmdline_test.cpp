// The cut of a Windows command line into arguments, on both builds: the table holds the C
// runtime's documented examples and the cases around the program's name and the ends of the line.
#include "common/platform/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CutCase {
    const char* line;
    std::vector<std::string> args;
};

const CutCase kCuts[] = {
    // The runtime's own examples.
    {R"(p "a b c" d e)", {"a b c", "d", "e"}},
    {R"(p "ab\"c" "\\" d)", {"ab\"c", "\\", "d"}},
    {R"(p a\\\b d"e f"g h)", {"a\\\\\\b", "de fg", "h"}},
    {R"(p a\\\"b c d)", {"a\\\"b", "c", "d"}},
    {R"(p a\\\\"b c" d e)", {"a\\\\b c", "d", "e"}},
    {R"(p a"b"" c d)", {"ab\" c d"}},
    // The program's name: quoted with blanks and backslashes, which end nothing there.
    {R"("C:\Program Files\zntx.exe" info a.mot)", {"info", "a.mot"}},
    {R"("C:\tools\" info)", {"info"}},
    {R"(C:\tools\zntx.exe)", {}},
    {R"("C:\unclosed quote info)", {}},
    // Text right after the name's closing quote is still the name, and a quote inside the name
    // opens or closes as at its start.
    {R"("C:\tools\zntx.exe"x info)", {"info"}},
    {R"("C:\tools\zntx.exe"" info)", {}},
    {R"(C:\"my tools"\zntx.exe info "a b")", {"info", "a b"}},
    // Blanks: tabs and runs of them separate, at either end they are nothing.
    {"p \t a\t\tb  ", {"a", "b"}},
    {"p", {}},
    {"", {}},
    // Empty arguments stay arguments; a quote left open runs to the end.
    {R"(p "" x "")", {"", "x", ""}},
    {R"(p "open to the end)", {"open to the end"}},
    // Backslashes not before a quote, trailing ones, and an odd run before the last quote.
    {R"(p C:\dir\ \\server\share\)", {"C:\\dir\\", "\\\\server\\share\\"}},
    {R"(p "C:\dir with blank\\" next)", {"C:\\dir with blank\\", "next"}},
    {R"(p a\")", {"a\""}},
    // UTF-8 passes through whole, quoted or not.
    {"p \"データ ü.mot\" ツール", {"データ ü.mot", "ツール"}},
};

TEST(CommandLine, IsCutAsTheRuntimeCutsIt)
{
    for (const CutCase& c : kCuts)
        EXPECT_EQ(c.args, zx::SplitCommandLine(c.line)) << c.line;
}

} // namespace
