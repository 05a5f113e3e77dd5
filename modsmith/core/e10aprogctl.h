#pragma once
// The E10A program catalogue: ZXE10A.LST names the sixteen routine files under FLASH/, which
// are loaded and decoded at start-up and kept for the whole run.

#include "modsmith/core/loaderror.h"
#include "modsmith/core/routinecodec.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zx {

inline constexpr char kProgListName[] = "ZXE10A.LST";
inline constexpr char kRoutineFolder[] = "FLASH/";
inline constexpr int kRoutineSlots = 16;

// Slot k is named by kRoutineKeys[k]: 0 big, +4 little; +1/+2/+3 for 16/32/64-bit devices;
// +8 for devices of type 2.
inline constexpr const char* kRoutineKeys[kRoutineSlots] = {
    "NameB8=",  "NameB16=",  "NameB32=",  "NameB64=",  "NameL8=",  "NameL16=",  "NameL32=",  "NameL64=",
    "NameB8I=", "NameB16I=", "NameB32I=", "NameB64I=", "NameL8I=", "NameL16I=", "NameL32I=", "NameL64I="};

// Guards the reads of the routine slots after start-up.
extern std::mutex theProgLock;

class CE10AProgCtl {
public:
    CE10AProgCtl();
    virtual ~CE10AProgCtl() = default;

    // Reads ZXE10A.LST from appDir and loads every routine file it names from appDir/FLASH/.
    bool LoadE10AProgList(const std::string& appDir, LoadError& error);
    // Sixteen empty slots, as a fresh object has them.
    void Reset();

    // Slot accessors; each takes theProgLock for its read, so a caller must not hold it.
    // The pointer stays valid until Reset or destruction; null for an empty slot or an index
    // outside 0..15.
    const uint8_t* GetRoutine(int slot) const;
    uint32_t GetRoutineLength(int slot) const;
    // A copy of the decoded image (empty for an empty slot).
    std::vector<uint8_t> GetRoutineImage(int slot) const;
    int GetLoadedCount() const;

private:
    // Block k holds the plain image of slot k with the spare zero bytes behind it.
    std::vector<uint8_t> m_arrRoutine[kRoutineSlots];
    uint32_t m_arrRoutineLength[kRoutineSlots] = {};
    bool m_arrLoaded[kRoutineSlots] = {};
};

extern CE10AProgCtl theE10AProgCtl;

// Loads ZXE10A.LST and its routine files from appDir into theE10AProgCtl.
bool LoadE10AProgList(const std::string& appDir, LoadError& error);

// Reads a routine file whole into a zero-filled block 16 bytes larger than the file and
// decodes it there. Returns 0 or the error code; on failure image is left empty. A file
// that reads but does not decode gives 0 with length 0, and its status in decode.
uint32_t LoadRoutineFile(const std::string& path, std::vector<uint8_t>& image, uint32_t& length,
                         RoutineDecode* decode = nullptr);

// The full path of a routine file that ZXE10A.LST names with value: under appDir/FLASH/,
// backslashes read as '/'.
std::string RoutinePath(const std::string& appDir, std::string_view value);

// Slot accessors on theE10AProgCtl.
const uint8_t* GetRoutine(int slot);
uint32_t GetRoutineLength(int slot);
std::vector<uint8_t> GetRoutineImage(int slot);

} // namespace zx
