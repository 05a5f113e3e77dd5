#include "hexwright/hexwrighticon.h"

// The resources live in a static library: registering them here keeps the linker from
// dropping them, whichever program links the library. (Q_INIT_RESOURCE wants global scope.)
static void LoadHexwrightResources()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(hexwright);
        return true;
    }();
    (void)loaded;
}

QIcon HexwrightIcon()
{
    LoadHexwrightResources();
    static const QIcon icon(QStringLiteral(":/hexwright/hexwright.png"));
    return icon;
}
