#pragma once
// Resident memory of this process, as the kernel counts it, in KiB; -1 when unknown.

#include <fstream>
#include <string>

inline long ResidentKib()
{
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word) {
        if (word == "VmRSS:") {
            long kib = 0;
            in >> kib;
            return kib;
        }
    }
    return -1;
}
