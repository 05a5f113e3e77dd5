#include "hexwright/hexwrightapp.h"

#include "common/qt/messagebox.h"
#include "hexwright/aboutdlg.h"
#include "hexwright/filedrop.h"
#include "hexwright/focusreturn.h"
#include "hexwright/hexwrightstrings.h"
#include "hexwright/mainframe.h"
#include "hexwright/resource.h"

#include <QGuiApplication>
#include <QScreen>

CHexwrightApp::CHexwrightApp()
{
    zx::SetMessageCaption(LoadHexwrightString(IDS_CAPTION));
}

CHexwrightApp::~CHexwrightApp()
{
    ExitInstance();
}

bool CHexwrightApp::InitInstance(const std::string& appDir)
{
    m_pMainWnd = std::make_unique<CMainFrame>(*this);
    if (!zx::ReserveImage() || appDir.empty() || !m_settings.LocateSettingsFile(appDir)) {
        m_pMainWnd.reset();
        zx::messageBox(nullptr, LoadHexwrightString(IDS_LOAD_FAILED), QMessageBox::Critical);
        return false;
    }
    m_settings.LoadSettings();
    ApplySettings();

    // A size the memory cannot hold starts with the default one instead, as the bar then shows.
    const uint32_t wanted = m_pMainWnd->Params().m_dwSize;
    const uint32_t size = zx::StartImageSize(wanted);
    if (size == 0) {
        m_pMainWnd.reset();
        zx::messageBox(nullptr, LoadHexwrightString(IDS_LOAD_FAILED), QMessageBox::Critical);
        return false;
    }
    if (size != wanted)
        m_pMainWnd->SetSizeText(QString::fromLatin1(zx::kDefaultSizeText));
    zx::ClearImage(m_range);

    if (!m_pMainWnd->Create()) {
        m_pMainWnd.reset();
        zx::messageBox(nullptr, LoadHexwrightString(IDS_LOAD_FAILED), QMessageBox::Critical);
        return false;
    }
    m_pMainWnd->setWindowTitle(LoadHexwrightString(IDS_CAPTION));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = m_pMainWnd->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_pMainWnd->move(frame.topLeft());
    }
    InstallFileDrop(*this);
    m_pMainWnd->show();
    return true;
}

void CHexwrightApp::ApplySettings()
{
    m_pMainWnd->SetBaseAddrText(QString::fromStdString(m_settings.m_strBaseAddr));
    m_pMainWnd->SetSizeText(QString::fromStdString(m_settings.m_strFlashSize));
    m_pMainWnd->SetEndian(m_settings.m_nEndian);
}

void CHexwrightApp::SaveSettings(const std::string& iniPath) const
{
    // A file deleted while the program ran is not made again, and a failed rewrite keeps the
    // old file; neither is reported, as a save at close never was.
    if (!m_pMainWnd)
        return;
    m_settings.SaveSettings(iniPath, m_pMainWnd->SizeText().toStdString(), m_pMainWnd->Params().m_nEndian);
}

void CHexwrightApp::ExitInstance()
{
    m_pMainWnd.reset();
    zx::ReleaseImage();
}

void CHexwrightApp::OnAppAbout()
{
    const CFocusReturn focus(m_pMainWnd.get());
    CAboutDlg about(m_pMainWnd.get());
    about.exec();
}
