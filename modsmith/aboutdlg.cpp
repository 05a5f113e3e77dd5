/*
 * Fills the shared About box with this program's title, product name and icon, and tags it with
 * its dialog number.
 */
#include "modsmith/aboutdlg.h"

#include "modsmith/modsmithicons.h"
#include "modsmith/resource.h"

CAboutDlg::CAboutDlg(QWidget* parent)
    : zx::CAboutBox({QStringLiteral("About ZNTX E10A Generator"), QStringLiteral("ZNTX E10A Generator"), ModsmithIcon()},
                    parent)
{
    setProperty("dialogId", IDD_ABOUTBOX);
}
