/*
 * Starts the program on a temporary folder and drives it with simulated keys. The constructor
 * writes the settings file if one is given, starts the application and puts the keyboard in the
 * view; tests check started before they use the frame. Key goes to the widget with the focus, Type
 * to the view and EnterSize to the Size field. Bytes and Fill work on the document's buffer
 * directly, while PaintedRows returns what a repaint drew.
 */
#include "hexwright_fixture.h"

#include "common/qt/controlid.h"
#include "common/qt/hexfield.h"
#include "hexwright/core/imagestore.h"
#include "hexwright/resource.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace hwtest {

// Nothing is padded or converted: size needs its eight digits and dir its closing slash, as Dir()
// returns it.
std::string SettingsText(const std::string& size, const std::string& endianStruct, const std::string& dir)
{
    return "[Initialize]\r\nFROM_Size=" + size + "\r\nFROM_Endian=" + endianStruct + "\r\nSavePath=" + dir +
           "\r\nLoadPath=" + dir + "\r\n";
}

HexwrightRun::HexwrightRun(const std::optional<std::string>& ini)
    : m_unexpectedBoxes([](const zx::MessageRequest& r) {
          ADD_FAILURE() << "unexpected message box: " << r.text.toStdString();
          // Answers at once so the test run cannot hang, with Cancel wherever the box offers it.
          return r.buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
      })
{
    // Must come before InitInstance, so that the file is there when the program starts.
    if (ini)
        zxtest::WriteText(IniPath(), *ini);
    started = app.InitInstance(Dir());
    if (started) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
        FocusView();
    }
}

// Members go in reverse order: app first, while its folder and the message handler still exist.
HexwrightRun::~HexwrightRun() = default;

void HexwrightRun::FocusView()
{
    Frame().activateWindow();
    QApplication::setActiveWindow(&Frame());
    View().setFocus();
    EXPECT_TRUE(View().hasFocus());
}

QAction* HexwrightRun::Cmd(int id) const
{
    QAction* a = Frame().Command(id);
    EXPECT_NE(a, nullptr) << "command " << id;
    return a;
}

void HexwrightRun::Key(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    EXPECT_NE(target, nullptr);
    QTest::keyClick(target ? target : &View(), static_cast<Qt::Key>(key), modifiers);
}

void HexwrightRun::Type(const char* digits)
{
    for (const char* c = digits; *c; ++c) {
        // Qt's codes for letter keys are the capitals' ASCII values: 'a' becomes 'A', 0x41, which
        // is Qt::Key_A. Digits pass unchanged.
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        QTest::keyClick(&View(), static_cast<Qt::Key>(u));
    }
}

void HexwrightRun::EnterSize(const QString& text)
{
    auto* field = Ctl<zx::CHexField>(IDC_SIZE);
    field->setFocus();
    field->selectAll();
    // Clears the field even when text is empty, where keyClicks would type nothing and leave the
    // old Size.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

std::vector<uint8_t> HexwrightRun::Bytes(uint32_t offset, uint32_t count) const
{
    // Offsets are not checked against the Size; the caller keeps offset + count within the buffer.
    const uint8_t* image = app.Document().Image();
    return std::vector<uint8_t>(image + offset, image + offset + count);
}

void HexwrightRun::Fill(uint32_t offset, const std::vector<uint8_t>& bytes)
{
    // Behind the document's back, as a test sets bytes up: no history, no marks, no range.
    std::copy(bytes.begin(), bytes.end(), const_cast<uint8_t*>(app.Document().Image()) + offset);
}

std::vector<std::string> HexwrightRun::PaintedRows()
{
    View().Repaint();
    // repaint() draws before it returns, so RowsShown below is up to date.
    View().viewport()->repaint();
    return View().RowsShown();
}

QWidget* FindById(const QWidget* root, int id)
{
    QWidget* w = root ? zx::FindControlWidget(root, id) : nullptr;
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
}

} // namespace hwtest
