#pragma once
// The line syntax every Modsmith list file shares, and the record rules of the catalogue
// files. The file is read whole: lines end at LF (a CR before it is dropped), a Ctrl-Z byte
// ends the file, and each line is a separator ("---"), a comment ("//" or ";") or a key line
// of the file's own table; anything else stops the load with the line's number.

#include "modsmith/core/loaderror.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zx {

class CListFile {
public:
    // Reads the file whole. False with the reason in error when it cannot be opened or read.
    bool Open(const std::string& path, LoadError& error);

    // The next line, without its line end; false at the end of the file.
    bool NextLine(std::string_view& line);
    const std::string& Path() const { return m_strPath; }

    // Fills error for the current line.
    bool Fail(LoadError& error, const std::string& reason) const;

private:
    std::string m_strPath;
    std::string m_text;
    size_t m_pos = 0;
    uint32_t m_nLine = 0;
};

enum class ListLine { Separator, Comment, Other };

// Separator and comment lines; every other line is for the key table to judge.
ListLine ClassifyLine(std::string_view line);

// Why a line is of no known kind, with a short excerpt of it.
std::string UnknownLineReason(std::string_view line);

// A short printable excerpt of a line for messages.
std::string LineExcerpt(std::string_view line);

enum class ListValue { Text, Decimal, Hex, Ignored };

// One key of a catalogue file and the column it fills.
struct ListColumn {
    const char* key;                            // with its "=", e.g. "Title="
    ListValue kind;
    bool required;
    std::vector<std::string>* text = nullptr;   // for Text keys
    std::vector<uint32_t>* number = nullptr;    // for Decimal and Hex keys
    uint32_t defNumber = 0;                     // default of an optional number key
    uint32_t (*convert)(uint32_t) = nullptr;    // applied to a number before it is stored
    size_t maxText = 0;                         // longest text accepted; 0 for any length

    size_t Size() const;
};

// The record reading shared by the five catalogue files. Record k of the file has index
// firstIndex + k in the columns: a key whose column already holds more entries than that
// index repeats within the record; a separator needs every required column to hold the
// record and gives each optional column left short its default. Key lines after the last
// separator are stored but left to the caller to judge.
class CRecordReader {
public:
    CRecordReader(CListFile& file, const std::vector<ListColumn>& keys, size_t firstIndex)
        : m_file(file), m_keys(keys), m_nFirst(firstIndex)
    {
    }

    // Reads to the end of the file. False with error on the first broken rule.
    bool Read(LoadError& error);
    // Separator lines read so far: the number of closed records.
    uint32_t Separators() const { return m_nSeparators; }

    // Required keys whose columns do not hold exactly `entries` entries, as "A=, B=".
    std::string RequiredShort(size_t entries) const;
    // True when every required column holds exactly `entries` entries.
    bool RequiredHold(size_t entries) const;
    // Appends the defaults of optional columns holding exactly `entries` entries.
    void FillDefaults(size_t entries);

private:
    bool StoreKey(const ListColumn& col, std::string_view value, LoadError& error);
    bool CloseRecord(LoadError& error);

    CListFile& m_file;
    const std::vector<ListColumn>& m_keys;
    size_t m_nFirst;
    uint32_t m_nSeparators = 0;
};

// The column of keys that match the start of the line, in table order; null when none does.
const ListColumn* MatchKey(const std::vector<ListColumn>& keys, std::string_view line);

} // namespace zx
