// zntx info: what an S-record or Intel HEX file holds and every problem in it, by line; an ELF
// file's report is in info_elf.cpp.
#include "common/numparse.h"
#include "common/platform/filesystem.h"
#include "common/platform/oserror.h"
#include "common/recordload.h"
#include "hexwright/core/imageload.h"
#include "zntx/commands.h"
#include "zntx/core/readfailure.h"
#include "zntx/info_elf.h"
#include "zntx/progress.h"

#include <cinttypes>
#include <cstdio>
#include <memory>

namespace zx {

namespace {

// Reports what a file holds without building an image from it. RunInfo settles the format, hands
// ELF files to RunElfInfo, and answers for a binary file from its directory entry alone. For
// S-records and Intel HEX, one scan gathers counts, ranges and problems into a RecordScan, which
// PrintText or PrintJson then writes out. A ReportShape holds what differs between those two
// formats, so that both printers serve both. Problems in the records don't stop the report but
// change the exit status.
struct InfoOptions {
    std::string strPath;
    std::string strFormat;
    bool bJson = false;
};

// How a record format's report reads: the same fields in the same order for every format,
// each format keeping the names and the few fields of its own that scripts already read.
struct ReportShape {
    const char* name;         // "format" line of the text
    const char* jsonName;     // "format" value of the JSON object
    size_t types;             // record types counted
    bool bSRecordTypes;       // types named S0-S9, else two hex digits (00-05)
    bool bHeader;             // an S0 header line and "header" key
    bool bStartRecord;        // the start record's type after its value, and "start_record"
};

// Filled by position, so the values must follow the order of the fields. Ten types cover S0 to S9,
// and the six below cover 00 to 05; the printers use this number as the bound for typeCount.
constexpr ReportShape kSRecordShape = {"S-record", "srec", 10, true, true, false};
constexpr ReportShape kIHexShape = {"Intel HEX", "ihex", 6, false, false, true};

// Type 7 gives "S7" for S-records, and type 4 gives "04" for Intel HEX. The same names serve as
// labels in the text and as keys in the JSON.
std::string TypeName(const ReportShape& shape, size_t type)
{
    char text[8];
    std::snprintf(text, sizeof text, shape.bSRecordTypes ? "S%zu" : "%02zX", type);
    return text;
}

// An Intel HEX 03 record holds CS:IP; every other start record an address.
std::string StartText(const ReportShape& shape, const RecordScan& scan)
{
    // The segment is in the upper 16 bits and the offset in the lower: 12340100 is shown as
    // 1234:0100. Testing bStartRecord first keeps S-record start addresses out of this branch,
    // whatever their type number.
    if (shape.bStartRecord && scan.startType == 3) {
        char text[24];
        std::snprintf(text, sizeof text, "%04X:%04X", scan.startAddress >> 16, scan.startAddress & 0xFFFF);
        return text;
    }
    return FormatHex8(scan.startAddress, HexCase::Upper);
}

void PrintText(const ReportShape& shape, ImageFormat format, const std::string& path, const RecordScan& scan)
{
    std::printf("file      %s\nformat    %s\nlines     %" PRIu64 "\n", path.c_str(), shape.name, scan.lines);
    if (shape.bHeader && scan.hasHeader)
        std::printf("header    \"%s\"\n", scan.header.c_str());
    if (scan.hasStart) {
        std::printf("start     %s", StartText(shape, scan).c_str());
        if (shape.bStartRecord)
            std::printf(" (record %02X)", scan.startType);
        std::printf("\n");
    }
    std::printf("records  ");
    for (size_t t = 0; t < shape.types; ++t)
        if (scan.typeCount[t])
            std::printf(" %s %" PRIu64, TypeName(shape, t).c_str(), scan.typeCount[t]);
    std::printf("\ndata      %" PRIu64 " bytes in %zu range%s\n", scan.dataBytes, scan.spans.size(),
                scan.spans.size() == 1 ? "" : "s");
    // end is one past the last byte, so end - 1 is printed: a span from 0 to 40 (hex) shows as
    // 00000000-0000003F.
    for (const DataSpan& s : scan.spans)
        std::printf("  %s-%s  %" PRIu64 " bytes\n", FormatHex8(s.start, HexCase::Upper).c_str(),
                    FormatHex8(s.end - 1, HexCase::Upper).c_str(), s.size());
    std::printf("problems  %zu\n", scan.issues.size());
    for (const RecordIssue& issue : scan.issues) {
        std::string where = path;
        if (issue.line)
            where += ":" + std::to_string(issue.line);
        if (issue.lastLine > issue.line)
            where += "-" + std::to_string(issue.lastLine);
        std::printf("  %s: %s\n", where.c_str(), DescribeRecordIssue(format, issue).c_str());
    }
}

// Keeps the keys the same for every file of a format: a missing header or start becomes null
// instead of dropping its key, so scripts need not test whether it exists.
void PrintJson(const ReportShape& shape, ImageFormat format, const std::string& path, const RecordScan& scan)
{
    std::printf("{\"file\":%s,\"format\":\"%s\",\"lines\":%" PRIu64 ",", JsonString(path).c_str(), shape.jsonName,
                scan.lines);
    // The temporary that JsonString returns lives until the printf call is over, so its c_str()
    // can be passed on directly.
    if (shape.bHeader)
        std::printf("\"header\":%s,", scan.hasHeader ? JsonString(scan.header).c_str() : "null");
    // Always a string or null, never a number, because a start may read as CS:IP.
    std::printf("\"start\":%s,", scan.hasStart ? JsonString(StartText(shape, scan)).c_str() : "null");
    if (shape.bStartRecord) {
        if (scan.hasStart)
            std::printf("\"start_record\":\"%02X\",", scan.startType);
        else
            std::printf("\"start_record\":null,");
    }
    std::printf("\"records\":{");
    for (size_t t = 0; t < shape.types; ++t)
        std::printf("%s\"%s\":%" PRIu64, t ? "," : "", TypeName(shape, t).c_str(), scan.typeCount[t]);
    std::printf("},\"data_bytes\":%" PRIu64 ",\"ranges\":[", scan.dataBytes);
    for (size_t i = 0; i < scan.spans.size(); ++i) {
        const DataSpan& s = scan.spans[i];
        std::printf("%s{\"start\":\"%s\",\"last\":\"%s\",\"size\":%" PRIu64 "}", i ? "," : "",
                    FormatHex8(s.start, HexCase::Upper).c_str(), FormatHex8(s.end - 1, HexCase::Upper).c_str(),
                    s.size());
    }
    std::printf("],\"problems\":[");
    for (size_t i = 0; i < scan.issues.size(); ++i) {
        const RecordIssue& issue = scan.issues[i];
        // A run of records past 29 bits spans lines; every other problem is on one.
        std::printf("%s{\"line\":%" PRIu64 ",\"last_line\":%" PRIu64, i ? "," : "", issue.line, issue.lastLine);
        std::printf(",\"kind\":\"%s\",\"message\":%s}", RecordProblemName(issue.kind),
                    JsonString(DescribeRecordIssue(format, issue)).c_str());
    }
    std::printf("]}\n");
}

// Returns kExitOk for a file without problems, kExitDiffers when the scan found some, and
// kExitInput when the file couldn't be read at all.
int RunInfo(const InfoOptions& o)
{
    // The detected format stands unless --format names another; that option is checked against the
    // four words below, so no unknown word gets here.
    ImageFormat format = DetectImageFormat(o.strPath);
    if (o.strFormat == "srec")
        format = ImageFormat::SRecord;
    else if (o.strFormat == "bin")
        format = ImageFormat::Binary;
    else if (o.strFormat == "ihex")
        format = ImageFormat::IntelHex;
    else if (o.strFormat == "elf")
        format = ImageFormat::Elf;
    if (format == ImageFormat::Elf)
        return RunElfInfo(o.strPath, o.bJson);

    // A binary file has no records to check, so its size is all there is to tell, and its contents
    // are not scanned.
    if (format == ImageFormat::Binary) {
        FileStatus st;
        if (uint32_t err = StatPath(o.strPath, st))
            return Report(kExitInput, DescribeReadError(err).text, o.strPath);
        // A folder or device can also be found by StatPath, but its size would say nothing about
        // an image.
        if (st.kind != FileKind::Regular)
            return Report(kExitInput, "not a regular file", o.strPath);
        const uint64_t size = st.size;
        if (o.bJson)
            std::printf("{\"file\":%s,\"format\":\"binary\",\"size\":%" PRIu64 "}\n", JsonString(o.strPath).c_str(),
                        size);
        else
            std::printf("file      %s\nformat    binary\nsize      %" PRIu64 " bytes (%s)\n", o.strPath.c_str(), size,
                        FormatHex8(size, HexCase::Upper).c_str());
        return kExitOk;
    }

    // ELF and binary have been dealt with above; whatever is not Intel HEX at this point is read
    // as S-records.
    const ReportShape& shape = format == ImageFormat::IntelHex ? kIHexShape : kSRecordShape;
    RecordScan scan;
    RecordScanOptions options;
    CTerminalProgress progress("reading " + o.strPath);
    // The scan gets a pointer to this local object, which therefore has to outlive the call below.
    options.pProgress = &progress;
    // A nonzero result means that reading failed, and no report is printed. Faulty records don't
    // count as an error here: they are collected in scan.issues.
    if (const uint32_t err = ScanRecordFile(format, o.strPath, scan, options))
        return Report(kExitInput, DescribeReadError(err).text, o.strPath);
    if (o.bJson)
        PrintJson(shape, format, o.strPath, scan);
    else
        PrintText(shape, format, o.strPath, scan);
    return scan.issues.empty() ? kExitOk : kExitDiffers;
}

} // namespace

Command AddInfoCommand(CLI::App& app)
{
    // The callback shares ownership, because the options below refer to these fields long after
    // this function has returned.
    auto o = std::make_shared<InfoOptions>();
    CLI::App* sub = app.add_subcommand(
        "info", "Show what an S-record or Intel HEX file holds (ranges, record counts, header, start address) and "
                "every problem with its line; for an ELF file, its load segments with their sections, the entry "
                "point and the machine; for a binary file, its size. Exit status 1 when the file has problems.");
    sub->add_option("FILE", o->strPath,
                    "S-record, Intel HEX, ELF or binary file (*.bin is binary; a file that starts with the ELF magic "
                    "is ELF, one whose first line starts with ':' Intel HEX)")
        ->required();
    sub->add_option("--format", o->strFormat, "read the file as srec, ihex, elf or bin whatever its name and content")
        ->check(CLI::IsMember({"srec", "ihex", "elf", "bin"}));
    sub->add_flag("--json", o->bJson, "print one JSON object instead of text");
    return {sub, [o] { return RunInfo(*o); }};
}

} // namespace zx
