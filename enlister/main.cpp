// Enlister: registers Modsmith and Hexwright as tools of HEW.
#include "enlister/enlisterapp.h"
#include "enlister/enlistericon.h"
#include "common/qt/messagebox.h"
#include "common/qt/qttranslation.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QApplication::setApplicationName(QStringLiteral("Enlister"));
    QApplication::setWindowIcon(EnlisterIcon());
    zx::SetMessageCaption(QStringLiteral("Enlister"));
    // The boxes' standard buttons in Japanese like the rest of the program; without Qt's
    // translation installed they stay in English.
    if (!zx::InstallQtTranslation(QStringLiteral("ja")))
        std::fprintf(stderr, "Qt's Japanese translation (qtbase_ja.qm) is not installed: buttons stay in English.\n");

    CEnlisterApp theApp;
    theApp.InitInstance();
    return 0;
}
