/*
 * Builds a small program folder on disk, starts the application on it and works its widgets with
 * real key and mouse events. A Catalogue in memory becomes text list files and encoded routine
 * files; ModsmithRun puts them in its temporary folder, adds settings text if asked, and then
 * calls Start, so the files have to be complete by then. Show creates the main dialog, which Dlg,
 * Activate and Ctl need. The free functions read or operate controls, and a control or row that
 * cannot be found is recorded as a test failure.
 */
#include "tests/modsmith/modsmith_fixture.h"

#include "common/qt/controlid.h"
#include "modsmith/core/routinecodec.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace mstest {

namespace {

std::string Hex(unsigned v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

// Both device lists share this record form, closed by a --- line. Fields that a Device does not
// carry are fixed. The serial is written in hex without prefix or padding, so 0x1C becomes 1C.
std::string DeviceRecords(const std::vector<Device>& devices)
{
    std::string out = "// devices\n";
    for (const Device& d : devices) {
        out += "Title=" + d.title + "\nType=" + d.type + "\nMakerCode=01\nDeviceCode=02\nSize=512\n";
        out += "Access=" + d.access + "\nAddrSpace=80000\nSectorBlock=" + d.sectors + "\n";
        out += "Lock=0\nClear=0\nSerial=" + Hex(d.serial) + "\n---\n";
    }
    return out;
}

// Paired by index with kRoutineKeys: slot 8 is b8i.rtn under NameB8I. Reordering one table needs
// the same change in the other.
const char* const kRoutineFiles[16] = {"b8.rtn",  "b16.rtn",  "b32.rtn",  "b64.rtn",  "l8.rtn",  "l16.rtn",
                                       "l32.rtn", "l64.rtn",  "b8i.rtn",  "b16i.rtn", "b32i.rtn", "b64i.rtn",
                                       "l8i.rtn", "l16i.rtn", "l32i.rtn", "l64i.rtn"};
const char* const kRoutineKeys[16] = {"NameB8",  "NameB16",  "NameB32",  "NameB64",  "NameL8",  "NameL16",
                                      "NameL32", "NameL64",  "NameB8I",  "NameB16I", "NameB32I", "NameB64I",
                                      "NameL8I", "NameL16I", "NameL32I", "NameL64I"};

} // namespace

// Tests compare m_nFlash with the positions here, counted through chips and then onChip: seven
// chips take 0 to 6, so SH7145F is 7. Inserting a device shifts those numbers.
Catalogue StandardCatalogue()
{
    Catalogue c;
    c.chips = {
        {"MB29F400", "1", "16", "8*8|64*3", 0x4},
        {"AT49F002", "1", "8", "64*4", 0x1},
        {"ZZ16", "1", "8,16", "16*4", 0x4},
        {"AA16", "1", "8,16", "16*4", 0x4},
        {"NOWIDTH", "1", "12", "32*2", 0x1C},
        {"T3CHIP", "3", "16", "8*8|64*3", 0x1},
        {"OCX", "1", "32", "4*8", 0x9},
    };
    c.onChip = {{"SH7145F", "2", "32", "128*2", 0x9}};
    c.makers = {{"Alpha", 0x1}, {"Beta", 0x4}, {"On-Chip", 0x9}};
    return c;
}

// i * 7 repeats every 256 bytes, so i >> 8 is added to tell the blocks apart: in slot 0, byte 0 is
// 0 and byte 256 is 1.
std::vector<uint8_t> RoutineImage(int slot)
{
    std::vector<uint8_t> image(0x310);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(slot * 17 + i * 7 + (i >> 8));
    return image;
}

void WriteCatalogue(const std::string& dir, const Catalogue& cat)
{
    zxtest::WriteText(dir + "/ZNTX.LST", "Title=link\nblock=16\nSize=100\nSizeB=80\nPattern=1\nMag=1\n---\n");
    zxtest::WriteText(dir + "/ZNTXP.LST", "// no parameter records\n");
    zxtest::WriteText(dir + "/ZNTXF.LST", DeviceRecords(cat.chips));
    zxtest::WriteText(dir + "/ZNTXFI.LST", DeviceRecords(cat.onChip));
    std::string makers = "// makers\n";
    for (const Maker& m : cat.makers)
        makers += "Name=" + m.name + "\nMakerCode=01\nSerial=" + Hex(m.serial) + "\n---\n";
    zxtest::WriteText(dir + "/ZNTXM.LST", makers);

    zxtest::MakeFolder(dir + "/FLASH");
    std::string list;
    for (int k = 0; k < 16; ++k) {
        list += std::string(kRoutineKeys[k]) + "=" + kRoutineFiles[k] + "\n";
        std::vector<uint8_t> plain = RoutineImage(k);
        zxtest::WriteBytes(dir + "/FLASH/" + kRoutineFiles[k],
                           zx::EncodeRoutine(plain.data(), static_cast<uint32_t>(plain.size()), 0x1234u + k));
    }
    zxtest::WriteText(dir + "/ZXE10A.LST", list);
}

QWidget* FindById(const QWidget* root, int id)
{
    // A missing control is not fatal here: null is handed on to the caller, through Ctl as well.
    QWidget* w = root ? zx::FindControlWidget(root, id) : nullptr;
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
}

void ChooseByKeys(QComboBox* combo, int index)
{
    combo->setFocus();
    // Home gives a known start whatever entry was current; index 3 then takes three Down presses
    // and passes through the entries before it.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), index);
}

void ClickRow(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr);
    // visualItemRect is in viewport coordinates, so a row scrolled out of view would give a point
    // that the click cannot hit.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

QStringList ItemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

std::vector<int> SelectedRows(const QListWidget* list)
{
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.push_back(i);
    return rows;
}

QStringList ComboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The result of Start is kept in started and error instead of being asserted, so a test can look
// at a failed start itself.
ModsmithRun::ModsmithRun(const Catalogue& cat, const std::string& ini, bool writeIni)
    : m_unexpectedBoxes([](const zx::MessageRequest& r) {
          ADD_FAILURE() << "unexpected message box: " << r.text.toStdString();
          return r.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
      })
{
    WriteCatalogue(m_dir.path(), cat);
    if (writeIni)
        zxtest::WriteText(IniPath(), ini);
    started = app.Start(Dir(), error);
}

ModsmithRun::~ModsmithRun()
{
    // The dialog was given a pointer to app, so it goes while app and the temporary folder still
    // exist.
    m_dlg.reset();
}

CModsmithDlg& ModsmithRun::Show()
{
    m_dlg = std::make_unique<CModsmithDlg>(&app);
    app.ApplySettings(*m_dlg);
    m_dlg->show();
    // Key events depend on focus, so the window has to be exposed and active before a test gets
    // the dialog.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    Activate();
    return *m_dlg;
}

void ModsmithRun::Activate()
{
    m_dlg->activateWindow();
    // activateWindow is a request to the window system; this call sets Qt's own state directly, so
    // focus does not depend on a window manager.
    QApplication::setActiveWindow(m_dlg.get());
}

} // namespace mstest
