#pragma once
// Runs the real zntx program and keeps what it printed and its exit status.

#include "tests/support/processes.h"

#include <ostream>
#include <string>
#include <vector>

namespace zntxtest {

using zxtest::ProgramRun;
using ZntxRun = ProgramRun;

// The system's own text for a file that is not there, as zntx prints it: strerror's here,
// FormatMessage's on Windows.
std::string NoSuchFile();

// Runs zntx with the arguments, each one argument of the program, in the folder cwd.
ZntxRun RunZntx(const std::vector<std::string>& args, const std::string& cwd = {});

// A copy of the sample catalogue, routine files included, as the folder `to`, for a case that
// changes it.
void CopySampleCatalogue(const std::string& to);

// A command line zntx refuses: the exit status and a part of the message it must print.
struct ZntxFailure {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string message;
};

// Cases show by name in test lists.
inline void PrintTo(const ZntxFailure& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace zntxtest
