// Hexwright: edits one flash ROM image in memory.
#include "common/platform/appdir.h"
#include "common/qt/fonts.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/hexwrightapp.h"
#include "hexwright/hexwrighticon.h"
#include "hexwright/resource.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Comes before everything that makes a widget or an icon.
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QApplication::setApplicationName(QString::fromLatin1(kTextCaption));
    QApplication::setWindowIcon(HexwrightIcon());
    zx::RegisterFontSubstitutes();

    // Declared after app, so it is destroyed first and its widgets go while the QApplication still
    // exists.
    CHexwrightApp theApp;
    // The user has already been told of a failure by then.
    if (!theApp.InitInstance(zx::ProgramDirectory()))
        return 1;
    return app.exec();
}
