#pragma once
// How a Windows program's command line is cut into arguments, by the C runtime's rules: a
// program started there gets one string, not an argument list, and it is this cut that gives
// main() its argv. Kept apart from the system so that the rules are tested on every build.
//
// The program's name ends at the first space or tab, or, when it begins with a quote, at the
// next quote; backslashes are not special in it. After it, arguments are separated by spaces
// and tabs outside quotes. A quote opens or closes a quoted part, which keeps its spaces and
// may sit inside an argument (a"b c"d is one argument, ab cd); inside a quoted part two quotes
// give one quote and the part goes on. Backslashes are themselves, except before a quote: 2n
// of them give n and the quote opens or closes; 2n+1 give n and a quote that is kept.

#include <string>
#include <string_view>
#include <vector>

namespace zx {

// The arguments after the program's name, from a command line in UTF-8 (the characters that
// steer the cut are all ASCII, so UTF-8 passes through whole).
std::vector<std::string> SplitCommandLine(std::string_view line);

} // namespace zx
