#include "enlister/enlistericon.h"

QIcon EnlisterIcon()
{
    // The resources live in a static library: registering them here keeps the linker from
    // dropping them.
    static const QIcon icon = [] {
        Q_INIT_RESOURCE(enlister);
        return QIcon(QStringLiteral(":/enlister/enlister.png"));
    }();
    return icon;
}
