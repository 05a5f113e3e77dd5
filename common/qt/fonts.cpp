#include "common/qt/fonts.h"

#include <QStringList>

namespace zx {

void RegisterFontSubstitutes()
{
    QFont::removeSubstitutions(QString::fromLatin1(kDialogFontFamily));
    QFont::removeSubstitutions(QString::fromLatin1(kFixedFontFamily));
#ifdef Q_OS_WIN
    // Japanese Windows has both fonts; elsewhere they come only with the Japanese supplemental
    // fonts, and the system's own UI font and fixed-pitch font stand in. Under Wine, which has
    // none of these, the Linux side's Japanese gothics are the ones at hand.
    QFont::insertSubstitutions(QString::fromLatin1(kDialogFontFamily),
                               {QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"), QStringLiteral("Segoe UI"),
                                QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(QString::fromLatin1(kFixedFontFamily),
                               {QStringLiteral("Consolas"), QStringLiteral("Courier New"), QStringLiteral("IPAGothic")});
#else
    QFont::insertSubstitutions(QString::fromLatin1(kDialogFontFamily),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    QFont::insertSubstitutions(QString::fromLatin1(kFixedFontFamily),
                               {QStringLiteral("IPAGothic"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
#endif
}

QFont DialogFont()
{
    QFont font(QString::fromLatin1(kDialogFontFamily), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace zx
