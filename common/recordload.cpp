/*
 * Hands a file or a text to the reader of its format and holds what the readers share. A checking
 * pass may be cut into pieces, each with a scan of its own: CScanPieces::Take adds them up in file
 * order, and Finish must follow the last Take, because the data ranges reach the scan only there.
 * NoteBeyond29Bits joins neighbouring records into one issue, and Take does the same across the
 * seam between two pieces. DescribeRecordIssue puts an issue into words and leaves the ELF ones to
 * DescribeElfIssue.
 */
#include "common/recordload.h"

#include "common/elf.h"
#include "common/ihex.h"
#include "common/srecord.h"
#include "common/srecord_record.h"

#include <cinttypes>
#include <cstdio>

namespace zx {

CLoadResult LoadRecordFile(ImageFormat format, const std::string& path, const LoadWindow& window)
{
    if (format == ImageFormat::IntelHex)
        return LoadIHexFile(path, window);
    if (format == ImageFormat::Elf)
        return LoadElfFile(path, window);
    // A format other than the two above is read as S-records, by a reader object that lives for
    // this one load.
    CMotoSFile file;
    return file.Load(path, window);
}

CLoadResult ParseRecordText(ImageFormat format, const char* text, size_t length, const LoadWindow& window)
{
    if (format == ImageFormat::IntelHex)
        return ParseIHexText(text, length, window);
    // An ELF file is binary: the length bounds it, and zero bytes inside it are ordinary data.
    if (format == ImageFormat::Elf)
        return ParseElfBytes(reinterpret_cast<const uint8_t*>(text), length, window);
    CMotoSFile file;
    return file.ParseText(text, length, window);
}

uint32_t ScanRecordFile(ImageFormat format, const std::string& path, RecordScan& scan,
                        const RecordScanOptions& options)
{
    if (format == ImageFormat::IntelHex)
        return ScanIHexFile(path, scan, options);
    if (format == ImageFormat::Elf)
        return ScanElfFile(path, scan, options);
    return ScanSRecordFile(path, scan, options);
}

bool IsBeyond29Bits(uint32_t address, uint32_t n)
{
    const uint32_t last = address + (n - 1);
    // The second test catches a run that starts below the limit: 4 bytes at 1FFFFFFE end at
    // 20000001. The third catches one so long that it wraps to below its own start: FFFFFFFF bytes
    // at 00000010 give a last address of 0000000E, which passes the first two tests.
    return address > kAddressMask29 || last > kAddressMask29 || last < address;
}

void NoteBeyond29Bits(std::vector<RecordIssue>& issues, uint64_t line, uint64_t joinAfter, uint32_t address, uint32_t n)
{
    const uint32_t last = address + (n - 1);
    if (!issues.empty()) {
        // Looking at the last issue alone is enough for a run, and an issue of another kind noted
        // in between ends it.
        RecordIssue& prev = issues.back();
        // The sum is made in 64 bits, so a run that ends at FFFFFFFF is not continued by a record
        // at 0.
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
    // Just the piece's first issue can carry on a run from before the seam; the piece's later
    // issues were already joined or kept apart within it.
    if (issue != piece.issues.end() && issue->kind == RecordProblem::Beyond29Bits && !m_scan.issues.empty()) {
        RecordIssue& prev = m_scan.issues.back();
        if (prev.kind == RecordProblem::Beyond29Bits && prev.lastLine == joinAfter &&
            uint64_t{prev.lastAddress} + 1 == issue->address) {
            // prev already counts in lines of the file, as joinAfter does; the piece's line still
            // needs the shift.
            prev.lastLine = before + issue->lastLine;
            prev.lastAddress = issue->lastAddress;
            // The run now lives on in prev, so the loop below must not list it a second time.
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
    // The first header in the file wins. Its text is moved out, so the piece's scan is not whole
    // after this call.
    if (piece.hasHeader && !m_scan.hasHeader) {
        m_scan.hasHeader = true;
        m_scan.header = std::move(piece.header);
    }
    // Here the later piece wins, which leaves the last start record of the file as long as the
    // pieces come in file order.
    if (piece.hasStart) {
        m_scan.hasStart = true;
        m_scan.startType = piece.startType;
        m_scan.startAddress = piece.startAddress;
    }
    // Ranges are just collected here; sorting and merging wait for Finish, which does it once for
    // all the pieces.
    m_spans.insert(m_spans.end(), piece.spans.begin(), piece.spans.end());
}

// Call it once, after the last Take: it replaces the scan's ranges, so a second call would leave
// just those taken since the first.
void CScanPieces::Finish()
{
    MergeSpans(m_spans);
    m_scan.spans = std::move(m_spans);
    // A vector that was moved from has no promised content; clearing it makes it empty for
    // certain.
    m_spans.clear();
}

const char* RecordProblemName(RecordProblem kind)
{
    // With no default case a compiler can warn about an enumerator that has no name yet. The
    // return after the switch serves values outside the enumeration.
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
    case RecordProblem::NotElf: return "not-elf";
    case RecordProblem::ElfIdent: return "elf-ident";
    case RecordProblem::NotExecutable: return "not-executable";
    case RecordProblem::ElfTruncated: return "elf-truncated";
    case RecordProblem::OutsideFile: return "outside-file";
    case RecordProblem::EntrySize: return "entry-size";
    case RecordProblem::BadIndex: return "bad-index";
    case RecordProblem::SegmentsOverlap: return "segments-overlap";
    }
    return "unknown";
}

namespace {

// An ELF part as the start of a sentence about it.
std::string ElfPartText(const RecordIssue& issue)
{
    // Roomy enough for the longest text, the symbol table with a ten-digit section number, at 37
    // characters. The returns copy it into a std::string, so nothing points here afterwards.
    char text[64];
    switch (issue.part) {
    case ElfPart::None:
        return "the file";
    case ElfPart::Header:
        return "the ELF header";
    case ElfPart::ProgramHeaders:
        return "the program header table";
    case ElfPart::SectionHeaders:
        return "the section header table";
    case ElfPart::Segment:
        std::snprintf(text, sizeof text, "segment %u", issue.entry);
        return text;
    case ElfPart::Section:
        std::snprintf(text, sizeof text, "section %u", issue.entry);
        return text;
    case ElfPart::SectionNames:
        return "the section name table";
    case ElfPart::Symbols:
        std::snprintf(text, sizeof text, "the symbol table (section %u)", issue.entry);
        return text;
    case ElfPart::SymbolName:
        std::snprintf(text, sizeof text, "symbol %u", issue.entry);
        return text;
    }
    return "the file";
}

const char* ElfTypeText(uint64_t type)
{
    // Type 2, the executable, has no case, since NotExecutable is the problem of a file whose type
    // is not 2.
    switch (type) {
    case 0: return "a file of no type";
    case 1: return "a relocatable object";
    case 3: return "a shared object";
    case 4: return "a core file";
    }
    return "a file of another type";
}

std::string DescribeElfIssue(const RecordIssue& issue)
{
    // The longest sentence is OutsideFile for a symbol table, under 200 characters even with
    // 20-digit numbers. Check this size when a text grows, because snprintf would cut it without a
    // sign.
    char text[256];
    switch (issue.kind) {
    case RecordProblem::NoRecords:
        return "no load segment with bytes in the file (PT_LOAD with a p_filesz above 0)";
    case RecordProblem::NotElf:
        return "not an ELF file: it does not start with 7F 45 4C 46";
    case RecordProblem::ElfIdent:
        // The offset tells which identification byte was refused: offset 5 with value 3 reads "ELF
        // byte order 3 unknown at byte 5". Offsets other than 4 and 5 are worded as the version,
        // with the offset printed.
        if (issue.offset == 4)
            std::snprintf(text, sizeof text, "ELF class %" PRIu64 " unknown at byte 4 (1 is 32-bit, 2 is 64-bit)",
                          issue.value);
        else if (issue.offset == 5)
            std::snprintf(text, sizeof text, "ELF byte order %" PRIu64 " unknown at byte 5 (1 is little-endian, 2 "
                          "big-endian)", issue.value);
        else
            std::snprintf(text, sizeof text, "ELF version %" PRIu64 " unknown at byte %" PRIu64 " (1 is the current "
                          "one)", issue.value, issue.offset);
        return text;
    case RecordProblem::NotExecutable:
        std::snprintf(text, sizeof text, "ELF type %" PRIu64 ", %s, not an executable (type 2): only linked "
                      "executables are read", issue.value, ElfTypeText(issue.value));
        return text;
    case RecordProblem::ElfTruncated:
        // A file of 40 bytes with a 32-bit header gives "the file ends after 40 bytes, inside its
        // ELF header of 52 bytes".
        std::snprintf(text, sizeof text, "the file ends after %" PRIu64 " bytes, inside its ELF header of %" PRIu64
                      " bytes", issue.fileSize, issue.size);
        return text;
    case RecordProblem::OutsideFile:
        // The temporary string from ElfPartText lives until the whole call is over, so its c_str()
        // holds while snprintf reads it.
        std::snprintf(text, sizeof text, "%s (file offset 0x%" PRIX64 ", %" PRIu64 " bytes) reaches past the end "
                      "of the file (%" PRIu64 " bytes): the file may have been cut short", ElfPartText(issue).c_str(),
                      issue.offset, issue.size, issue.fileSize);
        return text;
    case RecordProblem::EntrySize: {
        // Here value is the entry size found and size the one needed: 16 and 32 for program
        // headers read "program header entries of 16 bytes, fewer than the 32 of the file's
        // class".
        const char* entries = issue.part == ElfPart::ProgramHeaders   ? "program header"
                              : issue.part == ElfPart::SectionHeaders ? "section header"
                                                                      : "symbol";
        std::snprintf(text, sizeof text, "%s entries of %" PRIu64 " bytes, fewer than the %" PRIu64 " of the file's "
                      "class", entries, issue.value, issue.size);
        return text;
    }
    case RecordProblem::BadIndex:
        // The fields change meaning with the part: for the two kinds of name, value is an offset
        // into a string table and size that table's bytes; otherwise value is a section number and
        // size the count of sections.
        if (issue.part == ElfPart::SectionNames)
            std::snprintf(text, sizeof text, "section %u's name at offset %" PRIu64 " lies past the end of the section "
                          "name table (%" PRIu64 " bytes)", issue.entry, issue.value, issue.size);
        else if (issue.part == ElfPart::SymbolName)
            std::snprintf(text, sizeof text, "symbol %u's name at offset %" PRIu64 " lies past the end of its string "
                          "table (%" PRIu64 " bytes)", issue.entry, issue.value, issue.size);
        else
            std::snprintf(text, sizeof text, "%s names section %" PRIu64 " for its %s, which holds no bytes in the "
                          "file (%" PRIu64 " sections)", ElfPartText(issue).c_str(), issue.value,
                          issue.part == ElfPart::Header ? "section names" : "strings", issue.size);
        return text;
    case RecordProblem::SegmentsOverlap:
        // The same number twice means a segment that overlaps itself: past 20000000 hex bytes its
        // folded addresses start to repeat. No address range is printed then.
        if (issue.entry == issue.otherEntry)
            std::snprintf(text, sizeof text, "segment %u holds more bytes than the 29-bit address space: they would "
                          "fall on one another", issue.entry);
        else
            std::snprintf(text, sizeof text, "segments %u and %u both place bytes at %08X-%08X (29-bit addresses)",
                          issue.entry, issue.otherEntry, issue.address, issue.lastAddress);
        return text;
    default:
        // None and the problems of the text formats have no ELF wording and give an empty string.
        return {};
    }
}

} // namespace

std::string DescribeRecordIssue(ImageFormat format, const RecordIssue& issue)
{
    // This must come before the switch: NoRecords is found in ELF files too, and the case below
    // would speak of record lines where an ELF file lacks load segments.
    if (format == ImageFormat::Elf)
        return DescribeElfIssue(issue);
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
        // Columns count from 1, so 0 means that the reader gave no position.
        if (issue.column == 0)
            return "characters after the checksum";
        std::snprintf(text, sizeof text, "characters after the checksum, from column %u", issue.column);
        return text;
    case RecordProblem::BadCharacter:
        // Column 1 is the place of the colon, where a hex digit would be wrong as well, so the
        // general sentence below would mislead.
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
        // Folding drops the top three bits: A0000000-A000000F is read at 00000000-0000000F. A run
        // across the limit folds to a last address below its first and is shown as two ranges:
        // 1FFFFFF0-2000000F is read at 1FFFFFF0-1FFFFFFF and 00000000-0000000F.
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
    default:
        // Only the ELF reader finds the rest; they read the same whatever format is named.
        return DescribeElfIssue(issue);
    }
    return {};
}

} // namespace zx
