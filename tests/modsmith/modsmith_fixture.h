#pragma once
// A catalogue written into a temporary program folder, Modsmith started on it, and helpers to
// reach the dialogs' controls by number and to answer modal windows from the event loop.

#include "common/qt/messagebox.h"
#include "modsmith/modsmithapp.h"
#include "modsmith/modsmithdlg.h"
#include "tests/support/files.h"
#include "tests/support/qt_test_support.h"

#include <QComboBox>
#include <QListWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mstest {

struct Device {
    std::string title;
    std::string type;      // flash Type text
    std::string access;    // access widths
    std::string sectors;   // SectorBlock
    unsigned serial;       // maker serial (hex in the file)
};

struct Maker {
    std::string name;
    unsigned serial;
};

struct Catalogue {
    std::vector<Device> chips;
    std::vector<Device> onChip;
    std::vector<Maker> makers;
};

// The catalogue most tests use:
//   0 "MB29F400"  maker Beta, Access 16,   8*8|64*3
//   1 "AT49F002"  maker Alpha, Access 8,   64*4
//   2 "ZZ16"      maker Beta, Access 8,16, 16*4
//   3 "AA16"      maker Beta, Access 8,16, 16*4
//   4 "NOWIDTH"   serial 1C without maker, Access 12, 32*2
//   5 "T3CHIP"    maker Alpha, Type 3, Access 16, 8*8|64*3
//   6 "OCX"       maker "On-Chip", Access 32, 4*8
//   on-chip: 7 "SH7145F", Access 32, 128*2
Catalogue StandardCatalogue();

// The plain image of routine slot k: 0x310 bytes of a pattern of its own.
std::vector<uint8_t> RoutineImage(int slot);

// Writes the six list files and the sixteen routine files into dir.
void WriteCatalogue(const std::string& dir, const Catalogue& cat);

using zxtest::MessageLog;
using zxtest::WhenModal;

// Modsmith started on a temporary program folder with the given catalogue and settings text.
class ModsmithRun {
public:
    explicit ModsmithRun(const Catalogue& cat = StandardCatalogue(), const std::string& ini = std::string(),
                         bool writeIni = false);
    ~ModsmithRun();

    std::string Dir() const { return m_dir.path() + "/"; }
    std::string IniPath() const { return Dir() + "Modsmith.INI"; }
    std::string ModulePath() const { return Dir() + "module/zntx4e10a.mot"; }

    // Creates and shows the main dialog with the settings applied.
    CModsmithDlg& Show();
    CModsmithDlg& Dlg() { return *m_dlg; }
    // Makes the main dialog the active window again, as the desktop does after a modal one.
    void Activate();

    template <class T>
    T* Ctl(int id) const;

    bool started = false;
    zx::LoadError error;
    CModsmithApp app;

private:
    // A message box that a test did not ask to answer is a failure, never a real box that
    // waits for a user; a question gets No, which changes nothing.
    zx::CScopedMessageHandler m_unexpectedBoxes;
    zxtest::TempDir m_dir;
    std::unique_ptr<CModsmithDlg> m_dlg;
};

QWidget* FindById(const QWidget* root, int id);

// Chooses an entry of a closed drop-down list with the keyboard, as a user does.
void ChooseByKeys(QComboBox* combo, int index);
// Clicks a row of a list with the mouse.
void ClickRow(QListWidget* list, int row);
QStringList ItemTexts(const QListWidget* list);
std::vector<int> SelectedRows(const QListWidget* list);
QStringList ComboTexts(const QComboBox* combo);

template <class T>
T* ModsmithRun::Ctl(int id) const
{
    return qobject_cast<T*>(FindById(m_dlg.get(), id));
}

} // namespace mstest
