#pragma once
// The main dialog's choices given as words: turned into the builder's MODULE_CONFIG by the
// same core rules the dialog follows (the Endian rule, the Bus Size entries the device
// offers, the chip count and the erase runs of the selected sectors).

#include "modsmith/core/builder.h"
#include "modsmith/core/sectorlayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

struct ModuleChoice {
    std::string strCpu = "SH2";       // a name of theCpuNames, any case
    std::string strEndian;            // "big" or "little", any case; empty for Big
    std::string strDevice;            // device title, exactly as listed
    std::string strMaker;             // maker name, needed only when the title is ambiguous
    std::string strBus;               // a Bus Size entry of the device; empty for the first one
    uint32_t dwBaseAddr = 0;
    uint32_t dwModuleAddr = 0;
    bool bEraseAll = false;
    std::vector<uint32_t> eraseAddrs; // flash addresses of sector starts, as the list shows them
    std::string strOutputPath;
    std::string strProgramDir;        // the catalogue folder, ending in '/'
};

// The device and Bus Size of a choice (the CPU and byte order are not asked), with the device's
// sectors on that Bus Size.
struct DeviceOnBus {
    int32_t flash = 0;
    std::string bus;          // the Bus Size entry, as the device offers it
    CSectorLayout layout;
};
// False with the reason in error: an unknown or ambiguous device, a Bus Size the device does not
// offer, a device without sectors.
bool ResolveDeviceAndBus(const ModuleChoice& choice, DeviceOnBus& out, std::string& error);

// Fills config; false with the reason in error (unknown CPU or device, a byte order the CPU
// does not allow, a Bus Size the device does not offer, an address where no sector starts).
bool MakeModuleConfig(const ModuleChoice& choice, MODULE_CONFIG& config, std::string& error);
// The CPU and byte order of a choice, checked as MakeModuleConfig checks them first.
bool CheckCpuAndEndian(const ModuleChoice& choice, Endian& endian, std::string& error);

// The devices the Flash ROM selection offers (the chips of ZNTXF.LST), for listing.
struct DeviceRow {
    int32_t nIndex = 0;
    std::string strMaker;
    std::string strTitle;
    std::string strAccess;
    std::string strSectors;
    uint32_t dwSize = 0;
    int32_t nType = 0;
    std::vector<std::string> busEntries;
};
std::vector<DeviceRow> ListDevices();

} // namespace zx
