#pragma once
// Replacing a file whole without ever leaving a half-written one in its place: the new
// contents go to a file beside it, which is then renamed over the old one.
//
// A symbolic link is followed, so the link stays and the file it names gets the new contents.
// A file without write permission is refused with EACCES (even for root), as writing into it
// directly would be: a rename must not be a way round a file the user protected.

#include <cstdint>
#include <string>

namespace zx {

// Writes the bytes to a temporary file in the target's folder, flushes it to disk and renames
// it over the target. Returns 0 or the error code; on failure the target is untouched and
// the temporary file is removed.
uint32_t ReplaceFileContents(const std::string& path, const void* p, size_t n);

// A temporary name beside the target (same folder, so the final rename cannot cross devices).
// The file is created exclusively and its descriptor returned in fd.
uint32_t CreateTempBeside(const std::string& path, std::string& tempPath, int& fd);
// Flushes and closes fd, then renames tempPath over path; removes tempPath on failure.
uint32_t CommitTempFile(int fd, const std::string& tempPath, const std::string& path);
// The same for a temporary file written and closed by someone else (the S-record writer).
uint32_t CommitTempPath(const std::string& tempPath, const std::string& path);

} // namespace zx
