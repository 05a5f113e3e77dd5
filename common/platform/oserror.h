#pragma once
// Error codes are errno values, 0 for success, as the programs' file operations report them.
// On Windows the system's errors that have an errno counterpart are given as it; the others
// keep the system's own code under the mark 0x8007 in the top 16 bits (as HRESULT_FROM_WIN32
// gives it), so that it never meets an errno value and ErrorText still gives the system's text.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zx {

// The error of the system call that just failed, never 0 (a failure without one gives EIO).
uint32_t LastError();
// The system's text for an error code, as shown in the programs' messages.
std::string ErrorText(uint32_t code);

} // namespace zx
