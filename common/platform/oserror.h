#pragma once
// Error codes are errno values, 0 for success, as the programs' file operations report them.
// On Windows the system's errors that have an errno counterpart are given as it; the others
// keep the system's own code (see IsSystemErrorCode) so that its text is still the system's.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zx {

// The error of the system call that just failed, never 0 (a failure without one gives EIO).
uint32_t LastError();
// The system's text for an error code, as shown in the programs' messages.
std::string ErrorText(uint32_t code);

} // namespace zx
