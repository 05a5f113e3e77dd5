#include "e10aprogctl.h"

namespace zx {

std::mutex theProgLock;
CE10AProgCtl theE10AProgCtl;

CE10AProgCtl::CE10AProgCtl() = default;

void CE10AProgCtl::Reset()
{
    for (int k = 0; k < kRoutineSlots; ++k) {
        m_arrRoutine[k].clear();
        m_arrRoutine[k].shrink_to_fit();
        m_arrRoutineLength[k] = 0;
        m_arrLoaded[k] = false;
    }
}

bool CE10AProgCtl::LoadE10AProgList(const std::string& appDir, LoadError& error)
{
    error.file = appDir + kProgListName;
    error.reason = "not implemented";
    return false;
}

const uint8_t* CE10AProgCtl::GetRoutine(int slot) const
{
    std::lock_guard<std::mutex> lock(theProgLock);
    if (slot < 0 || slot >= kRoutineSlots || !m_arrLoaded[slot])
        return nullptr;
    return m_arrRoutine[slot].data();
}

uint32_t CE10AProgCtl::GetRoutineLength(int slot) const
{
    std::lock_guard<std::mutex> lock(theProgLock);
    if (slot < 0 || slot >= kRoutineSlots)
        return 0;
    return m_arrRoutineLength[slot];
}

std::vector<uint8_t> CE10AProgCtl::GetRoutineImage(int slot) const
{
    std::lock_guard<std::mutex> lock(theProgLock);
    if (slot < 0 || slot >= kRoutineSlots || !m_arrLoaded[slot])
        return {};
    const std::vector<uint8_t>& block = m_arrRoutine[slot];
    return std::vector<uint8_t>(block.begin(), block.begin() + m_arrRoutineLength[slot]);
}

int CE10AProgCtl::GetLoadedCount() const
{
    std::lock_guard<std::mutex> lock(theProgLock);
    int n = 0;
    for (bool loaded : m_arrLoaded)
        n += loaded ? 1 : 0;
    return n;
}

uint32_t LoadRoutineFile(const std::string&, std::vector<uint8_t>& image, uint32_t& length, RoutineDecode*)
{
    image.clear();
    length = 0;
    return 5;
}

bool LoadE10AProgList(const std::string& appDir, LoadError& error)
{
    return theE10AProgCtl.LoadE10AProgList(appDir, error);
}

const uint8_t* GetRoutine(int slot) { return theE10AProgCtl.GetRoutine(slot); }
uint32_t GetRoutineLength(int slot) { return theE10AProgCtl.GetRoutineLength(slot); }
std::vector<uint8_t> GetRoutineImage(int slot) { return theE10AProgCtl.GetRoutineImage(slot); }

} // namespace zx
