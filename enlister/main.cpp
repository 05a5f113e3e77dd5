// Enlister: registers Modsmith and Hexwright as tools of HEW.
#include "enlister/enlisterapp.h"
#include "enlister/enlistericon.h"
#include "common/qt/messagebox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QApplication::setApplicationName(QStringLiteral("Enlister"));
    QApplication::setWindowIcon(EnlisterIcon());
    zx::SetMessageCaption(QStringLiteral("Enlister"));

    CEnlisterApp theApp;
    theApp.InitInstance();
    return 0;
}
