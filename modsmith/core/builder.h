#pragma once
// The module builder: chooses the routine image for the device, lays out the module and
// writes it as a Motorola S-record file whose data start at the module base address.
// It shows nothing; the dialog turns the result into its messages.

#include "modsmith/core/moduleimage.h"
#include "modsmith/core/sectors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

// What the main dialog hands over for one build.
struct MODULE_CONFIG {
    int32_t nFlash = 0;              // flash device index
    Endian endian = Endian::Big;     // the target's byte order
    uint32_t dwBaseAddr = 0;         // flash ROM base address
    uint32_t dwModuleAddr = 0;       // module base address, where the S-record data start
    std::string strBusText;          // Bus Size text: "16", "32(16 x 2)"
    std::vector<ERASE_SECTOR> eraseRuns;   // as CollectEraseSectors fills them, end record included
    std::string strOutputPath;       // the module file
    std::string strProgramDir;       // folder the catalogue was loaded from; names a routine file in messages
};

enum class BuildStatus {
    Built,
    NoRoutine,            // the routine slot is empty or its image has length 0
    BadRoutineLength,     // the routine image is not 0x310 bytes long
    NoEraseRuns,          // the run list does not end with the end record
    OutOfMemory,          // the module buffer could not be allocated
    UnsupportedLayout,    // a Type 3 device on a 16-bit device layout
    WriteFailed,          // the module file could not be created, written or put in place
};

struct BUILD_RESULT {
    BuildStatus status = BuildStatus::Built;
    int32_t nSlot = -1;              // routine slot chosen, -1 before the choice
    std::string strRoutineFile;      // the slot's routine file: for a wrong length (or its key when
                                     // the file is unknown), for an empty one (empty when unknown)
    uint32_t dwRoutineLength = 0;
    uint32_t dwModuleLength = 0;     // bytes written, for a built module
    std::string strPath;             // the module file, for a failed write
    uint32_t dwError = 0;            // the system's error code of a failed write

    // 1 when the module file was written, as the dialog tests it.
    int Result() const { return status == BuildStatus::Built ? 1 : 0; }
};

// The routine the builder takes for a device, byte order and device width.
struct ROUTINE_CHOICE {
    int32_t nSlot;
    const uint8_t* pImage;   // null for an empty slot
    uint32_t dwLength;
};

// Slot 0, +8 for a device of Type 2, +4 for a little-endian target, +1/+2/+3 for a device
// width of 16/32/64 bits.
int32_t RoutineSlot(int32_t nFlashType, Endian endian, int32_t nDeviceWidth);
// Reads the device's Type and the slot's image and length from the catalogues.
ROUTINE_CHOICE SelectRoutine(int32_t nFlash, Endian endian, int32_t nDeviceWidth);

// Builds the module and writes it beside the output file, which it replaces only once the
// new file is complete: a failed build leaves an existing module as it was.
BUILD_RESULT BuildModule(const MODULE_CONFIG& config);

// The file ZXE10A.LST in programDir names for a routine slot, as a full path; empty when the
// list or the key cannot be read.
std::string RoutineFilePath(const std::string& programDir, int32_t nSlot);

} // namespace zx
