#pragma once
// Hexwright's application object: start-up in its fixed order (image store, settings file,
// settings, frame, erased image), the settings written back when the frame closes, the data
// range of the image, and the commands About, Open, Merge and Save. main() makes the
// QApplication and runs the event loop.

#include "hexwright/core/hexwrightsettings.h"
#include "hexwright/core/imagestore.h"

#include <QString>
#include <memory>
#include <string>

class CMainFrame;

class CHexwrightApp {
public:
    // Every message box of the program carries its caption from here on.
    CHexwrightApp();
    // ExitInstance: the frame goes, then the image store.
    ~CHexwrightApp();
    CHexwrightApp(const CHexwrightApp&) = delete;
    CHexwrightApp& operator=(const CHexwrightApp&) = delete;

    // Start-up for the program folder (ending in '/'): reserves the image store, finds or
    // creates Hexwright.INI there, reads it, creates the frame with those values, erases the
    // image and shows the window. On failure shows "Failed to load application." and returns
    // false; nothing is left showing.
    bool InitInstance(const std::string& appDir);

    CMainFrame* MainFrame() const { return m_pMainWnd.get(); }
    // The lowest and one past the highest image offset holding data.
    zx::CDataRange& DataRange() { return m_range; }
    const zx::CDataRange& DataRange() const { return m_range; }
    // Folders the file dialogs start in, and the settings file's path.
    zx::CHexwrightSettings& Settings() { return m_settings; }
    const zx::CHexwrightSettings& Settings() const { return m_settings; }

    // Rewrites the settings file at the path from the frame's size and endian; nothing when
    // the file is gone or cannot be written. The frame calls it when the user closes it.
    void SaveSettings(const std::string& iniPath) const;

    // Commands of the application (the frame's menu and accelerators reach them).
    void OnAppAbout();
    void OnFileOpen();
    void OnFileMerge();
    void OnFileSave();
    // Merge and Save are offered only while the image holds data.
    bool CanMergeOrSave() const { return m_range.HasData(); }

private:
    void ApplySettings();
    void ExitInstance();

    zx::CHexwrightSettings m_settings;
    zx::CDataRange m_range;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
