/*
 * Supplies the shared about box with this editor's texts and icon.
 */
#include "hexwright/aboutdlg.h"

#include "hexwright/hexwrighticon.h"
#include "hexwright/resource.h"

CAboutDlg::CAboutDlg(QWidget* parent)
    : zx::CAboutBox({QStringLiteral("ZNTX Binary Editor"), QStringLiteral("ZNTX Binary Editor "), HexwrightIcon()},
                    parent)
{
    // Code holding just a QObject pointer can read this id by name.
    setProperty("dialogId", IDD_ABOUTBOX);
}
