// Intel HEX writer and reader, whole process against whole process (bench/ihex_vs_objcopy.sh):
//   bench_ihex write IN.bin OUT.hex              write a binary image as 04 + 00 records
//   bench_ihex read IN.hex OUT.bin CAPACITY      load Intel HEX into a window, with a record
//                                                list, and write the bytes read to OUT.bin
#include "bench/placedbytes.h"
#include "common/ihex.h"
#include "common/platform/fileread.h"
#include "common/platform/oserror.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int WriteCommand(const char* in, const char* out)
{
    std::string data;
    if (uint32_t err = zx::ReadWholeFile(in, data)) {
        std::fprintf(stderr, "cannot read %s: %s\n", in, zx::ErrorText(err).c_str());
        return 1;
    }
    const uint32_t err = zx::IHexWriteFile(out, 0, reinterpret_cast<const uint8_t*>(data.data()),
                                           static_cast<uint32_t>(data.size()));
    if (err) {
        std::fprintf(stderr, "write failed: %s\n", zx::ErrorText(err).c_str());
        return 1;
    }
    return 0;
}

// Writes the bytes read as a binary file, as objcopy -O binary does, so that both sides end
// with the same file.
int ReadCommand(const char* in, const char* out, const char* capacityText)
{
    const uint32_t capacity = static_cast<uint32_t>(std::strtoul(capacityText, nullptr, 0));
    std::vector<uint8_t> window(capacity, 0xFF);
    std::vector<zx::DataSpan> list;
    const zx::CLoadResult r = zx::LoadIHexFile(in, zx::LoadWindow{window.data(), capacity, 0, &list});
    if (!r.Ok()) {
        std::fprintf(stderr, "load failed: %s at line %llu\n", zx::RecordProblemName(r.issue.kind),
                     static_cast<unsigned long long>(r.issue.line));
        return 1;
    }
    const size_t used = r.placed.end;
    return WritePlacedBytes(out, window, used);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "write") == 0)
        return WriteCommand(argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "read") == 0)
        return ReadCommand(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: bench_ihex write IN.bin OUT.hex | read IN.hex OUT.bin CAPACITY\n");
    return 2;
}
