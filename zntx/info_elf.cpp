/*
 * Reports on an ELF file as lines of text or as one JSON object on stdout. RunElfInfo has the
 * reader fill an ElfFile, then sends an accepted file to PrintText or PrintJson and a refused one
 * to PrintRefusal; a system error goes to Report instead. Because the two main printers run after
 * a successful read, they state a problem count of zero or an empty list outright.
 */
#include "zntx/info_elf.h"

#include "common/elf.h"
#include "common/numparse.h"
#include "common/srecord_record.h"
#include "zntx/commands.h"
#include "zntx/core/readfailure.h"

#include <cinttypes>
#include <cstdio>

namespace zx {

namespace {

std::string Hex(uint64_t value)
{
    return FormatHex8(value, HexCase::Upper);
}

// The indices are used unchecked, so they must belong to the same ElfFile. The separator goes in
// once text has content: .text and .data with a space give ".text .data", and no indices give an
// empty string.
std::string SectionNames(const ElfFile& file, const std::vector<uint32_t>& indices, const char* separator)
{
    std::string text;
    for (uint32_t i : indices)
        text += (text.empty() ? "" : separator) + file.sections[i].name;
    return text;
}

std::string JsonNames(const ElfFile& file, const std::vector<uint32_t>& indices)
{
    std::string text = "[";
    // Size 1 means that just the opening bracket is there, so the first name gets no comma; an
    // empty index list yields "[]".
    for (uint32_t i : indices)
        text += (text.size() > 1 ? "," : "") + JsonString(file.sections[i].name);
    return text + "]";
}

// "ELF32, big-endian"
std::string ClassText(const ElfFile& file)
{
    return std::string(file.is64 ? "ELF64" : "ELF32") + (file.bigEndian ? ", big-endian" : ", little-endian");
}

std::string MachineText(const ElfFile& file)
{
    const std::string name = ElfMachineName(file.machine);
    return (name.empty() ? "machine" : name) + " (" + std::to_string(file.machine) + ")";
}

// What a segment's line says after its address and size: its sections, where it runs when
// that is not where it is loaded, where its bytes are read when the fold moves them, and the
// sections of its memory tail that are not loaded.
std::string SegmentNotes(const ElfFile& file, const ElfSegment& s)
{
    std::string text = "segment " + std::to_string(s.index);
    const std::vector<uint32_t> loaded = SectionsLoadedBy(file, s);
    if (!loaded.empty())
        text += ": " + SectionNames(file, loaded, " ");
    if (s.vaddr != s.paddr)
        text += "; runs at " + Hex(s.vaddr);
    // Reading keeps the low 29 bits of the load address: 0xAC001000 is read at 0x0C001000, while
    // 0x0C001000 is unchanged and gets no note.
    if ((s.paddr & kAddressMask29) != s.paddr)
        text += "; read at " + Hex(s.paddr & kAddressMask29);
    const std::vector<uint32_t> tail = SectionsNotLoadedBy(file, s);
    if (!tail.empty())
        text += "; not loaded: " + SectionNames(file, tail, " ");
    return text;
}

void PrintText(const std::string& path, const ElfFile& file)
{
    std::printf("file      %s\nformat    ELF (%s)\n", path.c_str(), ClassText(file).c_str());
    std::printf("machine   %s%s\n", MachineText(file).c_str(),
                file.machine == kElfMachineSh ? "" : "; note: not an SH executable");
    std::printf("entry     %s\n", Hex(file.entry).c_str());
    uint64_t bytes = 0;
    size_t count = 0;
    for (const ElfSegment& s : file.segments)
        if (s.Loaded()) {
            bytes += s.fileSize;
            ++count;
        }
    std::printf("segments  %zu loaded, %" PRIu64 " bytes\n", count, bytes);
    for (const ElfSegment& s : file.segments) {
        // The range is inclusive: load address 0x1000 with 0x200 bytes in the file ends at 0x11FF.
        // The subtraction needs a nonzero size; load segments without file bytes take the branch
        // below.
        if (s.Loaded())
            std::printf("  %s-%s  %" PRIu64 " bytes  %s\n", Hex(s.paddr).c_str(),
                        Hex(s.paddr + s.fileSize - 1).c_str(), s.fileSize, SegmentNotes(file, s).c_str());
        else if (s.type == kElfSegmentLoad)
            std::printf("  segment %u has no bytes in the file; not loaded: %s\n", s.index,
                        SectionNames(file, SectionsNotLoadedBy(file, s), " ").c_str());
    }
    // The first entry of an ELF symbol table is a reserved null symbol, so it is not counted. The
    // empty test keeps the unsigned subtraction from wrapping.
    std::printf("symbols   %zu\nproblems  0\n", file.symbols.empty() ? 0 : file.symbols.size() - 1);
}

void PrintJson(const std::string& path, const ElfFile& file)
{
    std::printf("{\"file\":%s,\"format\":\"elf\",\"class\":%d,\"endian\":\"%s\",\"machine\":%u,\"machine_name\":%s,"
                "\"entry\":\"%s\",\"segments\":[",
                JsonString(path).c_str(), file.is64 ? 64 : 32, file.bigEndian ? "big" : "little", file.machine,
                JsonString(ElfMachineName(file.machine)).c_str(), Hex(file.entry).c_str());
    bool first = true;
    for (const ElfSegment& s : file.segments) {
        if (s.type != kElfSegmentLoad)
            continue;
        std::printf("%s{\"index\":%u,\"load\":\"%s\",\"run\":\"%s\",\"read_at\":\"%s\",\"size\":%" PRIu64
                    ",\"memory_size\":%" PRIu64 ",\"sections\":%s,\"not_loaded\":%s}",
                    first ? "" : ",", s.index, Hex(s.paddr).c_str(), Hex(s.vaddr).c_str(),
                    Hex(s.paddr & kAddressMask29).c_str(), s.fileSize, s.memSize,
                    JsonNames(file, SectionsLoadedBy(file, s)).c_str(),
                    JsonNames(file, SectionsNotLoadedBy(file, s)).c_str());
        // A flag rather than the segment's index decides the comma, since skipped segments before
        // the first load segment would otherwise leave a stray one.
        first = false;
    }
    std::printf("],\"symbols\":%zu,\"problems\":[]}\n", file.symbols.empty() ? 0 : file.symbols.size() - 1);
}

// One issue is reported per refused file, since the load result carries a single one. The JSON has
// no class, segment or symbol keys here, so a consumer has to look at problems first.
void PrintRefusal(const std::string& path, const CLoadResult& r, bool bJson)
{
    const std::string message = DescribeRecordIssue(ImageFormat::Elf, r.issue);
    if (bJson)
        std::printf("{\"file\":%s,\"format\":\"elf\",\"problems\":[{\"kind\":\"%s\",\"message\":%s}]}\n",
                    JsonString(path).c_str(), RecordProblemName(r.issue.kind), JsonString(message).c_str());
    else
        std::printf("file      %s\nformat    ELF\nproblems  1\n  %s: %s\n", path.c_str(), path.c_str(),
                    message.c_str());
}

} // namespace

int RunElfInfo(const std::string& path, bool bJson)
{
    ElfFile file;
    const CLoadResult r = ReadElfFile(path, file);
    // Tested before the general failure, because a system error carries an error code and gives
    // kExitInput, while other failures are described by their issue and give kExitDiffers.
    if (r.status == LoadStatus::SystemError)
        return Report(kExitInput, DescribeReadError(r.error).text, path);
    if (!r.Ok()) {
        PrintRefusal(path, r, bJson);
        return kExitDiffers;
    }
    if (bJson)
        PrintJson(path, file);
    else
        PrintText(path, file);
    return kExitOk;
}

} // namespace zx
