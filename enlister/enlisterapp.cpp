#include "enlister/enlisterapp.h"

#include "enlister/core/codepage.h"
#include "enlister/enlisterdlg.h"
#include "enlister/enlistermessage.h"
#include "enlister/enlistertexts.h"
#include "common/qt/fonts.h"
#include "enlister/core/wineregistry.h"

CEnlisterApp::CEnlisterApp(zx::CWinePrefix prefix)
    : m_prefix(std::move(prefix))
{
}

bool CEnlisterApp::InitInstance()
{
    zx::RegisterFontSubstitutes();
    if (EnlisterMessage(nullptr, QString::fromUtf8(zx::kQuestionCaption), QString::fromUtf8(zx::kQuestionText),
                        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;

    // Without a prefix or its registry file the registry is empty: both folders stay empty
    // and the user browses for them.
    zx::CWineRegistry registry;
    if (m_prefix.Exists())
        registry.Load(m_prefix.RegistryFile());
    CEnlisterDlg dlg(m_prefix, registry, zx::AnsiCodePage(registry));
    dlg.exec();
    return false;
}
