#include "enlister/core/wineregistry.h"

#include "common/numparse.h"
#include "common/platform/fileread.h"
#include "enlister/core/winetext.h"

#include <set>

namespace zx {

namespace {

std::string_view TrimLeft(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return s.substr(i);
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// A value line whose data is hex bytes, the one kind Wine wraps over several lines.
bool IsHexValueLine(std::string_view line)
{
    size_t pos = 1;
    std::u16string name;
    if (line.empty() || (line[0] != '@' && (line[0] != '"' || !ReadWineString(line, pos, '"', name))))
        return false;
    return StartsWith(line.substr(pos), "=hex");
}

// Splits the file into logical lines: CR LF or LF ends, and a line of hex data ending in a
// backslash continued by the next one, whose leading blanks are dropped. Any other line ends
// where it ends, even a string cut off after a backslash.
std::vector<std::string> LogicalLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string current;
    bool continued = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (continued)
            line = TrimLeft(line);
        current.append(line);
        continued = !current.empty() && current.back() == '\\' && IsHexValueLine(current);
        if (continued) {
            current.pop_back();
            continue;
        }
        lines.push_back(std::move(current));
        current.clear();
    }
    if (!current.empty())
        lines.push_back(std::move(current));
    return lines;
}

// Comma-separated hex bytes (as Wine writes them: two digits each) as UTF-16LE text.
bool HexToUtf16(std::string_view hex, std::u16string& out)
{
    std::string bytes;
    size_t pos = 0;
    while (pos < hex.size()) {
        if (hex[pos] == ',' || hex[pos] == ' ' || hex[pos] == '\t') {
            ++pos;
            continue;
        }
        if (pos + 1 >= hex.size() || HexDigitValue(hex[pos]) < 0 || HexDigitValue(hex[pos + 1]) < 0)
            return false;
        bytes.push_back(static_cast<char>(HexDigitValue(hex[pos]) * 16 + HexDigitValue(hex[pos + 1])));
        pos += 2;
    }
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8));
    return true;
}

std::string UpToNul(std::u16string_view text)
{
    return Utf16ToUtf8(text.substr(0, text.find(u'\0')));
}

} // namespace

uint32_t CWineRegistry::Load(const std::string& path)
{
    std::string text;
    const uint32_t err = ReadWholeFile(path, text);
    Parse(err == 0 ? text : std::string());
    return err;
}

void CWineRegistry::Parse(std::string_view text)
{
    m_keys.clear();
    m_index.clear();
    m_bWin64 = false;
    Key* current = nullptr;
    for (const std::string& line : LogicalLines(text)) {
        if (line.empty())
            continue;
        if (line[0] == '[') {
            size_t pos = 1;
            std::u16string name;
            current = ReadWineString(line, pos, ']', name) ? &KeyFor(Utf16ToUtf8(name)) : nullptr;
        } else if (line[0] == '#') {
            if (StartsWith(line, "#arch="))
                m_bWin64 = line.substr(6) == "win64";
        } else if (current && (line[0] == '"' || line[0] == '@')) {
            ParseValueLine(*current, line);
        }
    }
}

CWineRegistry::Key& CWineRegistry::KeyFor(const std::string& name)
{
    std::string folded = FoldCase(name);
    auto [it, added] = m_index.emplace(folded, m_keys.size());
    if (added)
        m_keys.push_back(Key{name, std::move(folded), {}});
    return m_keys[it->second];
}

void CWineRegistry::ParseValueLine(Key& key, std::string_view line)
{
    size_t pos = 1;
    std::u16string name;
    if (line[0] == '"' && !ReadWineString(line, pos, '"', name))
        return;
    if (pos >= line.size() || line[pos] != '=')
        return;
    std::string_view data = line.substr(pos + 1);

    Value value;
    std::u16string text;
    if (StartsWith(data, "\"") || StartsWith(data, "str(")) {
        size_t quote = data.find('"');
        if (quote == std::string_view::npos)
            return;
        size_t p = quote + 1;
        value.bString = ReadWineString(data, p, '"', text);
    } else if (StartsWith(data, "hex(1):") || StartsWith(data, "hex(2):") || StartsWith(data, "hex(7):")) {
        value.bString = HexToUtf16(data.substr(7), text);
    }
    // dword:, hex: and other binary types hold no string; they are recorded so that a later
    // duplicate of the name still replaces them, as Wine's loader does.
    if (value.bString)
        value.strData = UpToNul(text);
    key.values[FoldCase(Utf16ToUtf8(name))] = std::move(value);
}

bool CWineRegistry::EnumSubkeys(const std::string& key, std::vector<std::string>& names) const
{
    names.clear();
    const std::string folded = FoldCase(key);
    const std::string prefix = folded + "\\";
    bool exists = m_index.count(folded) != 0;
    std::set<std::string> seen;   // folded names already listed
    for (const Key& k : m_keys) {
        const std::string& name = k.strFolded;
        if (!StartsWith(name, prefix))
            continue;
        exists = true;
        // Wine writes only keys with values or without subkeys, so a subkey may show only as
        // part of a longer path.
        size_t end = name.find('\\', prefix.size());
        std::string child = name.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
        if (seen.insert(child).second)
            names.push_back(k.strName.substr(prefix.size(), child.size()));
    }
    return exists;
}

bool CWineRegistry::QueryString(const std::string& key, const std::string& name, std::string& value) const
{
    auto k = m_index.find(FoldCase(key));
    if (k == m_index.end())
        return false;
    const auto& values = m_keys[k->second].values;
    auto v = values.find(FoldCase(name));
    if (v == values.end() || !v->second.bString)
        return false;
    value = v->second.strData;
    return true;
}

} // namespace zx
