#pragma once
// zntx info on an ELF file: what the image is made of (each load segment with its load
// address, size, sections and run address), the entry point, the class, byte order and
// machine, and the problem that makes the reader refuse the file, if any.

#include <string>

namespace zx {

// Prints the report, as text or one JSON object; returns the exit status (kExitDiffers when
// the file is refused, kExitInput when it cannot be read).
int RunElfInfo(const std::string& path, bool bJson);

} // namespace zx
