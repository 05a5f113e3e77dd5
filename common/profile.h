#pragma once
// Settings files of the private-profile (INI) kind, read by the same rules the programs have
// always relied on: section and key names match without regard to case, blanks around a
// value are dropped, the first line carrying a key counts, values read up to 65534
// characters. Saves rewrite the whole file with CR LF line ends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zx {

inline constexpr char kSettingsSection[] = "Initialize";
inline constexpr size_t kMaxProfileValue = 65534;

// Builds the settings path from the program folder (ending in '/') and the file name, and
// creates the file empty when it is missing. False, with errno set, when it neither exists nor
// can be made, or when the name is taken by something other than a file (EISDIR, ENODATA).
bool LocateSettingsFile(const std::string& appDir, const std::string& fileName, std::string& iniPath);

// The file's contents as read at construction; a missing or unreadable file reads as empty,
// so every key yields its default.
class CProfile {
public:
    explicit CProfile(const std::string& path);
    // Parses text directly (CR LF or LF line ends).
    static CProfile FromText(const std::string& text);

    // The value of the key, or def when the section or key is missing.
    std::string GetString(const std::string& section, const std::string& key, const std::string& def) const;
    // Structure form: exactly 2*(size+1) hex digits whose last byte is the sum of the others
    // modulo 256. pData changes only when the stored value is valid; returns whether it was.
    bool GetStruct(const std::string& section, const std::string& key, void* pData, size_t size) const;

private:
    CProfile() = default;
    void Parse(const std::string& text);
    const std::string* Find(const std::string& section, const std::string& key) const;

    struct Entry {
        std::string section;   // as written
        std::string key;
        std::string value;
    };
    std::vector<Entry> m_entries;
};

// Appends "key=value" and CR LF.
void WriteTextLine(std::string& out, const std::string& key, const std::string& value);
// Appends the structure form of four bytes: key, "=", the bytes as "%02X", their sum as
// "%02X", CR LF.
void WriteStructLine(std::string& out, const std::string& key, const void* pData);
// Appends "[section]" and CR LF.
void WriteSectionLine(std::string& out, const std::string& section);

enum class SaveResult { Saved, NoFile, WriteFailed };
// Rewrites the settings file whole with the given text. Nothing is written when no file
// exists at the path (it was deleted while the program ran). The new contents replace the
// old file in one rename, so a failed save leaves the old settings intact; in a folder that
// takes no new files the file is written in place (see CFileReplacement). The system's error
// code of a failed write goes to *error when given.
SaveResult SaveSettingsFile(const std::string& path, const std::string& text, uint32_t* error = nullptr);

} // namespace zx
