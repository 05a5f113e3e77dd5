#include "common/recordload.h"

#include "common/ihex.h"
#include "common/srecord.h"
#include "common/srecord_record.h"

#include <cstdio>

namespace zx {

CLoadResult LoadRecordFile(ImageFormat format, const std::string& path, const LoadWindow& window)
{
    if (format == ImageFormat::IntelHex)
        return LoadIHexFile(path, window);
    CMotoSFile file;
    return file.Load(path, window);
}

CLoadResult ParseRecordText(ImageFormat format, const char* text, size_t length, const LoadWindow& window)
{
    if (format == ImageFormat::IntelHex)
        return ParseIHexText(text, length, window);
    CMotoSFile file;
    return file.ParseText(text, length, window);
}

uint32_t ScanRecordFile(ImageFormat format, const std::string& path, RecordScan& scan,
                        const RecordScanOptions& options)
{
    if (format == ImageFormat::IntelHex)
        return ScanIHexFile(path, scan, options);
    return ScanSRecordFile(path, scan, options);
}

bool IsBeyond29Bits(uint32_t address, uint32_t n)
{
    const uint32_t last = address + (n - 1);
    return address > kAddressMask29 || last > kAddressMask29 || last < address;
}

void NoteBeyond29Bits(std::vector<RecordIssue>& issues, uint64_t line, uint64_t joinAfter, uint32_t address, uint32_t n)
{
    const uint32_t last = address + (n - 1);
    if (!issues.empty()) {
        RecordIssue& prev = issues.back();
        if (prev.kind == RecordProblem::Beyond29Bits && prev.lastLine == joinAfter &&
            uint64_t{prev.lastAddress} + 1 == address) {
            prev.lastLine = line;
            prev.lastAddress = last;
            return;
        }
    }
    RecordIssue issue{line, RecordProblem::Beyond29Bits};
    issue.address = address;
    issue.lastAddress = last;
    issue.lastLine = line;
    issues.push_back(issue);
}

void CScanPieces::Take(RecordScan& piece, uint64_t joinAfter)
{
    const uint64_t before = m_scan.lines;
    auto issue = piece.issues.begin();
    if (issue != piece.issues.end() && issue->kind == RecordProblem::Beyond29Bits && !m_scan.issues.empty()) {
        RecordIssue& prev = m_scan.issues.back();
        if (prev.kind == RecordProblem::Beyond29Bits && prev.lastLine == joinAfter &&
            uint64_t{prev.lastAddress} + 1 == issue->address) {
            prev.lastLine = before + issue->lastLine;
            prev.lastAddress = issue->lastAddress;
            ++issue;
        }
    }
    for (; issue != piece.issues.end(); ++issue) {
        RecordIssue& added = m_scan.issues.emplace_back(*issue);
        added.line += before;
        added.lastLine += before;
    }
    m_scan.lines += piece.lines;
    for (size_t t = 0; t < m_scan.typeCount.size(); ++t)
        m_scan.typeCount[t] += piece.typeCount[t];
    m_scan.dataBytes += piece.dataBytes;
    if (piece.hasHeader && !m_scan.hasHeader) {
        m_scan.hasHeader = true;
        m_scan.header = std::move(piece.header);
    }
    if (piece.hasStart) {
        m_scan.hasStart = true;
        m_scan.startType = piece.startType;
        m_scan.startAddress = piece.startAddress;
    }
    m_spans.insert(m_spans.end(), piece.spans.begin(), piece.spans.end());
}

void CScanPieces::Finish()
{
    MergeSpans(m_spans);
    m_scan.spans = std::move(m_spans);
    m_spans.clear();
}

const char* RecordProblemName(RecordProblem kind)
{
    switch (kind) {
    case RecordProblem::None: return "none";
    case RecordProblem::Checksum: return "checksum";
    case RecordProblem::ShortLine: return "short-line";
    case RecordProblem::LongLine: return "long-line";
    case RecordProblem::BadCharacter: return "bad-character";
    case RecordProblem::CountTooSmall: return "count-too-small";
    case RecordProblem::BadCount: return "bad-count";
    case RecordProblem::UnknownType: return "unknown-type";
    case RecordProblem::Beyond29Bits: return "beyond-29-bits";
    case RecordProblem::NoRecords: return "no-records";
    case RecordProblem::NoEndRecord: return "no-end-record";
    case RecordProblem::AfterEnd: return "after-end";
    }
    return "unknown";
}

std::string DescribeRecordIssue(ImageFormat format, const RecordIssue& issue)
{
    char text[160];
    switch (issue.kind) {
    case RecordProblem::None:
        return {};
    case RecordProblem::Checksum:
        std::snprintf(text, sizeof text, "wrong checksum %02X, the record's bytes give %02X", issue.stored,
                      issue.computed);
        return text;
    case RecordProblem::ShortLine:
        // The S-record reader passes over such a record; the Intel HEX reader refuses the file.
        return format == ImageFormat::SRecord ? "line shorter than its count byte says; the record is skipped"
                                              : "line shorter than its count byte says";
    case RecordProblem::LongLine:
        if (issue.column == 0)
            return "characters after the checksum";
        std::snprintf(text, sizeof text, "characters after the checksum, from column %u", issue.column);
        return text;
    case RecordProblem::BadCharacter:
        if (format == ImageFormat::IntelHex && issue.column == 1)
            return "the line does not start with ':'";
        std::snprintf(text, sizeof text, "character that is no hex digit at column %u", issue.column);
        return text;
    case RecordProblem::CountTooSmall:
        return "count byte too small for the address and checksum";
    case RecordProblem::BadCount:
        std::snprintf(text, sizeof text, "a record of type %02X cannot hold that many bytes", issue.recordType);
        return text;
    case RecordProblem::UnknownType:
        std::snprintf(text, sizeof text, "unknown record type %02X", issue.recordType);
        return text;
    case RecordProblem::Beyond29Bits: {
        // Each byte is folded on its own: a run over the top of the 29-bit space goes on at 0.
        const uint32_t first = issue.address & kAddressMask29;
        const uint32_t last = issue.lastAddress & kAddressMask29;
        if (issue.lastAddress == issue.address)
            std::snprintf(text, sizeof text, "address %08X beyond 29 bits; it is read at %08X", issue.address, first);
        else if (last < first)
            std::snprintf(text, sizeof text,
                          "addresses %08X-%08X beyond 29 bits; they are read at %08X-%08X and 00000000-%08X",
                          issue.address, issue.lastAddress, first, kAddressMask29, last);
        else
            std::snprintf(text, sizeof text, "addresses %08X-%08X beyond 29 bits; they are read at %08X-%08X",
                          issue.address, issue.lastAddress, first, last);
        return text;
    }
    case RecordProblem::NoRecords:
        return format == ImageFormat::IntelHex ? "no Intel HEX record in the file"
                                               : "no S-record line (S0-S3, S7-S9) in the file";
    case RecordProblem::NoEndRecord:
        return "no end-of-file record (01): the file may have been cut short";
    case RecordProblem::AfterEnd:
        return "records after the end-of-file record are not read";
    }
    return {};
}

} // namespace zx
