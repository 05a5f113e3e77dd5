#include "tests/zntx/zntx_run.h"
#include "tests/support/files.h"

#include "common/platform/oserror.h"

#include <cerrno>
#include <filesystem>

namespace zntxtest {

using namespace zxtest;

std::string NoSuchFile()
{
    return zx::ErrorText(ENOENT);
}

ZntxRun RunZntx(const std::vector<std::string>& args, const std::string& cwd)
{
    return RunProgram(ZNTX_PROGRAM, args, cwd);
}

void CopySampleCatalogue(const std::string& to)
{
    // The folder without its trailing slash, which the C runtime on Windows would not find.
    std::filesystem::copy(Fs(ZX_SAMPLE_CATALOGUE_DIR).parent_path(), Fs(to), std::filesystem::copy_options::recursive);
}

} // namespace zntxtest
