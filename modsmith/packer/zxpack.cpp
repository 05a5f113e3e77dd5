// zxpack: turns a plain routine image into a routine file that Modsmith loads from FLASH/,
// and back (-d), so that users can bring the routine images of their own kit.
//
//   zxpack [-k KEY] PLAIN ROUTINE     pack PLAIN into ROUTINE (KEY in hex, default 1F2E3D4C)
//   zxpack -d ROUTINE PLAIN           unpack ROUTINE into PLAIN, checking it on the way

#include "modsmith/core/routinecodec.h"

#include "common/numparse.h"
#include "common/platform/appdir.h"
#include "common/platform/atomicfile.h"
#include "common/platform/fileread.h"
#include "common/platform/oserror.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDefaultKey = 0x1F2E3D4C;
// Used only for the warning in Pack; an image of another size is still packed.
constexpr uint32_t kRoutineImageSize = 0x310;

// Returns 2 for a wrong command line, as main does for a bad key; failures while reading, decoding
// or writing return 1.
int Usage()
{
    std::fprintf(stderr,
                 "usage: zxpack [-k KEY] PLAIN ROUTINE   pack a plain image into a routine file\n"
                 "       zxpack -d ROUTINE PLAIN         unpack a routine file into a plain image\n");
    return 2;
}

// Prints its own error, so callers just return 1. On failure bytes is left untouched.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::string text;
    uint32_t err = zx::ReadWholeFile(path, text);
    if (err != 0) {
        std::fprintf(stderr, "zxpack: cannot read %s: %s\n", path.c_str(), zx::ErrorText(err).c_str());
        return false;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}

// The result is already an exit code, which Pack and Unpack hand straight on to main.
int WriteFile(const std::string& path, const uint8_t* p, size_t n)
{
    uint32_t err = zx::ReplaceFileContents(path, p, n);
    if (err != 0) {
        std::fprintf(stderr, "zxpack: cannot write %s: %s\n", path.c_str(), zx::ErrorText(err).c_str());
        return 1;
    }
    return 0;
}

int Pack(const std::string& in, const std::string& out, uint32_t key)
{
    std::vector<uint8_t> plain;
    if (!ReadFile(in, plain))
        return 1;
    // The length is passed on as 32 bits, and the limit leaves room for the header as well, so
    // neither the cast nor the sum of both can wrap.
    if (plain.size() > 0xFFFFFFFFu - zx::kRoutineHeaderSize) {
        std::fprintf(stderr, "zxpack: %s is too large for a routine file\n", in.c_str());
        return 1;
    }
    if (plain.size() != kRoutineImageSize)
        std::fprintf(stderr, "zxpack: warning: %s is %zu bytes; Modsmith's module layout expects 0x310 (784)\n",
                     in.c_str(), plain.size());
    std::vector<uint8_t> file = zx::EncodeRoutine(plain.data(), static_cast<uint32_t>(plain.size()), key);
    return WriteFile(out, file.data(), file.size());
}

int Unpack(const std::string& in, const std::string& out)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(in, bytes))
        return 1;
    uint32_t length = 0;
    zx::RoutineDecode status =
        zx::DecodeRoutineChecked(bytes.data(), static_cast<uint32_t>(bytes.size()), length);
    // Checked before anything is written, so a routine file that fails to decode leaves an
    // existing output file as it was.
    if (status != zx::RoutineDecode::Ok) {
        std::fprintf(stderr, "zxpack: %s is %s\n", in.c_str(), zx::RoutineDecodeText(status));
        return 1;
    }
    // The decoded image is taken from the start of the same buffer that was read, and length, not
    // the buffer's size, says how much of it to write.
    return WriteFile(out, bytes.data(), length);
}

} // namespace

// The arguments are counted without the program name, so -d with its two files makes three.
int main(int argc, char** argv)
{
    std::vector<std::string> args = zx::ProgramArguments(argc, argv);
    if (args.size() == 3 && args[0] == "-d")
        return Unpack(args[1], args[2]);
    uint32_t key = kDefaultKey;
    if (args.size() == 4 && args[0] == "-k") {
        // The separate test for empty text is needed because ParseHexField accepts it, and an
        // empty key would otherwise go through.
        if (!zx::ParseHexField(args[1], key) || args[1].empty()) {
            std::fprintf(stderr, "zxpack: the key must be one to eight hex digits\n");
            return 2;
        }
        // Dropping the option and its value leaves the two file names, so one check and one call
        // serve both forms of packing.
        args.erase(args.begin(), args.begin() + 2);
    }
    // The dash test catches an incomplete command: "-d ROUTINE" has two arguments and would
    // otherwise pack a file named "-d" over the routine.
    if (args.size() != 2 || args[0].starts_with("-"))
        return Usage();
    return Pack(args[0], args[1], key);
}
