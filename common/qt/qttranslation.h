#pragma once
// Qt's own texts (the standard buttons of message boxes, "Show Details...") in a language of
// Qt's translations, as the system's packages ship them (Debian: qt6-translations-l10n).

#include <QString>

class QTranslator;

namespace zx {

// Loads qtbase_<language> from Qt's translations folder into the application, which owns the
// translator. Null, changing nothing, when that translation is not installed.
QTranslator* InstallQtTranslation(const QString& language);

} // namespace zx
