/*
 * Loads the routine images that the module builder uses and hands them out by slot.
 * LoadE10AProgList finds the slot for each line by its key, has LoadRoutineFile read and decode
 * the file, and succeeds only when all the slots are filled. Image, length and loaded flag belong
 * together and are stored under theProgLock, which the accessors also take. The load itself tests
 * the flags without the lock and expects empty slots, so it belongs before other threads use the
 * catalogue, and a repeated load needs Reset first.
 */
#include "modsmith/core/e10aprogctl.h"

#include "modsmith/core/listfile.h"
#include "common/platform/fileread.h"
#include "common/platform/filesystem.h"
#include "common/platform/oserror.h"
#include "common/platform/textcodec.h"

#include <cerrno>
#include <new>

namespace zx {

std::mutex theProgLock;
CE10AProgCtl theE10AProgCtl;

CE10AProgCtl::CE10AProgCtl() = default;

// Ends the life of the pointers GetRoutine gave out. No lock is taken here, so no other thread may
// be using the slots.
void CE10AProgCtl::Reset()
{
    for (int k = 0; k < kRoutineSlots; ++k) {
        m_arrRoutine[k].clear();
        m_arrRoutine[k].shrink_to_fit();
        m_arrRoutineLength[k] = 0;
        m_arrLoaded[k] = false;
    }
}

// Lists written on Windows name files in subfolders with backslashes.
std::string RoutinePath(const std::string& appDir, std::string_view value)
{
    // Converted first: in code page 932 a backslash byte may be the second half of a character.
    std::string path = appDir + kRoutineFolder;
    for (char c : KitTextToUtf8(value))
        path += c == '\\' ? '/' : c;
    return path;
}

bool CE10AProgCtl::LoadE10AProgList(const std::string& appDir, LoadError& error)
{
    CListFile file;
    if (!file.Open(appDir + kProgListName, error))
        return false;
    std::string_view line;
    while (file.NextLine(line)) {
        // This file has no records: separators are skipped like comments.
        if (ClassifyLine(line) != ListLine::Other)
            continue;
        int slot = -1;
        for (int k = 0; k < kRoutineSlots && slot < 0; ++k) {
            // Each key ends in '=', so none is the beginning of another and the order of the tests
            // does not matter.
            if (line.starts_with(kRoutineKeys[k]))
                slot = k;
        }
        if (slot < 0)
            return file.Fail(error, UnknownLineReason(line));
        // Refused before the file is read, so the image already in the slot, and pointers to it,
        // stay untouched.
        if (m_arrLoaded[slot])
            return file.Fail(error, std::string("\"") + kRoutineKeys[slot] + "\" given twice");
        std::string path = RoutinePath(appDir, line.substr(std::string_view(kRoutineKeys[slot]).size()));
        if (!PathExists(path))
            return file.Fail(error, "routine file not found: " + path);
        std::vector<uint8_t> image;
        uint32_t length = 0;
        RoutineDecode decode = RoutineDecode::Ok;
        uint32_t err = LoadRoutineFile(path, image, length, &decode);
        if (err != 0)
            return file.Fail(error, "cannot read routine file " + path + ": " + ErrorText(err));
        // A file that does not decode would only surface later as a failed build; say
        // which file it is now.
        if (decode != RoutineDecode::Ok)
            return file.Fail(error, "routine file " + path + " is " + RoutineDecodeText(decode));
        // Reading and decoding are finished before the lock is taken, so readers wait only for
        // these assignments and never see a new image with an old length.
        std::lock_guard<std::mutex> lock(theProgLock);
        m_arrRoutine[slot] = std::move(image);
        m_arrRoutineLength[slot] = length;
        m_arrLoaded[slot] = true;
    }
    // Gathers the absent keys first, so that one message names them all instead of one per
    // attempt.
    std::string missing;
    for (int k = 0; k < kRoutineSlots; ++k) {
        if (!m_arrLoaded[k])
            missing += (missing.empty() ? "\"" : ", \"") + std::string(kRoutineKeys[k]) + "\"";
    }
    if (!missing.empty())
        return file.Fail(error, "at end of file: no routine named for " + missing);
    return true;
}

const uint8_t* CE10AProgCtl::GetRoutine(int slot) const
{
    std::lock_guard<std::mutex> lock(theProgLock);
    if (slot < 0 || slot >= kRoutineSlots || !m_arrLoaded[slot])
        return nullptr;
    // The lock covers the lookup only; the caller goes on using the block after it is released.
    return m_arrRoutine[slot].data();
}

uint32_t CE10AProgCtl::GetRoutineLength(int slot) const
{
    std::lock_guard<std::mutex> lock(theProgLock);
    if (slot < 0 || slot >= kRoutineSlots)
        return 0;
    // No test of the loaded flag is needed, since an empty slot has length 0.
    return m_arrRoutineLength[slot];
}

std::vector<uint8_t> CE10AProgCtl::GetRoutineImage(int slot) const
{
    std::lock_guard<std::mutex> lock(theProgLock);
    if (slot < 0 || slot >= kRoutineSlots || !m_arrLoaded[slot])
        return {};
    const std::vector<uint8_t>& block = m_arrRoutine[slot];
    // The block also holds spare bytes behind the image, so the copy ends at the decoded length
    // and not at the end of the block.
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

uint32_t LoadRoutineFile(const std::string& path, std::vector<uint8_t>& image, uint32_t& length,
                         RoutineDecode* decode)
{
    // Both outputs are emptied first, so a failed open returns with nothing left from an earlier
    // call.
    image.clear();
    length = 0;
    CFileHandle file;
    FileStatus st;
    if (uint32_t err = OpenForReading(path, file, ReadLock::Shared, &st))
        return err;
    AdviseSequential(file);
    uint32_t err = 0;
    uint32_t size = static_cast<uint32_t>(st.size);
    try {
        image.assign(static_cast<size_t>(size) + kRoutineSpare, 0);
    } catch (const std::bad_alloc&) {
        // Turned into an error code so that the close below still runs and the caller has one kind
        // of failure to handle.
        err = ENOMEM;
    }
    if (err == 0) {
        size_t got = 0;
        err = ReadFull(file, image.data(), size, got);
        if (err == 0 && got < size)
            err = EIO;   // the file shrank while it was read
    }
    if (err == 0) {
        // Decodes in place. A bad image does not set err, so a caller that passes no decode
        // pointer has to look at length to notice it.
        RoutineDecode status = DecodeRoutineChecked(image.data(), size, length);
        if (decode)
            *decode = status;
    }
    // The file is closed whether or not the read worked, and a close error counts only when
    // nothing failed before it, so the first cause is the one returned.
    const uint32_t closeErr = file.Close();
    if (err == 0)
        err = closeErr;
    if (err != 0) {
        image.clear();
        image.shrink_to_fit();
        length = 0;
    }
    return err;
}

bool LoadE10AProgList(const std::string& appDir, LoadError& error)
{
    return theE10AProgCtl.LoadE10AProgList(appDir, error);
}

const uint8_t* GetRoutine(int slot) { return theE10AProgCtl.GetRoutine(slot); }
uint32_t GetRoutineLength(int slot) { return theE10AProgCtl.GetRoutineLength(slot); }
std::vector<uint8_t> GetRoutineImage(int slot) { return theE10AProgCtl.GetRoutineImage(slot); }

} // namespace zx
