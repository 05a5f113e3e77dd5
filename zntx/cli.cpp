// Helpers the subcommands share: reporting, hex and device options, JSON strings.
#include "zntx/commands.h"
#include "zntx/core/args.h"
#include "zntx/core/modulechoice.h"

#include <cstdio>

namespace zx {

// Gives the subcommands one way to report errors, take hex and device options and write JSON
// strings. The option helpers bind CLI11 options to variables the caller owns; these are filled
// during parsing, so they must live until it is over. Report hands back the status it was given,
// which lets a caller print a message and return in one statement.
int Report(int status, const std::string& text, const std::string& where)
{
    if (where.empty())
        std::fprintf(stderr, "zntx: %s\n", text.c_str());
    else
        std::fprintf(stderr, "zntx: %s: %s\n", where.c_str(), text.c_str());
    return status;
}

CLI::Option* AddHexOption(CLI::App& app, const std::string& name, uint32_t& value, const std::string& help)
{
    return app.add_option_function<std::string>(
        name,
        [&value, name](const std::string& text) {
            if (!ParseHexArg(text, value))
                throw CLI::ValidationError(name, "'" + text + "' is not a hex number of 1 to 8 digits");
        },
        help)->type_name("HEX");
}

void AddDeviceOptions(CLI::App& app, ModuleChoice& choice, std::string& catalogue, bool bDeviceRequired)
{
    CLI::Option* folder =
        app.add_option("--catalogue", catalogue, "folder of the catalogue (default: the program folder)")
            ->type_name("DIR");
    CLI::Option* device = app.add_option("--device", choice.strDevice, "flash ROM device by title")->type_name("TITLE");
    CLI::Option* maker = app.add_option("--maker", choice.strMaker, "maker of the device, when several share its title")
                             ->type_name("NAME");
    CLI::Option* bus =
        app.add_option("--bus", choice.strBus, "Bus Size, such as 16 or \"32(16 x 2)\" (default: the device's first)")
            ->type_name("TEXT");
    if (bDeviceRequired) {
        // With the device itself required, the needs() links below would add nothing, so they are
        // skipped.
        device->required();
        return;
    }
    // These three qualify a device, so CLI11 refuses any of them given without --device.
    for (CLI::Option* option : {folder, maker, bus})
        option->needs(device);
}

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (char ch : text) {
        // char may be signed: without the cast a UTF-8 byte such as E3 would be negative, pass the
        // test against 0x20 and be escaped instead of copied.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", c);
                out += esc;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

} // namespace zx
