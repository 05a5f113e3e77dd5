// Modsmith: builds flash-writer modules for the E10A link.
#include "fonts.h"
#include "modsmithapp.h"
#include "modsmithicons.h"
#include "modsmithstrings.h"
#include "resource.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QApplication::setApplicationName(LoadModsmithString(IDS_APP_TITLE));
    QApplication::setWindowIcon(ModsmithIcon());
    zx::RegisterFontSubstitutes();

    CModsmithApp theApp;
    return theApp.InitInstance();
}
