#include "tests/zntx/zntx_run.h"

#include "tests/support/test_support.h"


namespace zxtest {

ZntxRun RunZntx(const std::vector<std::string>& args, const std::string& cwd)
{
    TempDir capture;
    std::string line;
    if (!cwd.empty())
        line = "cd " + Quote(cwd) + " && ";
    line += Quote(ZNTX_PROGRAM);
    for (const std::string& a : args)
        line += " " + Quote(a);
    line += " >" + Quote(capture.file("out")) + " 2>" + Quote(capture.file("err")) + " </dev/null";
    ZntxRun run;
    run.status = RunCommand(line);
    run.out = ReadText(capture.file("out"));
    run.err = ReadText(capture.file("err"));
    return run;
}

} // namespace zxtest
