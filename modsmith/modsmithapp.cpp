#include "modsmith/modsmithapp.h"

#include "common/qt/messagebox.h"
#include "modsmith/modsmithdlg.h"
#include "modsmith/core/modsmithstartup.h"
#include "modsmith/modsmithstrings.h"
#include "common/platform/appdir.h"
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
    return zx::StartModsmith(appDir, *this, error);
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
    dlg.ApplyState(zx::StartingDlgState(*this));
}

void CModsmithApp::SaveSettings(const std::string& path, const CModsmithDlg& dlg) const
{
    // A settings file deleted while the program ran is not made again; a failed save keeps
    // the old file whole. Neither is reported, as a save on exit never was.
    zx::SaveSettings(path, *this, dlg.State());
}
