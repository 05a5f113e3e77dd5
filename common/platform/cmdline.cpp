#include "common/platform/cmdline.h"

namespace zx {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    size_t i = 0;
    const size_t n = line.size();
    // The program's name: to the closing quote when quoted, else to the first blank.
    if (i < n && line[i] == '"') {
        const size_t close = line.find('"', 1);
        i = close == std::string_view::npos ? n : close + 1;
    }
    while (i < n && !IsBlank(line[i]))
        ++i;

    std::vector<std::string> args;
    for (;;) {
        while (i < n && IsBlank(line[i]))
            ++i;
        if (i >= n)
            return args;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(line[i]))) {
            if (line[i] == '\\') {
                size_t slashes = 0;
                while (i < n && line[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        args.push_back(std::move(arg));
    }
}

} // namespace zx
