#include "common/qt/fonts.h"

#include <QStringList>

namespace zx {

void RegisterFontSubstitutes()
{
    QFont::removeSubstitutions(QString::fromLatin1(kDialogFontFamily));
    QFont::removeSubstitutions(QString::fromLatin1(kFixedFontFamily));
    QFont::insertSubstitutions(QString::fromLatin1(kDialogFontFamily),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    QFont::insertSubstitutions(QString::fromLatin1(kFixedFontFamily),
                               {QStringLiteral("IPAGothic"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
}

QFont DialogFont()
{
    QFont font(QString::fromLatin1(kDialogFontFamily), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace zx
