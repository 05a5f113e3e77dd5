#pragma once
// Saving a file whole. Every program's whole-file writer goes through CFileReplacement, which
// decides how the new contents reach the path:
//
// - A regular file (or a new one) is replaced: the contents go to a temporary file beside it,
//   flushed to disk, then renamed over the old one, so a failed or killed save leaves the old
//   file whole. A symbolic link is followed: the link stays, the file it names is replaced.
//   Contents of image size (8 MiB and more) go to the disk bypassing the page cache, where
//   the file system allows it.
// - A regular file that takes writes in a folder that takes no new files (a write-protected
//   program folder holding a writable settings file) is written in place, flushed, every
//   write's error reported. A failure part way leaves that file damaged: there was no other
//   place for the new contents.
// - A named pipe or a device is written as it is, as any program writing to it would; its
//   error (ENOSPC from a full device, ENXIO from a pipe nobody reads) is the save's error. It
//   is never replaced by a file: that would silently take the node away and deliver nothing.
//
// A file without write permission (on Windows: with the read-only attribute) is refused with
// EACCES (even for root), as writing into it directly would be: a rename must not be a way
// round a file the user protected.
//
// Temporary files are named "<target>.zxtmp-<pid>-<6 characters>", so that a save killed part
// way leaves a file whose name says what it was and who made it. Each save of a target first
// removes that target's temporaries whose writing process is gone.
//
// On Windows the replacement is ReplaceFileW (the new file takes over the old one's
// attributes and security), or MoveFileExW for a new target, after FlushFileBuffers. A target
// another program holds open without letting it be deleted (an editor, a viewer) cannot be
// replaced: the save fails with EBUSY and the old file stays whole. Links are not followed
// there, and devices (NUL, COM1, \\.\...) are written directly.

#include "common/platform/filehandle.h"

#include <cstdint>
#include <string>

namespace zx {

enum class WriteMode { Replace, InPlace, Direct };

class CFileReplacement {
public:
    CFileReplacement() = default;
    ~CFileReplacement() { Abandon(); }
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // Chooses how path is written and, when replacing, creates the temporary file. 0 or the
    // error code; nothing is left behind on failure.
    uint32_t Begin(const std::string& path);
    // The path the new contents are written to: the temporary file, else the target itself.
    // Writers open it themselves, after Begin and before Commit.
    const std::string& WritePath() const { return m_writePath; }
    WriteMode Mode() const { return m_mode; }
    // After the writer closed WritePath: flushes it to disk and, when replacing, renames it
    // over the target. 0 or the error code; a temporary file never survives a failure.
    uint32_t Commit();
    // Removes the temporary file of a save that failed; nothing to undo in the other modes.
    void Abandon();

private:
    std::string m_target;      // where the contents land: links resolved
    std::string m_writePath;
    WriteMode m_mode = WriteMode::Replace;
    bool m_bOpen = false;
};

enum class WriteOpen {
    Existing,   // the file must be there
    Create,     // created when missing, its contents kept otherwise
    Truncate,   // created when missing, emptied otherwise
};

// Opens a path for writing without waiting for a reader of a named pipe (no reader: ENXIO),
// blocking writes afterwards. A created file gets 0666 less umask here, the folder's defaults
// on Windows. No lock is taken here; on Windows a file someone is reading or writing cannot be
// opened for writing (EBUSY).
uint32_t OpenForWriting(const std::string& path, WriteOpen how, CFileHandle& file);

// Opens a path, created when missing, to write its whole contents anew while nobody else
// writes it: a file another writer holds gives EBUSY and is left as it was; a regular file is
// then emptied, a pipe or device is written as it is.
uint32_t OpenForRewriting(const std::string& path, CFileHandle& file);

// Saves the bytes as the file's whole contents, by the rules above. 0 or the error code.
uint32_t ReplaceFileContents(const std::string& path, const void* p, size_t n);

} // namespace zx
