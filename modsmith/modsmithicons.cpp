#include "modsmith/modsmithicons.h"

// The resources live in a static library: registering them here keeps the linker from
// dropping them, whichever program links the library. (Q_INIT_RESOURCE wants global scope.)
static void LoadModsmithResources()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(modsmith);
        return true;
    }();
    (void)loaded;
}

QIcon ModsmithIcon()
{
    LoadModsmithResources();
    static const QIcon icon(QStringLiteral(":/modsmith/modsmith.png"));
    return icon;
}

QIcon SelectFlashBitmap()
{
    LoadModsmithResources();
    static const QIcon icon(QStringLiteral(":/modsmith/selectflash.png"));
    return icon;
}
