#pragma once
// How the flash devices sit on the data bus, read from a Bus Size text ("16", "32(16 x 2)"),
// and the bus-specific values a module carries for it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zx {

// Bus width B and device width D in bits, and N devices side by side (at least 1).
struct BUS_SIZE {
    int32_t nBus;
    int32_t nDevice;
    int32_t nCount;
};

// "B" gives B, B, 1; "B(D x N)" gives B, D, N, with N of 0 or less taken as 1.
BUS_SIZE ParseBusSize(const std::string& busText);

// Layout index 0..4 of the device width and count:
// 0 one device (not 16-bit), 1 16-bit devices not in pairs, 2 two devices, 3 two 16-bit
// devices, 4 four devices.
int32_t GetBusLayout(const std::string& busText);
int32_t GetBusLayout(const BUS_SIZE& bus);

// Byte offsets from the flash base of the two command cycles the routine drives.
struct COMMAND_ADDRESSES {
    uint32_t dwFirst;
    uint32_t dwSecond;
};

// Command addresses for a device Type and layout; empty when the Type cannot drive that
// layout (Type 3 has no 16-bit device layouts).
std::optional<COMMAND_ADDRESSES> GetCommandAddresses(int32_t nFlashType, int32_t nLayout);
// The mask that picks the low byte of every device on the bus.
uint32_t GetDataMask(int32_t nLayout);
// Store, load and cut subroutines for the bus width, as eight SH instruction words.
const std::array<uint16_t, 8>& GetBusInstructions(int32_t nBusWidth);

} // namespace zx
