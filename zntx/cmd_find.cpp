// zntx find: every place of a byte string in the image `zntx image` would build, as the
// editor's Find sees the bytes.
#include "hexwright/core/imagedocument.h"
#include "hexwright/core/imagefind.h"
#include "common/numparse.h"
#include "zntx/core/args.h"
#include "zntx/commands.h"
#include "zntx/imageinput.h"

#include <cstdio>
#include <memory>

namespace zx {

namespace {

// Searches a built image for a byte pattern and prints the address of each match on a line of its
// own. RunFind checks that the options agree, parses the pattern, has OpenImageInput build the
// document, then calls FindInImage repeatedly, each time from just past the start of the last
// match. Parsing comes before building, so a mistyped pattern is reported without reading a file.
// The exit status tells whether there was a match.
struct FindOptions {
    ImageInput image;
    std::string hex;
    std::string text;
    bool cp932 = false;
    // Kept so that RunFind can ask whether the option was given at all; the objects belong to the
    // CLI11 app.
    const CLI::Option* hexOption = nullptr;
    const CLI::Option* textOption = nullptr;
};

std::string PatternFaultText(const PatternParse& p)
{
    const std::string at = "column " + std::to_string(p.column) + ": ";
    switch (p.fault) {
    case PatternFault::None: return {};
    case PatternFault::Empty: return "nothing to search for";
    // The question marks are escaped because two of them followed by a quote form a trigraph,
    // which a compiler that honours trigraphs would turn into '^'.
    case PatternFault::NotHexDigit: return at + "not a hex digit, '\?\?' or a space";
    case PatternFault::HalfByte: return at + "a byte is two hex digits, or '\?\?' for any byte";
    case PatternFault::NotAscii: return at + "not an ASCII character (--cp932 searches for Japanese text)";
    case PatternFault::NotInCodePage932: return at + "a character code page 932 lacks";
    case PatternFault::NotUtf8: return at + "not a UTF-8 character";
    }
    return {};
}

int RunFind(FindOptions& o)
{
    const bool hex = o.hexOption->count() > 0;
    // True when both or neither were given. It goes by count() and not by empty strings, so --text
    // "" counts as given and is judged by the pattern parser.
    if (hex == (o.textOption->count() > 0))
        return Report(kExitUsage, "give either --hex or --text");
    if (o.cp932 && hex)
        return Report(kExitUsage, "--cp932 goes with --text");
    const PatternParse parse =
        hex ? ParseHexPattern(o.hex)
            : ParseTextPattern(o.text, o.cp932 ? TextEncoding::CodePage932 : TextEncoding::Ascii);
    if (!parse.ok())
        return Report(kExitUsage, (hex ? "--hex: " : "--text: ") + PatternFaultText(parse));

    CImageDocument doc;
    if (int status = OpenImageInput(o.image, doc))
        return status;
    const CImageParams& params = doc.Params();
    const std::span<const uint8_t> image = doc.Bytes();
    bool found = false;
    for (size_t from = 0; from < image.size();) {
        const std::optional<FindHit> hit =
            FindInImage(image, params.m_dwBaseAddr, parse.pattern, from, FindDirection::Forward, false);
        if (!hit)
            break;
        std::printf("%s\n", FormatHex8(hit->address, HexCase::Upper).c_str());
        found = true;
        // Moving on by one byte and not by the pattern's length is what finds overlapping places:
        // AA AA in the bytes AA AA AA is printed at offsets 0 and 1. It also makes the loop
        // advance on each hit, so it ends.
        from = hit->offset + 1;
    }
    return found ? kExitOk : kExitDiffers;
}

} // namespace

Command AddFindCommand(CLI::App& app)
{
    // Shared with the callback, because the options write into this object during parsing, after
    // this function has returned.
    auto o = std::make_shared<FindOptions>();
    CLI::App* sub = app.add_subcommand(
        "find", "Print the flash address of every place, overlapping ones included, where the image 'zntx image' "
                "would build from one file holds a byte string, as the bytes lie in the image. Exit status 1 when "
                "there is none.");
    AddImageInputOptions(*sub, o->image, false);
    o->hexOption = sub->add_option("--hex", o->hex, "hex bytes, spaces allowed, ?? for any byte: \"12 34 ?? 56\"")
                       ->type_name("BYTES");
    o->textOption =
        sub->add_option("--text", o->text, "text, as ASCII or with --cp932 as code page 932")->type_name("TEXT");
    sub->add_flag("--cp932", o->cp932, "search for the --text in code page 932 (Shift-JIS), as Windows kits write it");
    return {sub, [o] { return RunFind(*o); }};
}

} // namespace zx
