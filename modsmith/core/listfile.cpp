/*
 * Reads list files in two layers. CListFile loads the whole file and hands out its lines, counting
 * them so that Fail can say where a problem lies. CRecordReader lets a separator close a record,
 * skips comments and appends the value of a known key to that key's column. The length of a column
 * tells whether the open record already has its value, so the columns must be equally long at each
 * separator. A last record without a separator is left for the caller to judge.
 */
#include "modsmith/core/listfile.h"

#include "common/numparse.h"
#include "common/platform/fileread.h"
#include "common/platform/oserror.h"
#include "common/platform/textcodec.h"

namespace zx {

namespace {

constexpr char kEndOfText = '\x1A';
constexpr size_t kExcerptLength = 40;

} // namespace

bool CListFile::Open(const std::string& path, LoadError& error)
{
    m_strPath = path;
    m_text.clear();
    m_pos = 0;
    m_nLine = 0;
    uint32_t err = ReadWholeFile(path, m_text);
    if (err != 0) {
        error.file = path;
        error.line = 0;
        error.reason = (err == ENOENT ? "file not found: " : "cannot read the file: ") + ErrorText(err);
        return false;
    }
    // Read as text, the file ends at the first Ctrl-Z.
    size_t eof = m_text.find(kEndOfText);
    if (eof != std::string::npos)
        m_text.resize(eof);
    return true;
}

// The line is a view into m_text and is valid only until the next Open or the end of this object.
// A last line without a newline is still returned, and a closing newline adds no empty line:
// "a\nb\n" gives two lines.
bool CListFile::NextLine(std::string_view& line)
{
    if (m_pos >= m_text.size())
        return false;
    size_t eol = m_text.find('\n', m_pos);
    std::string_view all(m_text);
    if (eol == std::string::npos) {
        line = all.substr(m_pos);
        m_pos = m_text.size();
    } else {
        line = all.substr(m_pos, eol - m_pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_pos = eol + 1;
    }
    ++m_nLine;
    return true;
}

// Reports the line read last, which at end of file is the last line. Returning false lets a caller
// fail and leave in one statement.
bool CListFile::Fail(LoadError& error, const std::string& reason) const
{
    error.file = m_strPath;
    error.line = m_nLine;
    error.reason = reason;
    return false;
}

ListLine ClassifyLine(std::string_view line)
{
    if (line.starts_with("---"))
        return ListLine::Separator;
    if (line.starts_with("//") || line.starts_with(";"))
        return ListLine::Comment;
    // Empty and indented lines land here too and go on to the key match; UnknownLineReason has its
    // own wording for them.
    return ListLine::Other;
}

std::string LineExcerpt(std::string_view line)
{
    std::string s;
    for (size_t i = 0; i < line.size() && i < kExcerptLength; ++i) {
        // The cast keeps bytes from 0x80 up, as in Japanese text, from comparing as negative and
        // turning into '?' where char is signed.
        unsigned char c = static_cast<unsigned char>(line[i]);
        s += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    if (line.size() > kExcerptLength)
        s += "...";
    return s;
}

std::string UnknownLineReason(std::string_view line)
{
    if (line.empty())
        return "empty line (a list file has no blank lines)";
    if (line[0] == ' ' || line[0] == '\t')
        return "line begins with a blank or tab: \"" + LineExcerpt(line) + "\"";
    return "unknown key or line (keys are case-sensitive): \"" + LineExcerpt(line) + "\"";
}

// An ignored column has no array and reports 0, which is why FillDefaults skips that kind before
// comparing sizes.
size_t ListColumn::Size() const
{
    if (text)
        return text->size();
    if (number)
        return number->size();
    return 0;
}

// The first match wins, so a key that begins another key would have to come after it. The pointer
// refers into keys and lives only as long as that list.
const ListColumn* MatchKey(const std::vector<ListColumn>& keys, std::string_view line)
{
    for (const ListColumn& col : keys) {
        if (line.starts_with(col.key))
            return &col;
    }
    return nullptr;
}

// True means that each line was accepted. Values after the last separator are stored, but whether
// they make a complete record is not checked here.
bool CRecordReader::Read(LoadError& error)
{
    std::string_view line;
    while (m_file.NextLine(line)) {
        switch (ClassifyLine(line)) {
        case ListLine::Separator:
            if (!CloseRecord(error))
                return false;
            break;
        case ListLine::Comment:
            break;
        case ListLine::Other: {
            const ListColumn* col = MatchKey(m_keys, line);
            if (!col)
                return m_file.Fail(error, UnknownLineReason(line));
            std::string_view keyName(col->key);
            if (!StoreKey(*col, line.substr(keyName.size()), error))
                return false;
            break;
        }
        }
    }
    return true;
}

bool CRecordReader::StoreKey(const ListColumn& col, std::string_view value, LoadError& error)
{
    if (col.kind == ListValue::Ignored)
        return true;
    // The entry the open record fills. With m_nFirst 0 and two separators passed it is 2, so a
    // column that already holds 3 entries has had its key in this record.
    size_t index = m_nFirst + m_nSeparators;
    if (col.Size() > index)
        return m_file.Fail(error, std::string("\"") + col.key + "\" given twice in one record");
    if (col.kind == ListValue::Text) {
        if (col.maxText != 0 && value.size() > col.maxText)
            return m_file.Fail(error, std::string("\"") + col.key + "\" value is " + std::to_string(value.size()) +
                                          " bytes long; at most " + std::to_string(col.maxText) + " are allowed");
        // The length limit counts the bytes as listed; the text is kept as UTF-8 (a kit's
        // list files are in code page 932).
        col.text->push_back(KitTextToUtf8(value));
    } else {
        uint32_t v = ParseListNumber(value, col.kind == ListValue::Hex ? 16 : 10);
        col.number->push_back(col.convert ? col.convert(v) : v);
    }
    return true;
}

bool CRecordReader::CloseRecord(LoadError& error)
{
    size_t entries = m_nFirst + m_nSeparators + 1;
    // Required columns must have grown by exactly one since the last separator, so two separators
    // in a row fail as soon as there is a required key.
    if (!RequiredHold(entries)) {
        std::string missing = RequiredShort(entries);
        return m_file.Fail(error, "separator closes a record without " + missing);
    }
    // Done before the separator is counted: a skipped optional key would otherwise leave its
    // column short, and later values would slide into the wrong record.
    FillDefaults(entries - 1);
    ++m_nSeparators;
    return true;
}

bool CRecordReader::RequiredHold(size_t entries) const
{
    for (const ListColumn& col : m_keys) {
        if (col.required && col.Size() != entries)
            return false;
    }
    return true;
}

std::string CRecordReader::RequiredShort(size_t entries) const
{
    std::string s;
    for (const ListColumn& col : m_keys) {
        // The same test as in RequiredHold, so the text is empty exactly when that returns true.
        if (col.required && col.Size() != entries) {
            if (!s.empty())
                s += ", ";
            s += '"';
            s += col.key;
            s += '"';
        }
    }
    return s;
}

void CRecordReader::FillDefaults(size_t entries)
{
    for (const ListColumn& col : m_keys) {
        // entries is the count before the open record. With 2, an optional column still holding 2
        // missed its key and gets a third entry, while one holding 3 is left alone.
        if (col.required || col.kind == ListValue::Ignored || col.Size() != entries)
            continue;
        if (col.text)
            col.text->emplace_back();
        else
            col.number->push_back(col.defNumber);
    }
}

} // namespace zx
