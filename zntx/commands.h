#pragma once
// The subcommands of zntx: each adds itself to the parser and runs when chosen.

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

namespace zx {

struct ModuleChoice;

// Exit statuses: scripts tell "differs" from a failure by them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDiffers = 1;     // diff: the images differ; info: the file has problems; find: none;
                                           // sectors: data lies outside the device
inline constexpr int kExitUsage = 2;       // bad options or choices (unknown device, bad address)
inline constexpr int kExitInput = 3;       // an input cannot be read or is refused
inline constexpr int kExitOutput = 4;      // an output cannot be written

// A subcommand and what it runs once its options are parsed (returning the exit status).
struct Command {
    CLI::App* pApp = nullptr;
    std::function<int()> run;
};

Command AddModuleCommand(CLI::App& app);
Command AddImageCommand(CLI::App& app);
Command AddInfoCommand(CLI::App& app);
Command AddDiffCommand(CLI::App& app);
Command AddSectorsCommand(CLI::App& app);
Command AddRegisterCommand(CLI::App& app);
Command AddSumCommand(CLI::App& app);
Command AddFindCommand(CLI::App& app);

// Prints "zntx: text" (with "where:" before the text when given) on stderr and returns status.
int Report(int status, const std::string& text, const std::string& where = {});

// A hex option: the dialogs' 1 to 8 digits (0x allowed); CLI11 reports a bad one.
CLI::Option* AddHexOption(CLI::App& app, const std::string& name, uint32_t& value, const std::string& help);

// --catalogue, --device, --maker and --bus, as zntx sectors and diff take them; without
// bDeviceRequired the other three need --device.
void AddDeviceOptions(CLI::App& app, ModuleChoice& choice, std::string& catalogue, bool bDeviceRequired);

// Text as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);

} // namespace zx
