/*
 * Turns one set of dialog choices into a module file, stopping at the first step that fails and
 * returning a status with the details a message needs. BuildModule checks the erase runs, picks a
 * routine slot, has LayModule assemble the bytes in memory and only then turns to the output file.
 * The routine catalogue must be loaded beforehand, since the image comes from there. The list file
 * is read again only to name a routine file in a message.
 */
#include "modsmith/core/builder.h"

#include "modsmith/core/buslayout.h"
#include "modsmith/core/e10aprogctl.h"
#include "modsmith/core/listfile.h"
#include "common/srecord.h"
#include "modsmith/core/pdatactl.h"
#include "common/platform/atomicfile.h"

namespace zx {

namespace {

// An old module is replaced only by a complete new one (see CFileReplacement).
uint32_t WriteModuleFile(const std::string& path, uint32_t dwAddr, const std::vector<uint8_t>& module)
{
    CFileReplacement save;
    if (uint32_t err = save.Begin(path))
        return err;
    if (uint32_t err = MotoSWriteFile(save.WritePath(), dwAddr, module.data(), static_cast<uint32_t>(module.size())))
        return err;
    return save.Commit();
}

// The routine file of a slot for messages: its path, or its key when the list cannot say.
std::string RoutineFileName(const std::string& programDir, int32_t nSlot)
{
    // nSlot must be 0 to 15, because the fallback indexes the key table unchecked. BuildModule
    // calls this only after the slot gave an image, which ensures it.
    std::string path = RoutineFilePath(programDir, nSlot);
    return path.empty() ? std::string(kRoutineKeys[nSlot]) : path;
}

} // namespace

int32_t RoutineSlot(int32_t nFlashType, Endian endian, int32_t nDeviceWidth)
{
    // The three parts cannot overlap, so the result stays within 0 to 15. Type 2, little-endian
    // and 32 bits give 8 + 4 + 2 = 14, the slot of "NameL32I=". A width other than 16, 32 or 64
    // adds nothing and so shares the 8-bit slot.
    int32_t slot = 0;
    if (nFlashType == 2)
        slot += 8;
    if (endian == Endian::Little)
        slot += 4;
    if (nDeviceWidth == 16)
        slot += 1;
    else if (nDeviceWidth == 32)
        slot += 2;
    else if (nDeviceWidth == 64)
        slot += 3;
    return slot;
}

ROUTINE_CHOICE SelectRoutine(int32_t nFlash, Endian endian, int32_t nDeviceWidth)
{
    ROUTINE_CHOICE choice {};
    choice.nSlot = RoutineSlot(GetFlashType(nFlash), endian, nDeviceWidth);
    // The image is borrowed from the catalogue, not copied, so the choice must not be used after
    // the catalogue is reset.
    choice.pImage = GetRoutine(choice.nSlot);
    choice.dwLength = GetRoutineLength(choice.nSlot);
    return choice;
}

BUILD_RESULT BuildModule(const MODULE_CONFIG& config)
{
    BUILD_RESULT result;
    // The list ends with the end record the routine stops at; without it the module is wrong.
    if (config.eraseRuns.empty() || !IsEraseSectorEnd(config.eraseRuns.back())) {
        result.status = BuildStatus::NoEraseRuns;
        return result;
    }
    const BUS_SIZE bus = ParseBusSize(config.strBusText);
    const ROUTINE_CHOICE routine = SelectRoutine(config.nFlash, config.endian, bus.nDevice);
    result.nSlot = routine.nSlot;
    result.dwRoutineLength = routine.dwLength;
    if (routine.pImage == nullptr || routine.dwLength == 0) {
        result.status = BuildStatus::NoRoutine;
        // This name stays empty when the list cannot supply it; the wrong-length case below falls
        // back to the slot's key instead.
        result.strRoutineFile = RoutineFilePath(config.strProgramDir, routine.nSlot);
        return result;
    }
    MODULE_PARAMS params;
    params.nFlashType = GetFlashType(config.nFlash);
    params.endian = config.endian;
    params.dwBaseAddr = config.dwBaseAddr;
    params.dwModuleAddr = config.dwModuleAddr;
    params.strBusText = config.strBusText;

    std::vector<uint8_t> module;
    // Only Ok goes on to the write. The failures return before the output path is used, so an
    // existing module stays as it was.
    switch (LayModule(routine.pImage, routine.dwLength, params, config.eraseRuns, module)) {
    case ModuleLay::Ok:
        break;
    case ModuleLay::BadRoutineLength:
        result.status = BuildStatus::BadRoutineLength;
        result.strRoutineFile = RoutineFileName(config.strProgramDir, routine.nSlot);
        return result;
    case ModuleLay::UnsupportedLayout:
        result.status = BuildStatus::UnsupportedLayout;
        return result;
    case ModuleLay::OutOfMemory:
        result.status = BuildStatus::OutOfMemory;
        return result;
    }

    if (uint32_t err = WriteModuleFile(config.strOutputPath, config.dwModuleAddr, module)) {
        result.status = BuildStatus::WriteFailed;
        result.strPath = config.strOutputPath;
        result.dwError = err;
        return result;
    }
    result.dwModuleLength = static_cast<uint32_t>(module.size());
    return result;
}

std::string RoutineFilePath(const std::string& programDir, int32_t nSlot)
{
    if (programDir.empty() || nSlot < 0 || nSlot >= kRoutineSlots)
        return {};
    CListFile file;
    LoadError error;
    if (!file.Open(programDir + kProgListName, error))
        return {};
    const std::string_view key = kRoutineKeys[nSlot];
    std::string_view line;
    // The first line that begins with the key decides, and the rest of that line is the file name.
    // The key includes its '=', so "NameB8=" does not match a line for "NameB8I=".
    while (file.NextLine(line)) {
        if (line.substr(0, key.size()) == key)
            return RoutinePath(programDir, line.substr(key.size()));
    }
    return {};
}

} // namespace zx
