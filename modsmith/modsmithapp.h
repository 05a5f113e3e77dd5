#pragma once
// Modsmith's application object: start-up in its fixed order (settings file, the four
// catalogues, the settings), the main dialog run modally, and the settings save that the
// dialog's Exit button asks for. The QApplication itself is made by main().

#include "modsmith/core/loaderror.h"
#include "modsmith/core/modsmithsettings.h"

#include <string>

class CModsmithDlg;

class CModsmithApp {
public:
    // Every message box of the program carries its caption from here on.
    CModsmithApp();

    // The whole life of the program: start-up, the dialog, the end. Returns the exit code.
    int InitInstance();

    // Steps of start-up that need no window, for the folder holding the catalogue (ending
    // in '/'). False with the reason in error.
    bool Start(const std::string& appDir, zx::LoadError& error);
    // Shows "Failed to load application." with the reason as detail, and prints it on stderr.
    static void ReportStartFailure(const zx::LoadError& error);

    // Copies the settings into the dialog (before it is shown, or refreshing it after).
    void ApplySettings(CModsmithDlg& dlg) const;
    // Rewrites the settings file it was started from with the dialog's state.
    void SaveSettings(const CModsmithDlg& dlg) const;

    // The program folder and settings file start-up found, and the settings read there.
    const zx::ModsmithSettings& Settings() const { return m_settings; }

private:
    zx::ModsmithSettings m_settings;
};
