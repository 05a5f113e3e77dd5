#pragma once
// The program version compiled in from the build (standing in for a file version resource).

#include <QString>

namespace zx {

// First, second and third part as "%d.%d%d": version 1.0.0 shows as "1.00".
QString VersionText();
QString VersionText(int major, int minor, int patch);

} // namespace zx
