#include "zntx/core/args.h"

#include "common/numparse.h"
#include "common/textcase.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zx {

namespace {

std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

bool IsFieldList(const std::string& text)
{
    return text.find_first_not_of("0123456789abcdefABCDEFxX:") == std::string::npos;
}

} // namespace

bool ParseHexArg(const std::string& text, uint32_t& value)
{
    std::string digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits = digits.substr(2);
    return !digits.empty() && ParseHexField(digits, value);
}

bool ParsePathFields(const std::string& text, size_t maxFields, PathFields& out, std::string& error)
{
    out = PathFields{};
    out.fields.assign(maxFields, std::nullopt);
    const size_t at = text.rfind('@');
    if (at == std::string::npos || !IsFieldList(text.substr(at + 1))) {
        out.path = text;
        return true;
    }
    out.path = text.substr(0, at);
    const std::string list = text.substr(at + 1);
    if (list.empty())
        return true;
    const std::vector<std::string> parts = Split(list, ':');
    if (parts.size() > maxFields) {
        error = "'" + text + "': at most " + std::to_string(maxFields) + " fields after '@'";
        return false;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty())
            continue;
        uint32_t v = 0;
        if (!ParseHexArg(parts[i], v)) {
            error = "'" + text + "': '" + parts[i] + "' is not a hex number of 1 to 8 digits";
            return false;
        }
        out.fields[i] = v;
    }
    return true;
}

bool ParseFillArg(const std::string& text, FillArg& out, std::string& error)
{
    const std::vector<std::string> parts = Split(text, ':');
    if (parts.size() < 3 || parts.size() > 4) {
        error = "'" + text + "': a fill is START:SIZE:VALUE[:byte|word|long]";
        return false;
    }
    uint32_t* targets[3] = {&out.start, &out.size, &out.value};
    for (size_t i = 0; i < 3; ++i) {
        if (!ParseHexArg(parts[i], *targets[i])) {
            error = "'" + text + "': '" + parts[i] + "' is not a hex number of 1 to 8 digits";
            return false;
        }
    }
    out.width = UnitWidth::Byte;
    if (parts.size() == 4) {
        static const std::pair<const char*, UnitWidth> widths[3] = {
            {"byte", UnitWidth::Byte}, {"word", UnitWidth::Word}, {"long", UnitWidth::Long}};
        const auto found = std::find_if(std::begin(widths), std::end(widths),
                                        [&](const auto& w) { return EqualsIgnoringCase(parts[3], w.first); });
        if (found == std::end(widths)) {
            error = "'" + text + "': the width is byte, word or long";
            return false;
        }
        out.width = found->second;
    }
    const uint32_t limit = out.width == UnitWidth::Byte ? 0xFFu : out.width == UnitWidth::Word ? 0xFFFFu : 0xFFFFFFFFu;
    if (out.value > limit) {
        error = "'" + text + "': the value does not fit the width";
        return false;
    }
    return true;
}

} // namespace zx
