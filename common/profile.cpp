/*
 * Finds or creates an INI settings file, parses such text into a flat list of entries, and builds
 * and saves new text. Parsing happens once, when the profile is made; lookups then scan the list
 * in file order. The Write functions only append to the caller's string, and SaveSettingsFile puts
 * that string in place of the whole file, so whatever was not appended is gone from it.
 */
#include "common/profile.h"

#include "common/platform/atomicfile.h"
#include "common/numparse.h"
#include "common/platform/fileread.h"
#include "common/platform/filesystem.h"

#include <cerrno>

namespace zx {

namespace {

bool IsBlank(char c)
{
    // Counting '\r' as a blank is what lets Parse split at '\n' alone and still drop the CR of a
    // CR LF line end.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Section and key names match without regard to ASCII case, as the programs always read them.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool LocateSettingsFile(const std::string& appDir, const std::string& fileName, std::string& iniPath)
{
    iniPath = appDir + fileName;
    FileStatus st;
    if (StatPath(iniPath, st) == 0) {
        if (st.kind == FileKind::Regular)
            return true;
        // A folder, pipe or device of that name holds no settings; opening a pipe to create
        // the file would wait for a reader.
        errno = st.kind == FileKind::Directory ? EISDIR : ENODATA;
        return false;
    }
    CFileHandle file;
    return OpenForWriting(iniPath, WriteOpen::Create, file) == 0;
}

CProfile::CProfile(const std::string& path)
{
    std::string text;
    if (ReadWholeFile(path, text) == 0)
        Parse(text);
}

CProfile CProfile::FromText(const std::string& text)
{
    CProfile p;
    p.Parse(text);
    return p;
}

// Blank lines, lines starting with ';', lines without "=" and lines ahead of the first section
// header are dropped. Each entry carries its section's name, so a section that appears twice in
// the text is searched as one.
void CProfile::Parse(const std::string& text)
{
    std::string section;
    bool inSection = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        std::string line = Trim(text.substr(pos, eol - pos));
        pos = eol + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // Text after the "]" is ignored, and without a "]" the rest of the line is the name:
            // "[ A ] x" and "[A" both give "A".
            section = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            inSection = true;
            continue;
        }
        // The first "=" splits the line, so a value may hold more of them: "a=b=c" is key "a" with
        // value "b=c".
        size_t eq = line.find('=');
        if (!inSection || eq == std::string::npos)
            continue;
        std::string value = Trim(line.substr(eq + 1));
        // A value wrapped in a pair of quotes is read without them.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // The cut comes after the quotes are removed, so they do not count towards the limit,
        // which is in bytes.
        if (value.size() > kMaxProfileValue)
            value.resize(kMaxProfileValue);
        m_entries.push_back({section, Trim(line.substr(0, eq)), std::move(value)});
    }
}

// The scan stops at the first match, which is why a later duplicate of a key has no effect. The
// pointer leads into m_entries and holds only while that list is unchanged.
const std::string* CProfile::Find(const std::string& section, const std::string& key) const
{
    for (const Entry& e : m_entries) {
        if (SameName(e.section, section) && SameName(e.key, key))
            return &e.value;
    }
    return nullptr;
}

std::string CProfile::GetString(const std::string& section, const std::string& key, const std::string& def) const
{
    const std::string* v = Find(section, key);
    return v ? *v : def;
}

bool CProfile::GetStruct(const std::string& section, const std::string& key, void* pData, size_t size) const
{
    const std::string* v = Find(section, key);
    // For a size of 4 the value must have 10 digits. "010203FF05" passes: 1 + 2 + 3 + 255 is 261,
    // which leaves 5 modulo 256, the last byte.
    if (!v || v->size() != 2 * (size + 1))
        return false;
    std::vector<uint8_t> bytes(size + 1);
    for (size_t i = 0; i <= size; ++i) {
        int hi = HexDigitValue((*v)[2 * i]);
        int lo = HexDigitValue((*v)[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += bytes[i];
    if (static_cast<uint8_t>(sum) != bytes[size])
        return false;
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), static_cast<uint8_t*>(pData));
    return true;
}

void WriteTextLine(std::string& out, const std::string& key, const std::string& value)
{
    out += key;
    out += '=';
    out += value;
    out += "\r\n";
}

// The length is fixed: pData must point to at least four readable bytes, and GetStruct accepts the
// line only when asked for a size of 4.
void WriteStructLine(std::string& out, const std::string& key, const void* pData)
{
    static const char digits[] = "0123456789ABCDEF";
    const uint8_t* b = static_cast<const uint8_t*>(pData);
    out += key;
    out += '=';
    unsigned sum = 0;
    for (int i = 0; i < 5; ++i) {
        // The fifth round writes the checksum, the low byte of the sum gathered over the first
        // four.
        uint8_t v = i < 4 ? b[i] : static_cast<uint8_t>(sum);
        if (i < 4)
            sum += v;
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    out += "\r\n";
}

void WriteSectionLine(std::string& out, const std::string& section)
{
    out += '[';
    out += section;
    out += "]\r\n";
}

SaveResult SaveSettingsFile(const std::string& path, const std::string& text, uint32_t* error)
{
    // On this return *error is not set, so a caller should look at the result before reading it.
    if (!IsRegularFile(path))
        return SaveResult::NoFile;
    const uint32_t err = ReplaceFileContents(path, text.data(), text.size());
    if (error)
        *error = err;
    return err == 0 ? SaveResult::Saved : SaveResult::WriteFailed;
}

} // namespace zx
