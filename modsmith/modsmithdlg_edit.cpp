// Edit: the module folder, the overwrite question, the build and its report.
#include "modsmith/modsmithdlg.h"

#include "modsmith/core/builder.h"
#include "common/qt/messagebox.h"
#include "modsmith/modsmithapp.h"
#include "modsmith/core/modsmithsettings.h"
#include "common/platform/filesystem.h"
#include "common/platform/oserror.h"
#include "modsmith/modsmithstrings.h"
#include "modsmith/resource.h"

#include <QLineEdit>
#include <cstdio>

// Collects the builder's input at the moment of the call: the addresses, device and path from
// m_state, the erase runs from the list itself. The sector selection is kept nowhere else, so the
// config is right only while the list shows the current device.
zx::MODULE_CONFIG CModsmithDlg::ModuleConfig() const
{
    zx::MODULE_CONFIG config;
    config.nFlash = m_state.m_nFlash;
    // The state keeps the settings file's number, already brought to 0 or 1.
    config.endian = zx::EndianFromSetting(m_state.m_nEndian).value_or(zx::Endian::Big);
    config.dwBaseAddr = m_state.m_dwBaseAddr;
    config.dwModuleAddr = m_state.m_dwModuleAddr;
    config.strBusText = m_strBusText;
    CollectEraseSectors(config.eraseRuns);
    config.strOutputPath = m_state.m_strOutputPath;
    // Without an application object strProgramDir keeps its default value.
    if (m_app)
        config.strProgramDir = m_app->Settings().m_strAppDir;
    return config;
}

// Stores the path, makes the folder, asks about overwriting, then builds and reports. Both early
// returns come before BuildModule, so a refused or failed step writes no module.
void CModsmithDlg::OnEdit()
{
    // Stored first because ModuleConfig and State read the path from m_state, not from the field.
    m_state.m_strOutputPath = m_editOutput->text().toStdString();

    // The module folder is what precedes the file name; it is made one level deep.
    const size_t name = m_state.m_strOutputPath.find(zx::kModuleFileName);
    const std::string folder = name == std::string::npos ? std::string() : m_state.m_strOutputPath.substr(0, name);
    uint32_t err = 0;
    // The order of the tests matters: MakeDirectory runs only for a named folder that does not
    // exist yet. With an empty folder err stays 0, which is why the reason below is picked by
    // folder.empty() and not by err.
    if (folder.empty() || (!zx::IsDirectory(folder) && (err = zx::MakeDirectory(folder)) != 0)) {
        const std::string reason = folder.empty()
            ? "The output file " + m_state.m_strOutputPath + " is not named " + zx::kModuleFileName
                  + ", so it names no module folder."
            : "Cannot make the folder " + folder + ": " + zx::ErrorText(err) + ".";
        std::fprintf(stderr, "%s\n%s\n", kModuleDirFailed, reason.c_str());
        zx::messageBox(this, QString::fromLatin1(kModuleDirFailed), QMessageBox::NoIcon, QMessageBox::Ok,
                       QString::fromStdString(reason));
        return;
    }

    if (zx::PathExists(m_state.m_strOutputPath)) {
        if (zx::messageBox(this, ReplaceQuestion(QString::fromStdString(m_state.m_strOutputPath)), QMessageBox::Warning,
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }

    const zx::BUILD_RESULT result = zx::BuildModule(ModuleConfig());
    if (result.Result()) {
        zx::messageBox(this, LoadModsmithString(IDS_BUILD_SUCCEEDED), QMessageBox::NoIcon, QMessageBox::Ok);
        return;
    }
    // A failure with a known cause gives two boxes, the cause and then the general text; an empty
    // cause leaves just the general one.
    const QString builderText = BuildFailureText(result);
    if (!builderText.isEmpty())
        zx::messageBox(this, builderText, QMessageBox::Critical, QMessageBox::Ok);
    zx::messageBox(this, LoadModsmithString(IDS_BUILD_FAILED), QMessageBox::Critical, QMessageBox::Ok);
}
