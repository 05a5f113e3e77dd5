#pragma once
// Hexwright started on a temporary program folder, its window shown and active, with helpers
// to reach the bar's controls and the commands by number and to drive the view with keys.
// A message box that a test did not ask for fails the test instead of waiting for a user.

#include "common/qt/messagebox.h"
#include "hexwright/childview.h"
#include "hexwright/hexwrightapp.h"
#include "hexwright/mainframe.h"
#include "tests/support/files.h"
#include "tests/support/qt_test_support.h"

#include <QAction>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace hwtest {

using BoxLog = zxtest::MessageLog;

// The five lines a close writes for a Size text and an endian, with both folders at dir.
std::string SettingsText(const std::string& size, const std::string& endianStruct, const std::string& dir);

class HexwrightRun {
public:
    // No settings text: the program starts without Hexwright.INI.
    explicit HexwrightRun(const std::optional<std::string>& ini = std::nullopt);
    ~HexwrightRun();

    std::string Dir() const { return m_dir.path() + "/"; }
    std::string IniPath() const { return Dir() + "Hexwright.INI"; }

    CMainFrame& Frame() const { return *app.MainFrame(); }
    const zx::CHexwrightSettings& Settings() const { return app.Settings(); }
    CChildView& View() const { return *app.MainFrame()->View(); }
    template <class T>
    T* Ctl(int id) const;
    QAction* Cmd(int id) const;

    // Makes the frame the active window with the keyboard in the view.
    void FocusView();
    // A key pressed in whatever has the focus, shortcuts included.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Hex digits typed into the view.
    void Type(const char* digits);
    // Accepts a Size typed into the bar's field, by Enter.
    void EnterSize(const QString& text);
    // Image bytes as the document holds them.
    std::vector<uint8_t> Bytes(uint32_t offset, uint32_t count) const;
    void Fill(uint32_t offset, const std::vector<uint8_t>& bytes);
    // The rows drawn by the next repaint, from the top of the window.
    std::vector<std::string> PaintedRows();

    bool started = false;

private:
    zx::CScopedMessageHandler m_unexpectedBoxes;
    zxtest::TempDir m_dir;

public:
    CHexwrightApp app;
};

QWidget* FindById(const QWidget* root, int id);

using zxtest::WhenModal;

template <class T>
T* HexwrightRun::Ctl(int id) const
{
    return qobject_cast<T*>(FindById(&Frame(), id));
}

} // namespace hwtest
