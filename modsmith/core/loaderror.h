#pragma once
// Where a catalogue load stopped: the file, the line and why. Start-up prints it and shows it
// as the detail of its one failure message, so a user can find a mistyped line.

#include <cstdint>
#include <string>

namespace zx {

struct LoadError {
    std::string file;     // full path of the file that failed
    uint32_t line = 0;    // 1-based line number; 0 when the failure concerns the whole file
    std::string reason;   // what was wrong, in plain words

    // "file:line: reason", or "file: reason" without a line.
    std::string Text() const;
    void Clear() { *this = LoadError{}; }
};

} // namespace zx
