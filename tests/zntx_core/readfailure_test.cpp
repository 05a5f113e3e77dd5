// zntx's wording of a file it could not read: the reader's own account of what is wrong, in
// the words of the file's format, and where to look; the same for every record reader.
#include "common/platform/oserror.h"
#include "common/recordload.h"
#include "tests/support/ihex_text.h"
#include "tests/support/srecord_text.h"
#include "zntx/core/readfailure.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using zx::ImageFormat;
using zx::RecordProblem;

zx::CLoadResult Refused(zx::LoadStatus status, zx::RecordIssue issue)
{
    zx::CLoadResult result;
    result.status = status;
    result.issue = issue;
    return result;
}

TEST(ReadFailure, TheReadersIssueInTheWordsOfItsFormat)
{
    const struct {
        const char* name;
        ImageFormat format;
        zx::CLoadResult result;
        std::string says;
        uint64_t line;
    } cases[] = {
        {"SRecordChecksum", ImageFormat::SRecord,
         Refused(zx::LoadStatus::Checksum, {2, RecordProblem::Checksum, 0, 0x00, 0xDE}),
         "wrong checksum 00, the record's bytes give DE", 2},
        {"IHexChecksum", ImageFormat::IntelHex,
         Refused(zx::LoadStatus::Checksum, {2, RecordProblem::Checksum, 0, 0x00, 0xDE}),
         "wrong checksum 00, the record's bytes give DE", 2},
        // The S-record reader reads a long line's last two characters as its checksum.
        {"SRecordLongLine", ImageFormat::SRecord, Refused(zx::LoadStatus::Checksum, {1, RecordProblem::LongLine, 19}),
         "characters after the checksum, from column 19", 1},
        {"IHexLongLine", ImageFormat::IntelHex, Refused(zx::LoadStatus::BadRecord, {1, RecordProblem::LongLine}),
         "characters after the checksum", 1},
        // A stray character read as part of the checksum fails as a wrong one too.
        {"SRecordStrayCharacter", ImageFormat::SRecord,
         Refused(zx::LoadStatus::Checksum, {1, RecordProblem::BadCharacter, 15}),
         "character that is no hex digit at column 15", 1},
        {"IHexNoColon", ImageFormat::IntelHex, Refused(zx::LoadStatus::BadRecord, {3, RecordProblem::BadCharacter, 1}),
         "the line does not start with ':'", 3},
        {"SRecordNoRecordLine", ImageFormat::SRecord, Refused(zx::LoadStatus::NoRecords, {0, RecordProblem::NoRecords}),
         "no S-record line (S0-S3, S7-S9) in the file", 0},
        {"IHexNoRecordLine", ImageFormat::IntelHex, Refused(zx::LoadStatus::NoRecords, {0, RecordProblem::NoRecords}),
         "no Intel HEX record in the file", 0},
        {"IHexNoEndRecord", ImageFormat::IntelHex, Refused(zx::LoadStatus::BadRecord, {0, RecordProblem::NoEndRecord}),
         "no end-of-file record (01): the file may have been cut short", 0},
        {"ReadError", ImageFormat::SRecord, zx::CLoadResult::System(ENOENT), zx::ErrorText(ENOENT), 0},
    };
    for (const auto& c : cases) {
        const zx::FileFailure failure = zx::DescribeLoadFailure(c.format, c.result);
        EXPECT_EQ(c.says, failure.text) << c.name;
        EXPECT_EQ(c.line, failure.line) << c.name;
    }
}

// Both readers refuse a record with a wrong checksum on its line the same way, and a report
// needs nothing but their result.
TEST(ReadFailure, BothReadersReportAWrongChecksumAlike)
{
    const struct {
        ImageFormat format;
        std::string text;
        const char* says;
    } cases[] = {
        {ImageFormat::SRecord, zxtest::Record(1, 0x10, {1}) + "\r\n" + zxtest::Record(1, 0x11, {1, 2}, 1) + "\r\n",
         "wrong checksum E7, the record's bytes give E6"},
        {ImageFormat::IntelHex,
         zxtest::IHexRecord(0, 0x10, {1}) + "\r\n" + zxtest::IHexRecord(0, 0x11, {1, 2}, 1) + "\r\n" + zxtest::kIHexEnd,
         "wrong checksum EB, the record's bytes give EA"},
    };
    for (const auto& c : cases) {
        uint8_t window[0x40] = {};
        const zx::CLoadResult result =
            zx::ParseRecordText(c.format, c.text.data(), c.text.size(), zx::LoadWindow{window, sizeof window});
        EXPECT_EQ(zx::LoadStatus::Checksum, result.status) << c.says;
        EXPECT_EQ(2u, result.line) << c.says;
        const zx::FileFailure failure = zx::DescribeLoadFailure(c.format, result);
        EXPECT_EQ(c.says, failure.text);
        EXPECT_EQ("f.x:2", failure.Where("f.x")) << c.says;
    }
}

TEST(ReadFailure, WhereIsThePathWithTheLine)
{
    EXPECT_EQ("a.mot:12", (zx::FileFailure{"x", 12}).Where("a.mot"));
    EXPECT_EQ("a.mot", (zx::FileFailure{"x", 0}).Where("a.mot"));
    EXPECT_EQ(std::strerror(EISDIR), zx::DescribeReadError(EISDIR).text);
}

} // namespace
