/*
 * Decodes the escaped strings of registry text into UTF-16 and turns UTF-16 into UTF-8.
 * ReadWineString walks the text by a position shared with the caller and hands bytes of 0x80 and
 * above to ReadUtf8. Escapes yield single UTF-16 units, so a surrogate pair may arrive as two
 * escapes; Utf16ToUtf8 joins it afterwards. FoldCase gives the form in which names are compared.
 */
#include "enlister/core/winetext.h"

#include "common/numparse.h"

namespace zx {

namespace {

// Returns 0 for a letter that is no control escape, which is unambiguous because no letter here
// maps to NUL.
char16_t ControlEscape(char c)
{
    switch (c) {
    case 'a': return 0x07;
    case 'b': return 0x08;
    case 'e': return 0x1B;
    case 'f': return 0x0C;
    case 'n': return 0x0A;
    case 'r': return 0x0D;
    case 't': return 0x09;
    case 'v': return 0x0B;
    default: return 0;
    }
}

// One UTF-8 sequence at pos into UTF-16; a malformed byte stands for itself (Latin-1).
void ReadUtf8(std::string_view text, size_t& pos, std::u16string& out)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    // Leads 0xC0 and 0xC1 could only start overlong forms, so like stray continuation bytes they
    // get no extra bytes and count as malformed.
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (lead >= 0xF5)
        extra = 0;
    char32_t cp = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : lead & 0x1F;
    bool ok = extra > 0 && pos + static_cast<size_t>(extra) < text.size();
    for (int i = 1; ok && i <= extra; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if ((c & 0xC0) != 0x80)
            ok = false;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms, encoded surrogates and values past U+10FFFF, which the bit pattern
    // alone lets through.
    if (ok && ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))))
        ok = false;
    // Only the lead byte is consumed, so the bytes after it are read afresh: E3 41 gives U+00E3,
    // then "A".
    if (!ok) {
        out.push_back(lead);
        ++pos;
        return;
    }
    pos += static_cast<size_t>(extra) + 1;
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

void AppendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

// Appends to out without clearing it; on false, out keeps what was read so far and pos is at the
// end of the text.
bool ReadWineString(std::string_view text, size_t& pos, char close, std::u16string& out)
{
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == close) {
            ++pos;
            return true;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            ReadUtf8(text, pos, out);
            continue;
        }
        ++pos;
        if (c != '\\') {
            out.push_back(static_cast<char16_t>(c));
            continue;
        }
        if (pos >= text.size())
            return false;
        const char e = text[pos++];
        if (char16_t control = ControlEscape(e)) {
            out.push_back(control);
        } else if (e == 'x' && pos < text.size() && HexDigitValue(text[pos]) >= 0) {
            // Takes hex digits greedily, up to four: \x41g is "A" and "g", but \x41b is the one
            // unit 0x041B. Without a digit after it, \x is a plain "x".
            unsigned unit = 0;
            for (int i = 0; i < 4 && pos < text.size() && HexDigitValue(text[pos]) >= 0; ++i)
                unit = unit * 16 + static_cast<unsigned>(HexDigitValue(text[pos++]));
            out.push_back(static_cast<char16_t>(unit));
        } else if (e >= '0' && e <= '7') {
            unsigned unit = static_cast<unsigned>(e - '0');
            for (int i = 1; i < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++i)
                unit = unit * 8 + static_cast<unsigned>(text[pos++] - '0');
            out.push_back(static_cast<char16_t>(unit));
        } else {
            out.push_back(static_cast<char16_t>(static_cast<unsigned char>(e)));
        }
    }
    return false;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(cp, out);
    }
    return out;
}

std::string FoldCase(std::string_view text)
{
    std::string out(text);
    // Only ASCII letters change, so UTF-8 sequences stay whole and the length is kept; accented
    // capitals do not match their small forms.
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

} // namespace zx
