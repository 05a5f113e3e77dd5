// The peers' check of tests/support/processes.h; what runs a program or a process is in
// system_posix.cpp and system_win32.cpp.
#include "tests/support/processes.h"

#include <cstdlib>

namespace zxtest {

std::string MissingTools(std::initializer_list<const char*> names)
{
    std::string missing;
    for (const char* name : names) {
        if (!HaveTool(name))
            missing += (missing.empty() ? "" : "/") + std::string(name);
    }
    return missing;
}

bool UnderCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

} // namespace zxtest
