#pragma once
// Runs the real zntx program and keeps what it printed and its exit status.

#include <string>
#include <vector>

namespace zxtest {

struct ZntxRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs zntx with the arguments (each quoted for the shell) in the folder cwd.
ZntxRun RunZntx(const std::vector<std::string>& args, const std::string& cwd = {});

} // namespace zxtest
