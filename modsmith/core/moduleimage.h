#pragma once
// The bytes of a flash-writer module: a copy of the routine image with the parameter block
// filled in at 0x58 and the erase table laid in from 0x300, every value in the target's
// byte order.

#include "common/byteorder.h"
#include "modsmith/core/sectors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

// A routine image is built for exactly this length: its last 16 bytes, from the erase table
// offset, are the room of a two-entry table.
inline constexpr uint32_t kRoutineLength = 0x310;
inline constexpr uint32_t kEraseTableOffset = 0x300;

struct MODULE_PARAMS {
    int32_t nFlashType = 0;       // the device's Type; 2 and 3 have values of their own
    Endian endian = Endian::Big;  // the target's byte order
    uint32_t dwBaseAddr = 0;      // flash ROM base address
    uint32_t dwModuleAddr = 0;    // where the module is loaded and runs
    std::string strBusText;       // "B" or "B(D x N)"
};

enum class ModuleLay {
    Ok,
    BadRoutineLength,     // the routine image is not kRoutineLength bytes
    UnsupportedLayout,    // a Type 3 device on a 16-bit device layout
    OutOfMemory,          // the module buffer could not be allocated
};

// Module length for a routine of routineLength bytes and nEntries erase table entries
// (runs plus the end record).
uint64_t ModuleLength(uint32_t routineLength, size_t nEntries);

// Lays the module for the routine and the erase runs (end record included) into module.
// module is left empty unless the result is Ok.
ModuleLay LayModule(const uint8_t* pRoutine, uint32_t dwRoutineLength, const MODULE_PARAMS& params,
                    const std::vector<ERASE_SECTOR>& runs, std::vector<uint8_t>& module);

} // namespace zx
