#include "modsmithsettings.h"

namespace zx {

void LoadSettings(ModsmithSettings&) {}
ModsmithDlgState ApplySettings(const ModsmithSettings&) { return {}; }
SaveResult SaveSettings(const std::string&, const ModsmithSettings&, const ModsmithDlgState&) { return SaveResult::NoFile; }
std::string FormatSettings(const ModsmithDlgState&) { return {}; }

} // namespace zx
