/*
 * Ties the image document, the settings and the main frame together from start-up to exit.
 * InitInstance makes the frame object first, since the settings are read into it, and builds its
 * controls in Create only once the size is settled and the image cleared. From then on the frame's
 * signals drive the commands and the saving of the settings. FailInstance and ExitInstance both
 * take the frame down before the document it refers to.
 */
#include "hexwright/hexwrightapp.h"

#include "common/qt/messagebox.h"
#include "hexwright/aboutdlg.h"
#include "hexwright/comparectl.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/filedrop.h"
#include "hexwright/focusreturn.h"
#include "hexwright/mainframe.h"
#include "hexwright/resource.h"
#include "hexwright/sectormapctl.h"
#include "hexwright/symbolctl.h"

#include <QGuiApplication>
#include <QScreen>

CHexwrightApp::CHexwrightApp()
{
    zx::SetMessageCaption(QString::fromLatin1(kTextCaption));
}

CHexwrightApp::~CHexwrightApp()
{
    ExitInstance();
}

bool CHexwrightApp::InitInstance(const std::string& appDir)
{
    // Only the object exists here; its controls come with Create below. ApplySettings and Params
    // need no more than that.
    m_pMainWnd = std::make_unique<CMainFrame>(m_doc);
    ConnectFrame();
    if (!m_doc.Reserve() || appDir.empty() || !m_settings.LocateSettingsFile(appDir)) {
        return FailInstance();
    }
    m_settings.LoadSettings();
    ApplySettings();

    // A size the memory cannot hold starts with the default one instead, as the bar then shows.
    const uint32_t wanted = m_pMainWnd->Params().m_dwSize;
    // StartSize gives the size actually taken: the wanted one, another when that does not fit, or
    // 0 when the start-up has to fail.
    const uint32_t size = m_doc.StartSize(wanted);
    if (size == 0) {
        return FailInstance();
    }
    if (size != wanted)
        m_pMainWnd->SetSizeText(QString::fromLatin1(zx::kDefaultSizeText));
    m_doc.Clear();

    if (!m_pMainWnd->Create()) {
        return FailInstance();
    }
    m_pMainWnd->setWindowTitle(QString::fromLatin1(kTextCaption));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = m_pMainWnd->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_pMainWnd->move(frame.topLeft());
    }
    InstallFileDrop(*this);
    m_pSectorMap = InstallSectorMap(*m_pMainWnd, m_doc, appDir);
    m_pSymbols = new CSymbolCtl(*m_pMainWnd);
    // The compare is handed the sector map, so the map has to be installed first.
    m_pCompare = InstallCompare(*m_pMainWnd, m_doc, m_pSectorMap);
    QObject::connect(m_pCompare, &CCompareCtl::compareRequested, m_pMainWnd.get(), [this] { OnFileCompare(); });
    m_pMainWnd->show();
    return true;
}

bool CHexwrightApp::FailInstance()
{
    // Nothing is left showing, and the image store goes back at once.
    m_pSectorMap = nullptr;
    // The frame deletes its children with itself, so the plain pointers to them are cleared before
    // it goes.
    m_pSymbols = nullptr;
    m_pCompare = nullptr;
    m_pMainWnd.reset();
    m_doc.Release();
    zx::messageBox(nullptr, QString::fromLatin1(kTextLoadFailed), QMessageBox::Critical);
    return false;
}

void CHexwrightApp::ConnectFrame()
{
    CMainFrame* frame = m_pMainWnd.get();
    QObject::connect(frame, &CMainFrame::commandRequested, frame, [this](int id) {
        switch (id) {
        case ID_FILE_OPEN: OnFileOpen(); break;
        case ID_FILE_MERGE: OnFileMerge(); break;
        case ID_FILE_SAVE: OnFileSave(); break;
        case ID_APP_ABOUT: OnAppAbout(); break;
        default: break;
        }
    });
    // The path is read when the signal comes, not here, so connecting before the settings file is
    // located does no harm.
    QObject::connect(frame, &CMainFrame::closing, frame, [this] { SaveSettings(m_settings.m_strIniPath); });
}

void CHexwrightApp::ApplySettings()
{
    // Has to run before Create, which copies these texts into the fields. Base and endian reach
    // the document at once; the size only becomes the one StartSize is asked for.
    m_pMainWnd->SetBaseAddrText(QString::fromStdString(m_settings.m_strBaseAddr));
    m_pMainWnd->SetSizeText(QString::fromStdString(m_settings.m_strFlashSize));
    m_pMainWnd->SetEndian(m_settings.m_endian);
}

void CHexwrightApp::SaveSettings(const std::string& iniPath) const
{
    // A file deleted while the program ran is not made again, and a failed rewrite keeps the
    // old file; neither is reported, as a save at close never was.
    m_settings.SaveSettings(iniPath, m_pMainWnd->SizeText().toStdString(), m_doc.Params().m_endian);
}

void CHexwrightApp::ExitInstance()
{
    // Also runs after a failed start-up, when the frame is already gone.
    m_pSectorMap = nullptr;
    m_pSymbols = nullptr;
    m_pCompare = nullptr;
    m_pMainWnd.reset();
    m_doc.Release();
}

void CHexwrightApp::OnAppAbout()
{
    // Declared before the dialog, so it is destroyed after it and hands the focus back last.
    const CFocusReturn focus(m_pMainWnd.get());
    CAboutDlg about(m_pMainWnd.get());
    about.exec();
}
