#include "tests/zntx/zntx_run.h"

#include "common/platform/oserror.h"

#include <cerrno>

namespace zxtest {

std::string NoSuchFile()
{
    return zx::ErrorText(ENOENT);
}

ZntxRun RunZntx(const std::vector<std::string>& args, const std::string& cwd)
{
    return RunProgram(ZNTX_PROGRAM, args, cwd);
}

} // namespace zxtest
