/*
 * Finds the running program's folder through Linux's /proc and passes on its arguments; folders
 * keep their trailing slash.
 */
#include "common/platform/appdir.h"

#include <climits>
#include <unistd.h>

namespace zx {

std::string ProgramDirectory()
{
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    // readlink writes no terminating zero, so the length comes from n.
    return DirectoryOf(std::string(buf, static_cast<size_t>(n)));
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // "/opt/bin/tool" gives "/opt/bin/"; a bare "tool" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace zx
