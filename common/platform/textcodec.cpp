/*
 * Checks bytes for well-formed UTF-8 by decoding each sequence, and uses that check to decide
 * whether a text needs converting from code page 932.
 */
#include "common/platform/textcodec.h"

namespace zx {

bool IsUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        unsigned min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could only begin overlong forms and 80 to BF only continue a sequence, so none
        // of them may lead.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // A text ending in E3 81 has 2 bytes left where extra is 2, so the sequence is cut off.
        if (text.size() - i <= extra)
            return false;
        // The mask keeps the lead byte's payload: 1F, 0F or 07 for one, two or three extra bytes.
        // E3 81 82 gives 3, then C1, then 3042.
        unsigned cp = c & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

std::string KitTextToUtf8(std::string_view text)
{
    std::string out;
    if (IsUtf8(text) || !ConvertText(text, "CP932", "UTF-8", out))
        return std::string(text);
    return out;
}

} // namespace zx
