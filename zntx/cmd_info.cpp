// zntx info: what an S-record or Intel HEX file holds and every problem in it, by line.
#include "common/motos_scan.h"
#include "common/numparse.h"
#include "common/platform/filesystem.h"
#include "common/platform/oserror.h"
#include "hexwright/core/imageload.h"
#include "zntx/commands.h"
#include "zntx/core/readfailure.h"
#include "zntx/info_ihex.h"
#include "zntx/progress.h"

#include <cinttypes>
#include <cstdio>
#include <memory>

namespace zx {

namespace {

struct InfoOptions {
    std::string strPath;
    std::string strFormat;
    bool bJson = false;
};

void PrintSRecordText(const std::string& path, const SRecScan& scan)
{
    std::printf("file      %s\nformat    S-record\nlines     %" PRIu64 "\n", path.c_str(), scan.lines);
    if (scan.hasHeader)
        std::printf("header    \"%s\"\n", scan.header.c_str());
    if (scan.hasStart)
        std::printf("start     %s\n", FormatHex8(scan.startAddress, HexCase::Upper).c_str());
    std::printf("records  ");
    for (int t = 0; t < 10; ++t)
        if (scan.typeCount[static_cast<size_t>(t)])
            std::printf(" S%d %" PRIu64, t, scan.typeCount[static_cast<size_t>(t)]);
    std::printf("\ndata      %" PRIu64 " bytes in %zu range%s\n", scan.dataBytes, scan.spans.size(),
                scan.spans.size() == 1 ? "" : "s");
    for (const SRecSpan& s : scan.spans)
        std::printf("  %s-%s  %" PRIu64 " bytes\n", FormatHex8(s.start, HexCase::Upper).c_str(),
                    FormatHex8(s.end - 1, HexCase::Upper).c_str(), s.end - s.start);
    std::printf("problems  %zu\n", scan.issues.size());
    for (const SRecIssue& issue : scan.issues) {
        std::string where = path;
        if (issue.line)
            where += ":" + std::to_string(issue.line);
        if (issue.lastLine > issue.line)
            where += "-" + std::to_string(issue.lastLine);
        std::printf("  %s: %s\n", where.c_str(), DescribeSRecIssue(issue).c_str());
    }
}

void PrintSRecordJson(const std::string& path, const SRecScan& scan)
{
    std::printf("{\"file\":%s,\"format\":\"srec\",\"lines\":%" PRIu64 ",", JsonString(path).c_str(), scan.lines);
    std::printf("\"header\":%s,", scan.hasHeader ? JsonString(scan.header).c_str() : "null");
    std::printf("\"start\":%s,",
                scan.hasStart ? JsonString(FormatHex8(scan.startAddress, HexCase::Upper)).c_str() : "null");
    std::printf("\"records\":{");
    for (int t = 0; t < 10; ++t)
        std::printf("%s\"S%d\":%" PRIu64, t ? "," : "", t, scan.typeCount[static_cast<size_t>(t)]);
    std::printf("},\"data_bytes\":%" PRIu64 ",\"ranges\":[", scan.dataBytes);
    for (size_t i = 0; i < scan.spans.size(); ++i) {
        const SRecSpan& s = scan.spans[i];
        std::printf("%s{\"start\":\"%s\",\"last\":\"%s\",\"size\":%" PRIu64 "}", i ? "," : "",
                    FormatHex8(s.start, HexCase::Upper).c_str(), FormatHex8(s.end - 1, HexCase::Upper).c_str(),
                    s.end - s.start);
    }
    std::printf("],\"problems\":[");
    for (size_t i = 0; i < scan.issues.size(); ++i) {
        const SRecIssue& issue = scan.issues[i];
        std::printf("%s{\"line\":%" PRIu64 ",\"last_line\":%" PRIu64 ",\"kind\":\"%s\",\"message\":%s}",
                    i ? "," : "", issue.line, issue.lastLine, SRecProblemName(issue.kind),
                    JsonString(DescribeSRecIssue(issue)).c_str());
    }
    std::printf("]}\n");
}

int RunInfo(const InfoOptions& o)
{
    ImageFormat format = DetectImageFormat(o.strPath);
    if (o.strFormat == "srec")
        format = ImageFormat::SRecord;
    else if (o.strFormat == "bin")
        format = ImageFormat::Binary;
    else if (o.strFormat == "ihex")
        format = ImageFormat::IntelHex;
    if (format == ImageFormat::IntelHex)
        return RunIHexInfo(o.strPath, o.bJson);

    if (format == ImageFormat::Binary) {
        FileStatus st;
        if (uint32_t err = StatPath(o.strPath, st))
            return Report(kExitInput, DescribeReadError(err).text, o.strPath);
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

    SRecScan scan;
    SRecScanOptions options;
    CTerminalProgress progress("reading " + o.strPath);
    options.pProgress = &progress;
    const uint32_t err = ScanSRecordFile(o.strPath, scan, options);
    if (err)
        return Report(kExitInput, DescribeReadError(err).text, o.strPath);
    if (o.bJson)
        PrintSRecordJson(o.strPath, scan);
    else
        PrintSRecordText(o.strPath, scan);
    return scan.issues.empty() ? kExitOk : kExitDiffers;
}

} // namespace

Command AddInfoCommand(CLI::App& app)
{
    auto o = std::make_shared<InfoOptions>();
    CLI::App* sub = app.add_subcommand(
        "info", "Show what an S-record or Intel HEX file holds (ranges, record counts, header, start address) and "
                "every problem with its line; for a binary file, its size. Exit status 1 when the file has problems.");
    sub->add_option("FILE", o->strPath,
                    "S-record, Intel HEX or binary file (*.bin is binary; a file whose first line starts with ':' is "
                    "Intel HEX)")
        ->required();
    sub->add_option("--format", o->strFormat, "read the file as srec, ihex or bin whatever its name and content")
        ->check(CLI::IsMember({"srec", "ihex", "bin"}));
    sub->add_flag("--json", o->bJson, "print one JSON object instead of text");
    return {sub, [o] { return RunInfo(*o); }};
}

} // namespace zx
