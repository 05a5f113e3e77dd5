/*
 * Formats three version numbers with a single dot, so 1, 2 and 3 give "1.23"; a build without the
 * three macros stops here.
 */
#include "common/qt/version.h"

#if !defined(ZX_VERSION_MAJOR) || !defined(ZX_VERSION_MINOR) || !defined(ZX_VERSION_PATCH)
#error "The build must define ZX_VERSION_MAJOR, ZX_VERSION_MINOR and ZX_VERSION_PATCH"
#endif

namespace zx {

QString VersionText(int major, int minor, int patch)
{
    return QString::asprintf("%d.%d%d", major, minor, patch);
}

QString VersionText()
{
    return VersionText(ZX_VERSION_MAJOR, ZX_VERSION_MINOR, ZX_VERSION_PATCH);
}

} // namespace zx
