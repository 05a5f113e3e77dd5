#pragma once
// Error codes are errno values, 0 for success, as the programs' file operations report them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zx {

// errno of the call that just failed, never 0 (a failure without errno gives EIO).
uint32_t LastError();
// The system's text for an error code, as shown in the programs' messages.
std::string ErrorText(uint32_t code);
// Writes all n bytes, retrying short writes and EINTR; returns 0 or the error code.
uint32_t WriteAll(int fd, const void* p, size_t n);

} // namespace zx
