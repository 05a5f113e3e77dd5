// zntx's wording of a file it could not read: the reader's result told by the problem the
// checking pass names, and where to look.
#include "common/platform/oserror.h"
#include "zntx/core/readfailure.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

zx::SRecScan Scan(const std::string& text)
{
    zx::SRecScan scan;
    zx::ScanSRecordText(text.data(), text.size(), scan);
    return scan;
}

TEST(ReadFailure, TheReadersResultToldByTheScan)
{
    const std::string badSum = "S107100000010203E2\nS10710040001020300\n";   // line 2 is wrong
    const std::string longLine = "S107100000010203E2FF\n";
    const struct {
        const char* name;
        zx::CLoadResult result;
        std::string text;
        std::string says;
        uint64_t line;
    } cases[] = {
        {"ChecksumOnItsLine", {zx::LoadStatus::Checksum, 0, 0, {}}, badSum, "wrong checksum 00, the record's bytes give DE", 2},
        // The reader reads a long line's last two characters as its checksum.
        {"LongLineExplainsAChecksum", {zx::LoadStatus::Checksum, 0, 0, {}}, longLine, "characters after the checksum, from column 19", 1},
        // A stray character read as part of the checksum fails as a wrong one too.
        {"StrayCharacterExplainsAChecksum", {zx::LoadStatus::Checksum, 0, 0, {}}, "S1071000000102Z3E2\n", "character that is no hex digit at column 15", 1},
        {"NoRecordLine", {zx::LoadStatus::NoRecords, 0, 0, {}}, "text\n", "no S-record line (S0-S3, S7-S9) in the file", 0},
        // A file changed between the read and the scan: the scan names nothing.
        {"ChecksumTheScanDoesNotSee", {zx::LoadStatus::Checksum, 0, 0, {}}, "S107100000010203E2\n", "wrong checksum in a record", 0},
        {"NoRecordsTheScanDoesNotSee", {zx::LoadStatus::NoRecords, 0, 0, {}}, "S107100000010203E2\n", "no S-record line (S0-S3, S7-S9) in the file", 0},
        {"ReadError", zx::CLoadResult::System(ENOENT), "", zx::ErrorText(ENOENT), 0},
    };
    for (const auto& c : cases) {
        const zx::FileFailure failure = zx::DescribeReaderFailure(c.result, Scan(c.text));
        EXPECT_EQ(c.says, failure.text) << c.name;
        EXPECT_EQ(c.line, failure.line) << c.name;
    }
}

TEST(ReadFailure, WhereIsThePathWithTheLine)
{
    EXPECT_EQ("a.mot:12", (zx::FileFailure{"x", 12}).Where("a.mot"));
    EXPECT_EQ("a.mot", (zx::FileFailure{"x", 0}).Where("a.mot"));
    EXPECT_EQ(std::strerror(EISDIR), zx::DescribeReadError(EISDIR).text);
}

} // namespace
