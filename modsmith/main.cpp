// Modsmith: builds flash-writer modules for the E10A link.
#include "common/qt/fonts.h"
#include "modsmith/modsmithapp.h"
#include "modsmith/modsmithicons.h"
#include "modsmith/modsmithstrings.h"
#include "modsmith/resource.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QApplication::setApplicationName(LoadModsmithString(IDS_APP_TITLE));
    QApplication::setWindowIcon(ModsmithIcon());
    zx::RegisterFontSubstitutes();

    // Declared after app, so it is destroyed before the QApplication that its dialog and message
    // boxes need. The exit code is 1 when start-up fails, else 0.
    CModsmithApp theApp;
    return theApp.InitInstance();
}
