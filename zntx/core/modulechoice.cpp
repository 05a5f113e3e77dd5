/*
 * Turns choices given as words into a module configuration. MakeModuleConfig checks the CPU and
 * byte order, has ResolveDeviceAndBus find the device, its Bus Size and its sectors, then maps the
 * erase addresses to sector positions and fills the result. Each step stops at the first problem
 * and leaves its reason in error. Devices are looked up in thePDataCtl, which must hold the
 * catalogue beforehand.
 */
#include "zntx/core/modulechoice.h"
#include "common/numparse.h"
#include "common/textcase.h"

#include "modsmith/core/cpunames.h"
#include "modsmith/core/mechactl.h"
#include "modsmith/core/pdatactl.h"
#include "modsmith/core/sectors.h"
#include "zntx/core/args.h"

#include <algorithm>
#include <cctype>

namespace zx {

namespace {

// Bus Size texts compared without blanks and case: "32(16x2)" names "32(16 x 2)".
std::string Folded(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the space character is dropped; a tab would still make two texts differ.
    return out;
}

bool FindCpu(const std::string& name, int32_t& nCpu)
{
    // The index in theCpuNames is the CPU number that IsEndianChoosable takes later, so the order
    // of that table matters. nCpu is left alone when no name fits.
    for (int32_t i = 0; i < kCpuCount; ++i) {
        if (EqualsIgnoringCase(name, theCpuNames[i])) {
            nCpu = i;
            return true;
        }
    }
    return false;
}

bool FindDevice(const std::string& title, const std::string& maker, int32_t& nFlash, std::string& error)
{
    std::vector<int32_t> matches;
    // Title and maker must match exactly, case included. An empty maker accepts them all, so a
    // title shared by two makers collects two matches and is refused below instead of settled by
    // list order.
    for (int32_t n = 0; n < thePDataCtl.GetFlashCount(); ++n)
        if (thePDataCtl.GetFlashTitle(n) == title &&
            (maker.empty() || GetMakerName(thePDataCtl.GetFlashSerial(n)) == maker))
            matches.push_back(n);
    if (matches.size() == 1) {
        nFlash = matches.front();
        return true;
    }
    if (matches.empty()) {
        error = "unknown device '" + title + "'" + (maker.empty() ? "" : " of maker '" + maker + "'") +
                " (zntx module --list shows the devices)";
        return false;
    }
    error = "the title '" + title + "' is used by several makers; choose one with --maker:";
    for (int32_t n : matches)
        error += "\n  " + GetMakerName(thePDataCtl.GetFlashSerial(n));
    return false;
}

} // namespace

bool CheckCpuAndEndian(const ModuleChoice& choice, Endian& endian, std::string& error)
{
    int32_t nCpu = 0;
    if (!FindCpu(choice.strCpu, nCpu)) {
        error = "unknown CPU '" + choice.strCpu + "' (SH2, SH2A, SH3, SH4 or SH4A)";
        return false;
    }
    // An empty byte order means Big, which suits every CPU here, since only Little is tested
    // against the CPU below.
    endian = Endian::Big;
    if (!choice.strEndian.empty()) {
        if (EqualsIgnoringCase(choice.strEndian, "big")) {
            endian = Endian::Big;
        } else if (EqualsIgnoringCase(choice.strEndian, "little")) {
            endian = Endian::Little;
        } else {
            error = "unknown byte order '" + choice.strEndian + "' (big or little)";
            return false;
        }
    }
    if (endian == Endian::Little && !IsEndianChoosable(nCpu)) {
        error = std::string(theCpuNames[nCpu]) + " modules are always big-endian";
        return false;
    }
    return true;
}

bool ResolveDeviceAndBus(const ModuleChoice& choice, DeviceOnBus& out, std::string& error)
{
    int32_t nFlash = 0;
    if (!FindDevice(choice.strDevice, choice.strMaker, nFlash, error))
        return false;

    // The entries derive from the device's access widths, and the first one is the default when
    // the choice names no Bus Size.
    const std::vector<std::string> entries = BusSizeEntries(thePDataCtl.GetFlashAccess(nFlash));
    if (entries.empty()) {
        error = "the device '" + choice.strDevice + "' offers no Bus Size (its access widths are '" +
                thePDataCtl.GetFlashAccess(nFlash) + "')";
        return false;
    }
    std::string bus = entries.front();
    if (!choice.strBus.empty()) {
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const std::string& e) { return Folded(e) == Folded(choice.strBus); });
        if (it == entries.end()) {
            error = "the device '" + choice.strDevice + "' offers no Bus Size '" + choice.strBus + "'; it offers:";
            for (const std::string& e : entries)
                error += " \"" + e + "\"";
            return false;
        }
        // Takes the device's own spelling, not the caller's, so "32(16X2)" goes on as "32(16 x 2)"
        // and later steps see the text as listed.
        bus = *it;
    }

    CSectorLayout layout = CSectorLayout::OfDevice(nFlash, bus);
    // MakeModuleConfig drops the last offset and reads offsets.back(), so a layout without sectors
    // must not get past this point.
    if (layout.Count() == 0) {
        error = "the device '" + choice.strDevice + "' has no sectors";
        return false;
    }
    out = DeviceOnBus{nFlash, bus, std::move(layout)};
    return true;
}

bool MakeModuleConfig(const ModuleChoice& choice, MODULE_CONFIG& config, std::string& error)
{
    Endian endian = Endian::Big;
    if (!CheckCpuAndEndian(choice, endian, error))
        return false;
    DeviceOnBus device;
    if (!ResolveDeviceAndBus(choice, device, error))
        return false;

    const std::vector<uint32_t>& offsets = device.layout.Offsets();
    // The last offset is the end of the last sector, not a start. Offsets 0, 10000 and 20000 (hex)
    // give the items 0 and 10000, and 20000 goes to CollectEraseSectors as the end.
    const std::vector<uint32_t> items(offsets.begin(), offsets.end() - 1);
    std::vector<int> selected;
    if (choice.bEraseAll) {
        for (size_t i = 0; i < items.size(); ++i)
            selected.push_back(static_cast<int>(i));
    }
    for (uint32_t addr : choice.eraseAddrs) {
        // Items are relative to the flash, so the base comes off first: A0010000 with base
        // A0000000 looks for 00010000. The match must be a sector's exact start; an address inside
        // a sector is refused.
        auto it = std::find(items.begin(), items.end(), addr - choice.dwBaseAddr);
        if (it == items.end()) {
            error = "no sector of '" + choice.strDevice + "' on Bus Size " + device.bus + " starts at " +
                    FormatHex8(addr, HexCase::Upper) + " (flash ROM base " +
                    FormatHex8(choice.dwBaseAddr, HexCase::Upper) + "; zntx module --list --device shows them)";
            return false;
        }
        selected.push_back(static_cast<int>(it - items.begin()));
    }
    // Reached with nothing selected when neither all sectors nor an address was given.
    if (selected.empty()) {
        error = "no sector to erase: give --erase with sector addresses or all";
        return false;
    }

    // config is written only from here on, so a refused choice leaves the caller's config as it
    // was.
    config = MODULE_CONFIG{};
    config.nFlash = device.flash;
    config.endian = endian;
    config.dwBaseAddr = choice.dwBaseAddr;
    config.dwModuleAddr = choice.dwModuleAddr;
    config.strBusText = device.bus;
    // Positions in selected index items, and they follow the order in which the addresses were
    // given.
    CollectEraseSectors(items, offsets.back(), selected, config.eraseRuns);
    config.strOutputPath = choice.strOutputPath;
    config.strProgramDir = choice.strProgramDir;
    return true;
}

std::vector<DeviceRow> ListDevices()
{
    std::vector<DeviceRow> rows;
    for (int32_t n = 0; n < thePDataCtl.GetFlashCount(); ++n) {
        DeviceRow row;
        // The catalogue index, the same number that DeviceOnBus and MODULE_CONFIG carry as the
        // device.
        row.nIndex = n;
        row.strMaker = GetMakerName(thePDataCtl.GetFlashSerial(n));
        row.strTitle = thePDataCtl.GetFlashTitle(n);
        row.strAccess = thePDataCtl.GetFlashAccess(n);
        row.strSectors = thePDataCtl.GetSectorBlock(n);
        row.dwSize = thePDataCtl.GetFlashSize(n);
        row.nType = thePDataCtl.GetFlashType(n);
        // Uses the same rule as ResolveDeviceAndBus, so an entry listed here is accepted as a Bus
        // Size there.
        row.busEntries = BusSizeEntries(row.strAccess);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace zx
