#include "enlister/enlisterapp.h"

#include "enlister/core/codepage.h"
#include "enlister/enlisterdlg.h"
#include "enlister/enlistermessage.h"
#include "enlister/enlistertexts.h"
#include "common/qt/fonts.h"
#include "enlister/core/hostregistry.h"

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

    // Without HEW's entries (no prefix or registry file off Windows) both folders stay empty
    // and the user browses for them.
    const std::unique_ptr<zx::IRegistryReader> registry = zx::OpenHostRegistry(m_prefix);
    CEnlisterDlg dlg(m_prefix, *registry, zx::AnsiCodePage(*registry));
    dlg.exec();
    return false;
}
