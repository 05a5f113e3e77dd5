#pragma once
// Hexwright's application object: start-up in its fixed order (image store, settings file,
// settings, frame, erased image), the settings written back when the frame closes, the one
// image document, and the commands About, Open, Merge and Save. main() makes the
// QApplication and runs the event loop. The frame asks for the commands and tells of its
// close through its signals; the application calls down into it.

#include "hexwright/core/hexwrightsettings.h"
#include "hexwright/core/imagedocument.h"

#include <QString>
#include <memory>
#include <string>

class CCompareCtl;
class CMainFrame;
class CSectorMapCtl;
class CSymbolCtl;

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
    // The frame's sector map, null before the start-up has made it.
    CSectorMapCtl* SectorMap() const { return m_pSectorMap; }
    // Go to Symbol with the symbols of the ELF files loaded; null before the start-up.
    CSymbolCtl* Symbols() const { return m_pSymbols; }
    // The frame's compare, null before the start-up has made it.
    CCompareCtl* Compare() const { return m_pCompare; }
    // The image being edited, with its data range, history and parameters.
    zx::CImageDocument& Document() { return m_doc; }
    const zx::CImageDocument& Document() const { return m_doc; }
    // Folders the file dialogs start in, and the settings file's path.
    zx::CHexwrightSettings& Settings() { return m_settings; }
    const zx::CHexwrightSettings& Settings() const { return m_settings; }

    // Rewrites the settings file at the path from the frame's size and endian; nothing when
    // the file is gone or cannot be written. Runs when the frame tells it is closing.
    void SaveSettings(const std::string& iniPath) const;

    // Commands of the application (the frame's menu and accelerators ask for them).
    void OnAppAbout();
    void OnFileOpen();
    void OnFileMerge();
    void OnFileSave();
    // File > Compare with...: the open dialog, then the compare with the file chosen.
    void OnFileCompare();

private:
    void ApplySettings();
    void ConnectFrame();
    // A failed start-up: "Failed to load application.", false.
    bool FailInstance();
    void ExitInstance();

    zx::CHexwrightSettings m_settings;
    // Declared before the frame, which holds it by reference, so that it outlives it.
    zx::CImageDocument m_doc;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    CSectorMapCtl* m_pSectorMap = nullptr;   // a child of the frame
    CSymbolCtl* m_pSymbols = nullptr;        // a child of the frame
    CCompareCtl* m_pCompare = nullptr;       // a child of the frame
};
