#include "tests/zntx/zntx_run.h"

namespace zxtest {

ZntxRun RunZntx(const std::vector<std::string>& args, const std::string& cwd)
{
    return RunProgram(ZNTX_PROGRAM, args, cwd);
}

} // namespace zxtest
