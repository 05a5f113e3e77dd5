#include "modsmith/core/moduleimage.h"

#include "modsmith/core/buslayout.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace zx {

namespace {

// Values go into the module in the target's byte order, never the host's.
class CTargetWriter {
public:
    CTargetWriter(std::vector<uint8_t>& buf, bool little) : m_buf(buf), m_bLittle(little) {}

    void Put32(size_t offset, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_buf[offset + i] = static_cast<uint8_t>(v >> (m_bLittle ? 8 * i : 24 - 8 * i));
    }
    void Put16(size_t offset, uint16_t v)
    {
        m_buf[offset + (m_bLittle ? 0 : 1)] = static_cast<uint8_t>(v);
        m_buf[offset + (m_bLittle ? 1 : 0)] = static_cast<uint8_t>(v >> 8);
    }

private:
    std::vector<uint8_t>& m_buf;
    bool m_bLittle;
};

} // namespace

uint64_t ModuleLength(uint32_t routineLength, size_t nEntries)
{
    return uint64_t(routineLength) - 16 + 8 * uint64_t(nEntries);
}

ModuleLay LayModule(const uint8_t* pRoutine, uint32_t dwRoutineLength, const MODULE_PARAMS& params,
                    const std::vector<ERASE_SECTOR>& runs, std::vector<uint8_t>& module)
{
    module.clear();
    // The table's place and the module's length are fixed for this routine length only:
    // any other image would lose its tail or spill the table past the module.
    if (dwRoutineLength != kRoutineLength)
        return ModuleLay::BadRoutineLength;

    const BUS_SIZE bus = ParseBusSize(params.strBusText);
    const int32_t layout = GetBusLayout(bus);
    const std::optional<COMMAND_ADDRESSES> commands = GetCommandAddresses(params.nFlashType, layout);
    if (!commands)
        return ModuleLay::UnsupportedLayout;

    try {
        module.assign(ModuleLength(dwRoutineLength, runs.size()), 0);
    } catch (const std::bad_alloc&) {
        module.clear();
        return ModuleLay::OutOfMemory;
    } catch (const std::length_error&) {
        module.clear();
        return ModuleLay::OutOfMemory;
    }

    // With no run at all the module is shorter than the routine; only what fits is copied.
    std::memcpy(module.data(), pRoutine, std::min<size_t>(dwRoutineLength, module.size()));

    CTargetWriter out(module, params.endian == Endian::Little);
    out.Put32(0x58, params.dwModuleAddr + kEraseTableOffset);
    out.Put32(0x5C, params.dwModuleAddr + 0x5C);
    out.Put32(0x60, params.dwBaseAddr);
    out.Put32(0x64, commands->dwFirst);
    out.Put32(0x68, commands->dwSecond);
    out.Put32(0x6C, GetDataMask(layout));
    const std::array<uint16_t, 8>& words = GetBusInstructions(bus.nBus);
    for (size_t i = 0; i < words.size(); ++i)
        out.Put16(0x70 + 2 * i, words[i]);

    size_t offset = kEraseTableOffset;
    for (const ERASE_SECTOR& run : runs) {
        // The module wants the size in the high half and the count in the low half.
        out.Put32(offset, run.dwStart);
        out.Put32(offset + 4, uint32_t(run.wSize) << 16 | run.wCount);
        offset += 8;
    }
    return ModuleLay::Ok;
}

} // namespace zx
