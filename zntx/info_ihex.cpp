/*
 * Reports what an Intel HEX file holds, as text or as one JSON object. RunIHexInfo scans the file
 * once into an IHexScan, and both printers work from that result without reading the file again. A
 * failed read ends in Report before either printer runs; problems in the content are part of the
 * report and decide the exit status.
 */
#include "zntx/info_ihex.h"

#include "common/ihex.h"
#include "common/numparse.h"
#include "zntx/commands.h"
#include "zntx/core/readfailure.h"
#include "zntx/progress.h"

#include <cinttypes>
#include <cstdio>

namespace zx {

namespace {

// A 03 record holds CS:IP, a 05 record a linear address.
std::string StartText(const IHexScan& scan)
{
    // The upper 16 bits are CS and the lower 16 are IP: 0x12345678 prints as "1234:5678".
    if (scan.startType == 3) {
        char text[24];
        std::snprintf(text, sizeof text, "%04X:%04X", scan.startAddress >> 16, scan.startAddress & 0xFFFF);
        return text;
    }
    return FormatHex8(scan.startAddress, HexCase::Upper);
}

void PrintText(const std::string& path, const IHexScan& scan)
{
    std::printf("file      %s\nformat    Intel HEX\nlines     %" PRIu64 "\n", path.c_str(), scan.lines);
    // Zero means no start record was found; it cannot be confused with a real one, as type 00 is a
    // data record.
    if (scan.startType)
        std::printf("start     %s (record %02X)\n", StartText(scan).c_str(), scan.startType);
    std::printf("records  ");
    // The index is the record type. Types that do not occur are left out here, while the JSON
    // gives them with a count of 0.
    for (size_t t = 0; t < scan.typeCount.size(); ++t)
        if (scan.typeCount[t])
            std::printf(" %02zX %" PRIu64, t, scan.typeCount[t]);
    std::printf("\ndata      %" PRIu64 " bytes in %zu range%s\n", scan.dataBytes, scan.spans.size(),
                scan.spans.size() == 1 ? "" : "s");
    // A span's end is exclusive: start 0x1000 and end 0x1010 print the last address 0x100F and 16
    // bytes.
    for (const IHexSpan& s : scan.spans)
        std::printf("  %s-%s  %" PRIu64 " bytes\n", FormatHex8(s.start, HexCase::Upper).c_str(),
                    FormatHex8(s.end - 1, HexCase::Upper).c_str(), s.end - s.start);
    std::printf("problems  %zu\n", scan.issues.size());
    for (const IHexIssue& issue : scan.issues) {
        const std::string where = issue.line ? path + ":" + std::to_string(issue.line) : path;
        std::printf("  %s: %s\n", where.c_str(), DescribeIHexIssue(issue).c_str());
    }
}

void PrintJson(const std::string& path, const IHexScan& scan)
{
    std::printf("{\"file\":%s,\"format\":\"ihex\",\"lines\":%" PRIu64 ",", JsonString(path).c_str(), scan.lines);
    if (scan.startType)
        std::printf("\"start\":%s,\"start_record\":\"%02X\",", JsonString(StartText(scan)).c_str(), scan.startType);
    else
        std::printf("\"start\":null,\"start_record\":null,");
    std::printf("\"records\":{");
    for (size_t t = 0; t < scan.typeCount.size(); ++t)
        std::printf("%s\"%02zX\":%" PRIu64, t ? "," : "", t, scan.typeCount[t]);
    std::printf("},\"data_bytes\":%" PRIu64 ",\"ranges\":[", scan.dataBytes);
    for (size_t i = 0; i < scan.spans.size(); ++i) {
        const IHexSpan& s = scan.spans[i];
        std::printf("%s{\"start\":\"%s\",\"last\":\"%s\",\"size\":%" PRIu64 "}", i ? "," : "",
                    FormatHex8(s.start, HexCase::Upper).c_str(), FormatHex8(s.end - 1, HexCase::Upper).c_str(),
                    s.end - s.start);
    }
    std::printf("],\"problems\":[");
    for (size_t i = 0; i < scan.issues.size(); ++i) {
        const IHexIssue& issue = scan.issues[i];
        std::printf("%s{\"line\":%" PRIu64 ",\"kind\":\"%s\",\"message\":%s}", i ? "," : "", issue.line,
                    IHexProblemName(issue.kind), JsonString(DescribeIHexIssue(issue)).c_str());
    }
    std::printf("]}\n");
}

} // namespace

int RunIHexInfo(const std::string& path, bool bJson)
{
    IHexScan scan;
    IHexScanOptions options;
    CTerminalProgress progress("reading " + path);
    options.pProgress = &progress;
    if (const uint32_t err = ScanIHexFile(path, scan, options))
        return Report(kExitInput, DescribeReadError(err).text, path);
    if (bJson)
        PrintJson(path, scan);
    else
        PrintText(path, scan);
    // A file with problems still gets its full report first; the status tells scripts about them.
    return scan.issues.empty() ? kExitOk : kExitDiffers;
}

} // namespace zx
