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
    // Entry by entry: Windows's runtime copies nothing when the folder `to` already exists
    // (Hexwright's sector map tests lay the catalogue beside a running program), and the
    // folder is named without its trailing slash, which that runtime would not find.
    namespace fs = std::filesystem;
    fs::create_directories(Fs(to));
    for (const fs::directory_entry& entry : fs::directory_iterator(Fs(ZX_SAMPLE_CATALOGUE_DIR).parent_path()))
        fs::copy(entry.path(), Fs(to) / entry.path().filename(), fs::copy_options::recursive);
}

} // namespace zntxtest
