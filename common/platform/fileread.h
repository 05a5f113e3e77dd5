#pragma once
// Whole-file reads for the small text files the programs work on (list files, registry files,
// tool databases).

#include <cstdint>
#include <string>

namespace zx {

// Appends everything left to read from fd; 0 or the errno of the failed read.
uint32_t ReadToEnd(int fd, std::string& text);
// The file's contents; 0 or the errno of the failed open or read.
uint32_t ReadWholeFile(const std::string& path, std::string& text);

} // namespace zx
