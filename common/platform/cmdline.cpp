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
    // The program's name runs to the first blank outside quotes. A quote only opens or closes
    // there: a backslash escapes nothing in a file name, and text right after a closing quote
    // still belongs to the name.
    bool quotedName = false;
    while (i < n && (quotedName || !IsBlank(line[i]))) {
        if (line[i] == '"')
            quotedName = !quotedName;
        ++i;
    }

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
