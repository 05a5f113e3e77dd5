// The routine decoder. Beyond not crashing: the loader reading the file agrees with the
// decoder run in memory, and an image that decodes packs again to bytes that decode to it.

#include "fuzz/fuzzsupport.h"
#include "modsmith/core/e10aprogctl.h"
#include "modsmith/core/routinecodec.h"

#include <cstring>
#include <vector>

// Decodes the input in place in a padded copy, and that status, length and image become the
// reference for the plain decoder, the file loader and a re-encoding. The input itself stays
// untouched, since later steps need the packed bytes again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> buf(data, data + size);
    // The zeroed spare lies past the size given to the decoder, so it is working room, not input.
    buf.resize(size + zx::kRoutineSpare, 0);
    uint32_t length = 0;
    const zx::RoutineDecode status = zx::DecodeRoutineChecked(buf.data(), static_cast<uint32_t>(size), length);
    if (status != zx::RoutineDecode::Ok)
        ZX_FUZZ_CHECK(length == 0);
    else
        ZX_FUZZ_CHECK(length <= size - zx::kRoutineHeaderSize);
    // A failed decode must return 0 here, the length checked above.
    ZX_FUZZ_CHECK(zx::DecodeRoutine(std::vector<uint8_t>(data, data + size).data(), static_cast<uint32_t>(size)) == length);

    const std::string path = zxfuzz::ScratchDir() + "/r.rtn";
    zxfuzz::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    std::vector<uint8_t> image;
    uint32_t loadedLength = 0;
    zx::RoutineDecode loadedStatus = zx::RoutineDecode::Ok;
    // Loading returns 0 even when decoding fails; only loadedStatus tells that.
    ZX_FUZZ_CHECK(zx::LoadRoutineFile(path, image, loadedLength, &loadedStatus) == 0);
    ZX_FUZZ_CHECK(loadedStatus == status);
    ZX_FUZZ_CHECK(loadedLength == length);
    ZX_FUZZ_CHECK(image.size() >= length && std::memcmp(image.data(), buf.data(), length) == 0);

    if (status == zx::RoutineDecode::Ok) {
        // Little-endian, from the input because buf is now decoded: 78 56 34 12 gives 0x12345678.
        // The cast keeps the top byte's shift unsigned.
        const uint32_t key = size >= 12 ? data[8] | data[9] << 8 | data[10] << 16 | static_cast<uint32_t>(data[11]) << 24 : 0;
        std::vector<uint8_t> packed = zx::EncodeRoutine(buf.data(), length, key);
        packed.resize(packed.size() + zx::kRoutineSpare, 0);
        uint32_t again = 0;
        ZX_FUZZ_CHECK(zx::DecodeRoutineChecked(packed.data(), static_cast<uint32_t>(packed.size() - zx::kRoutineSpare),
                                               again) == zx::RoutineDecode::Ok);
        ZX_FUZZ_CHECK(again == length && std::memcmp(packed.data(), buf.data(), length) == 0);
    }
    return 0;
}
