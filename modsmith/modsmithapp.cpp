#include "modsmith/modsmithapp.h"

#include "common/qt/messagebox.h"
#include "modsmith/modsmithdlg.h"
#include "modsmith/core/modsmithstartup.h"
#include "modsmith/modsmithstrings.h"
#include "common/platform/appdir.h"
#include "common/platform/oserror.h"
#include "modsmith/resource.h"

#include <cstdio>

CModsmithApp::CModsmithApp()
{
    zx::SetMessageCaption(LoadModsmithString(IDS_CAPTION));
}

int CModsmithApp::InitInstance()
{
    zx::LoadError error;
    std::string appDir = zx::ProgramDirectory();
    if (appDir.empty()) {
        error.reason = "the program's own folder cannot be found";
        ReportStartFailure(error);
        return 1;
    }
    if (!Start(appDir, error)) {
        ReportStartFailure(error);
        return 1;
    }
    CModsmithDlg dlg(this);
    ApplySettings(dlg);
    dlg.exec();
    return 0;
}

bool CModsmithApp::Start(const std::string& appDir, zx::LoadError& error)
{
    return zx::StartModsmith(appDir, m_settings, error);
}

void CModsmithApp::ReportStartFailure(const zx::LoadError& error)
{
    const QString text = LoadModsmithString(IDS_LOAD_FAILED);
    const std::string detail = error.Text();
    std::fprintf(stderr, "%s\n%s\n", text.toUtf8().constData(), detail.c_str());
    zx::messageBox(nullptr, text, QMessageBox::Critical, QMessageBox::Ok, QString::fromStdString(detail));
}

void CModsmithApp::ApplySettings(CModsmithDlg& dlg) const
{
    dlg.ApplyState(zx::StartingDlgState(m_settings));
}

void CModsmithApp::SaveSettings(const CModsmithDlg& dlg) const
{
    // A settings file deleted while the program ran is not made again; a failed save keeps
    // the old file whole. Exit shows no box for either, but a failed write is worth a line on
    // stderr: the user's choices are lost with it.
    const std::string& file = m_settings.m_strIniPath;
    uint32_t err = 0;
    if (zx::SaveSettings(file, m_settings, dlg.State(), &err) == zx::SaveResult::WriteFailed)
        std::fprintf(stderr, "Cannot save the settings to %s: %s\n", file.c_str(), zx::ErrorText(err).c_str());
}
