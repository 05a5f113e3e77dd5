// Open, Merge and Save from Hexwright's menu through the real dialogs, as a user drives them:
// what lands in the image, the messages, the files written (read back by objcopy), the
// folders remembered, and a file dropped on the window.

#include "hexwright/dialogs/adrjumpdlg.h"
#include "hexwright/dialogs/finddlg.h"
#include "hexwright/dialogs/memfilldlg.h"
#include "hexwright/dialogs/symboldlg.h"
#include "hexwright/dialogs/zxopendlg.h"
#include "hexwright/dialogs/zxsavedlg.h"

#include "common/platform/oserror.h"
#include "hexwright/core/imagestore.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/resource.h"
#include "hexwright/symbolctl.h"
#include "tests/hexwright/hexwright_fixture.h"
#include "tests/hexwright_core/storefixture.h"
#include "tests/hexwright_dialogs/dialogtest.h"
#include "tests/support/elf_file.h"
#include "tests/support/ihex_text.h"
#include "tests/support/processes.h"
#include "tests/support/srecord_text.h"

#include <QAbstractButton>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

using namespace hwtest;
using zxtest::SRecordFile;
using zxtest::SRecordLine;

namespace {

// Fields of the open dialog a test types; empty ones stay as the dialog offers them.
struct LoadFields {
    // Null leaves the dialog's own value, since the helpers test the pointer and not the text. The
    // strings are read as hex: "80" is 0x80. Tests fill the three by position, so {nullptr,
    // "1080"} sets just the size.
    const char* fileStart = nullptr;
    const char* size = nullptr;
    const char* bufferStart = nullptr;
};

// Load and Save set up a handler for the modal dialog, trigger the menu command and note what the
// dialog showed, and the tests then compare the image, the range, the blocks and the files.
// GoogleTest builds a new fixture for each test, so no image, setting or folder carries over from
// one to the next.
class FileCommands : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return files.file(name); }

    // Open or Merge through the dialog, the file's whole path typed as its name.
    void Load(int command, const std::string& name, LoadFields fields = {})
    {
        // An ASSERT inside the handler leaves the handler and not the test, so this flag is what
        // tells a command that brought up no dialog, or the wrong one.
        bool shown = false;
        // Set up before the trigger, which comes back after the dialog has closed. That is also
        // why the handler may capture these locals by reference.
        hwtest::WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CZXOpenDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            shown = true;
            // Read before ChooseFile moves the dialog to the test's folder, so it is the folder
            // the program offered.
            openedIn = dlg->directory().absolutePath();
            openedTitle = dlg->windowTitle();
            if (fields.fileStart)
                TypeInto(Ctl<QLineEdit>(*dlg, CZXOpenDlg::kIdFileStart), QString::fromLatin1(fields.fileStart));
            if (fields.size)
                TypeInto(Ctl<QLineEdit>(*dlg, CZXOpenDlg::kIdSize), QString::fromLatin1(fields.size));
            if (fields.bufferStart)
                TypeInto(Ctl<QLineEdit>(*dlg, CZXOpenDlg::kIdBufferStart), QString::fromLatin1(fields.bufferStart));
            auto* nameField = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // The name goes in last, so that Enter in its field accepts a dialog whose other
            // fields are already set.
            ChooseFile(*dlg, nameField, name);
            PressEnterIn(nameField);
        });
        run.Cmd(command)->trigger();
        EXPECT_TRUE(shown);
    }
    // Save through the dialog: the type (0 S-records, 1 binary, 2 Intel HEX), the fields, the name; an
    // existing file's question answered Yes.
    void Save(const std::string& name, int type, const char* fileStart = nullptr, const char* size = nullptr)
    {
        bool shown = false;
        // Same scheme as Load: the handler waits, the trigger runs the dialog, and the flag shows
        // that the handler got to it.
        hwtest::WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CZXSaveDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            shown = true;
            savedIn = dlg->directory().absolutePath();
            // The type also settles the ending of a name typed without one: "all" with type 0 is
            // written as all.mot, "gap" with type 1 as gap.bin.
            ChooseByKeys(dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")), type);
            if (fileStart)
                TypeInto(Ctl<QLineEdit>(*dlg, CZXSaveDlg::kIdFileStart), QString::fromLatin1(fileStart));
            if (size)
                TypeInto(Ctl<QLineEdit>(*dlg, CZXSaveDlg::kIdSize), QString::fromLatin1(size));
            auto* nameField = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ChooseFile(*dlg, nameField, name);
            // Looks for the name just as typed, without the ending the dialog may add. A test that
            // overwrites a file must therefore give its full name, such as old.mot, or the
            // question finds no handler. The inner handler is set up before Enter because Enter is
            // what raises the question.
            if (zxtest::FileExists(File(name)))
                hwtest::WhenModal([](QWidget* box) {
                    auto* question = qobject_cast<QMessageBox*>(box);
                    ASSERT_NE(question, nullptr);
                    question->button(QMessageBox::Yes)->click();
                });
            PressEnterIn(nameField);
        });
        run.Cmd(ID_FILE_SAVE)->trigger();
        EXPECT_TRUE(shown);
    }
    // The user goes to the test's folder in the dialog and types the file's name there.
    void ChooseFile(QFileDialog& dlg, QLineEdit* nameField, const std::string& name)
    {
        // With the dialog already in this folder, the bare name typed below is enough to find the
        // file.
        dlg.setDirectory(QString::fromStdString(files.path()));
        dlg.activateWindow();
        // Key events need an active window with the focus in it, which a dialog shown by a test
        // does not get from a window manager.
        QApplication::setActiveWindow(&dlg);
        TypeInto(nameField, QString::fromStdString(name));
    }
    // The end is exclusive: 0x100 bytes loaded at 0 give the range 0 to 0x100.
    void ExpectRange(uint32_t start, uint32_t end) const
    {
        EXPECT_EQ(start, run.app.Document().Range().start);
        EXPECT_EQ(end, run.app.Document().Range().end);
    }
    // Returns block numbers in rising order. A block is 0x40 bytes, so data at 0x1000-0x107F comes
    // back as 0x40 and 0x41.
    std::vector<uint32_t> MarkedBlocks() const
    {
        const zx::CImageDocument& doc = run.app.Document();
        std::vector<uint32_t> marked;
        for (uint32_t k = 0; k < doc.BlockCount(); ++k)
            if (doc.IsBlockMarked(k))
                marked.push_back(k);
        return marked;
    }
    // Tests the half-open stretch from-to against the erased value 0xFF. The pointers are not
    // checked against the image, so callers must keep to <= 0x20000.
    bool Erased(uint32_t from, uint32_t to) const
    {
        const uint8_t* image = run.app.Document().Image();
        return std::all_of(image + from, image + to, [](uint8_t b) { return b == 0xFF; });
    }
    // objcopy's view of an S-record file: the bytes from its lowest address on.
    std::vector<uint8_t> ObjcopyImage(const std::string& mot)
    {
        // The same output name serves each call, so the bytes have to be read before the next call
        // writes over them.
        const std::string bin = File("objcopy.bin");
        // The binary output drops the addresses: data saved from 0x1000 comes back starting at
        // index 0. Tests that care where the data lies check the record lines as well.
        EXPECT_EQ(0, zxtest::RunCommand("objcopy -I srec -O binary " + zxtest::Quote(File(mot)) + " " +
                                        zxtest::Quote(bin)));
        return zxtest::ReadBytes(bin);
    }
    // Splits at CRLF. A closing CRLF adds no empty last entry, so the size is the number of lines:
    // "a\r\nb\r\n" gives two.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find("\r\n", at);
            // For a last line without CRLF, end is npos and the count becomes huge, which substr
            // cuts to the rest of the text. The next line then moves to the end of the text, so
            // the loop stops.
            lines.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 2;
        }
        return lines;
    }

    // Each test asserts run.started before anything else, as the rest makes no sense without a
    // running program.
    hwtest::HexwrightRun run;
    zxtest::TempDir files;
    // Overwritten by each Load whose dialog comes up, so compare it before the next one.
    QString openedIn;
    QString openedTitle;
    QString savedIn;
};

TEST_F(FileCommands, BinaryOpenWithTheDefaultsAndWithFileAndBufferStart)
{
    ASSERT_TRUE(run.started);
    zxtest::WriteBytes(File("a.bin"), Counting(0x100));
    // With nothing loaded there is nothing to merge into or save. The same two checks after the
    // load show that the load is what enables them.
    EXPECT_FALSE(run.Cmd(ID_FILE_MERGE)->isEnabled());
    EXPECT_FALSE(run.Cmd(ID_FILE_SAVE)->isEnabled());

    Load(ID_FILE_OPEN, "a.bin");
    EXPECT_EQ(QStringLiteral("Open"), openedTitle);
    // Dir() ends in a slash and absolutePath() does not, hence the one added here.
    EXPECT_EQ(QString::fromStdString(run.Dir()), openedIn + "/") << "LoadPath starts as the program folder";
    EXPECT_EQ(Counting(0x100), run.Bytes(0, 0x100));
    EXPECT_TRUE(Erased(0x100, 0x20000));
    ExpectRange(0, 0x100);
    // 0x100 bytes at 0x40 a block make four marked blocks.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3}), MarkedBlocks());
    EXPECT_TRUE(run.Cmd(ID_FILE_MERGE)->isEnabled());
    EXPECT_TRUE(run.Cmd(ID_FILE_SAVE)->isEnabled());
    EXPECT_EQ(files.path() + "/", run.Settings().m_strLoadPath) << "the folder chosen is remembered";
    run.app.SaveSettings(run.IniPath());
    // Searching with the CRLF makes the whole value count: a longer path that starts with this
    // folder would not match.
    EXPECT_NE(std::string::npos, zxtest::ReadText(run.IniPath()).find("LoadPath=" + files.path() + "/\r\n"))
        << "and kept in the settings for the next run";

    // File Start 80 skips the first 0x80 of the 0x100 bytes. The other 0x80, which count from 0x80
    // up, land at 0x1000, so the range ends at 0x1080.
    Load(ID_FILE_OPEN, "a.bin", {"80", nullptr, "1000"});
    EXPECT_EQ(QString::fromStdString(files.path()), openedIn) << "the next dialog starts there";
    EXPECT_EQ(Counting(0x80, 0x80), run.Bytes(0x1000, 0x80));
    // The first load had filled 0 to 0xFF, so finding 0xFF there shows that its bytes are gone.
    EXPECT_TRUE(Erased(0, 0x1000)) << "Open erases first";
    ExpectRange(0x1000, 0x1080);
}

TEST_F(FileCommands, FailedLoadsAreToldWithTheirPlace)
{
    ASSERT_TRUE(run.started);
    zxtest::WriteBytes(File("a.bin"), Counting(0x100));
    std::string bad = SRecordFile(0, Counting(0x20));
    std::string line = SRecordLine(3, 0x20, {1, 2});
    // The line ends in CRLF, so the third character from the end is the last checksum digit.
    // Swapping it for a different digit spoils the checksum and leaves the address and data as
    // they were.
    line[line.size() - 3] = line[line.size() - 3] == '0' ? '1' : '0';
    // The trailer S9030000FC with its CRLF is 12 characters long.
    bad.insert(bad.size() - 12, line);
    zxtest::WriteText(File("bad.mot"), bad);
    zxtest::WriteText(File("text.mot"), "hello\r\n");
    // Intel HEX: a wrong checksum on line 3, a bad digit on line 2, a file cut before its end.
    const std::string data = zxtest::IHexRecord(0, 0, Counting(0x10)) + "\r\n";
    // The third line holds 02 00 10 00 01 02, which adds up to 0x15, so its checksum should be
    // 0xEB. The last argument, 1, makes it EC, and the message quotes both values.
    zxtest::WriteText(File("sum.hex"), data + data + zxtest::IHexRecord(0, 0x10, {1, 2}, 1) + "\r\n" +
                                           zxtest::kIHexEnd + "\r\n");
    // The colon is column 1, the count takes 2-3, the address 4-7 and the type 8-9, so the G
    // stands in column 10.
    zxtest::WriteText(File("digit.hex"), data + ":02002000G102DB\r\n" + zxtest::kIHexEnd + "\r\n");
    zxtest::WriteText(File("cut.hex"), data + data);
    // ELF: two load segments on the same addresses, and an object file that is not linked.
    zxtest::ElfSpec elf;
    // The segments run at different addresses, but their load addresses meet: 0 to 0x1F, and 0x10
    // to 0x17. The clash is thus judged by where the bytes are placed and not by where they run.
    elf.segments = {zxtest::ElfLoad(0, 0, Counting(0x20)), zxtest::ElfLoad(0x0C000000, 0x10, Counting(8))};
    zxtest::WriteBytes(File("over.elf"), zxtest::BuildElf(elf).bytes);
    // The overlapping segments stay in the file, so the message about the type also shows that the
    // type is checked before the segments.
    elf.type = 1;
    zxtest::WriteBytes(File("object.o"), zxtest::BuildElf(elf).bytes);
    // message is compared with the box's whole text, while detail needs to be just a part of the
    // box's details, which must also name the file.
    struct Case {
        const char* name;
        LoadFields fields;
        const char* message;
        std::string detail;
    };
    // File Start 100 is exactly the size of a.bin, the first value that is too big. The second
    // sum.hex case sets Size to 10, which would leave out the bad record at address 0x10, yet the
    // load must fail all the same: the checksums count for the whole file.
    const Case cases[] = {
        {"a.bin", {"100"}, kTextBinaryFailed, "File Start 00000100 lies at or past the end of the file."},
        {"bad.mot", {}, kTextSRecordChecksum, "Line 4: the checksum of this record is wrong."},
        {"text.mot", {}, kTextSRecordFailed, "Line 1 is not an S-record, and the file holds none."},
        {"missing.mot", {}, kTextSRecordFailed, zx::ErrorText(ENOENT)},
        {"sum.hex", {}, "Failed to load Intel HEX file.\nLine 3: wrong checksum EC, the record's bytes give EB.",
         "Line 3: wrong checksum"},
        {"digit.hex", {}, "Failed to load Intel HEX file.\nLine 2: character that is no hex digit at column 10.",
         "Line 2: character"},
        {"cut.hex", {}, "Failed to load Intel HEX file.\nNo end-of-file record (01): the file may have been cut short.",
         "No end-of-file record"},
        {"sum.hex", {nullptr, "10"}, "Failed to load Intel HEX file.\nLine 3: wrong checksum EC, the record's bytes give EB.",
         "Line 3"},
        {"over.elf", {}, "Failed to load ELF file.\nSegments 0 and 1 both place bytes at 00000010-00000017 (29-bit "
         "addresses).", "Segments 0 and 1"},
        {"object.o", {}, "Failed to load ELF file.\nELF type 1, a relocatable object, not an executable (type 2): only "
         "linked executables are read.", "ELF type 1"},
    };
    for (const Case& c : cases) {
        // A good load first, so that the image holds data and Save is enabled. Without it the
        // checks for an erased image and a disabled Save would pass even if the failed load did
        // nothing.
        Load(ID_FILE_OPEN, "a.bin");
        // Made anew for each case, after the good load, so that it holds the failing load's box
        // and no other.
        MessageLog log;
        if (std::string(c.name) == "missing.mot") {
            // The dialog only takes files that exist: the file goes between choosing and loading.
            zxtest::WriteText(File(c.name), "S9030000FC\r\n");
            hwtest::WhenModal([&](QWidget* w) {
                auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ChooseFile(*static_cast<QFileDialog*>(w), name, c.name);
                std::filesystem::remove(File(c.name));
                // done() closes the dialog without the check for an existing file that accepting
                // through Enter would make, so the loader itself meets the missing file.
                static_cast<QDialog*>(w)->done(QDialog::Accepted);
            });
            run.Cmd(ID_FILE_OPEN)->trigger();
        } else {
            Load(ID_FILE_OPEN, c.name, c.fields);
        }
        // An ASSERT, because the lines below index the first box.
        ASSERT_EQ(1u, log.boxes.size()) << c.name;
        EXPECT_EQ(std::string(c.message), log.boxes[0].text.toStdString()) << c.name;
        EXPECT_EQ(QMessageBox::Critical, log.boxes[0].icon);
        EXPECT_TRUE(log.boxes[0].detail.contains(QString::fromStdString(File(c.name)))) << c.name;
        EXPECT_TRUE(log.boxes[0].detail.contains(QString::fromStdString(c.detail)))
            << c.name << ": " << log.boxes[0].detail.toStdString();
        EXPECT_TRUE(Erased(0, 0x20000)) << c.name << ": a failed Open leaves the image erased";
        EXPECT_FALSE(run.Cmd(ID_FILE_SAVE)->isEnabled()) << c.name;
    }
}

// The content chooses the reader: a first record line starting with ':' is Intel HEX and the
// ELF magic ELF whatever the name, S-records named .hex stay S-records, and a name ending in
// BIN is always binary.
TEST_F(FileCommands, TheLoaderFollowsTheContentAndANameEndingInBin)
{
    ASSERT_TRUE(run.started);
    const std::vector<uint8_t> bytes = Counting(0x40, 0x30);
    const std::string ihex = zxtest::IHexRecord(0, 0, bytes) + "\r\n" + zxtest::kIHexEnd + "\r\n";
    zxtest::WriteBytes(File("image.Bin"), bytes);
    zxtest::WriteText(File("image.hex"), SRecordFile(0, bytes));
    zxtest::WriteText(File("image.s19"), SRecordFile(0, bytes, 1));
    zxtest::WriteText(File("intel.mot"), ihex);
    // No ending, and an empty line in front: the reader has to pass blank lines to find the colon.
    zxtest::WriteText(File("intel"), "\r\n" + ihex);
    // Cut to 0x40 characters, so that the expected bytes are the text's own characters and the
    // range is the same as in the other cases.
    zxtest::WriteText(File("colon.bin"), ihex.substr(0, 0x40));
    zxtest::ElfSpec elf;
    // Runs at 0x0C000000 but loads at 0, so its bytes are looked for at the same place as the
    // other files' bytes.
    elf.segments = {zxtest::ElfLoad(0x0C000000, 0, bytes)};
    zxtest::WriteBytes(File("linked.mot"), zxtest::BuildElf(elf).bytes);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<uint8_t> colon(ihex.begin(), ihex.begin() + 0x40);
    for (const Case& c : {Case{"image.Bin", bytes}, Case{"image.hex", bytes}, Case{"image.s19", bytes},
                          Case{"intel.mot", bytes}, Case{"intel", bytes}, Case{"colon.bin", colon},
                          Case{"linked.mot", bytes}}) {
        Load(ID_FILE_OPEN, c.name);
        EXPECT_EQ(c.bytes, run.Bytes(0, 0x40)) << c.name;
        ExpectRange(0, 0x40);
    }
}

// For S-records, Size counts from File Start in the file's addresses and not from the first data
// byte. With File Start left alone, 1080 ends the range at 0x1080, although the bytes up to 0x10FF
// are placed too.
TEST_F(FileCommands, SRecordSizeCutsTheRangeButNotThePlacedBytes)
{
    ASSERT_TRUE(run.started);
    const std::vector<uint8_t> bytes = Counting(0x100, 7);
    zxtest::WriteText(File("a.mot"), SRecordFile(0x1000, bytes));
    Load(ID_FILE_OPEN, "a.mot", {nullptr, "1080"});
    EXPECT_EQ(bytes, run.Bytes(0x1000, 0x100));
    ExpectRange(0x1000, 0x1080);
    // The marks follow the range and not the bytes: 0x1000 to 0x1080 is blocks 0x40 and 0x41,
    // while the data placed reaches into block 0x43.
    EXPECT_EQ((std::vector<uint32_t>{0x40, 0x41}), MarkedBlocks());

    MessageLog log;
    // Size 80 ends the range below the first record at 0x1000, so nothing is left in it and the
    // load counts as failed. Unlike a file that cannot be read, this one leaves its bytes in the
    // image.
    Load(ID_FILE_OPEN, "a.mot", {nullptr, "80"});
    EXPECT_EQ(QStringList{kTextSRecordFailed}, log.Texts());
    EXPECT_EQ(bytes, run.Bytes(0x1000, 0x100)) << "placed all the same";
    EXPECT_FALSE(run.Cmd(ID_FILE_SAVE)->isEnabled());
}

TEST_F(FileCommands, MergeKeepsTheFirstFileAndForgetsTypingOnlyForSRecords)
{
    ASSERT_TRUE(run.started);
    zxtest::WriteText(File("first.mot"), SRecordFile(0, Counting(0x40, 0x10)));
    zxtest::WriteBytes(File("second.bin"), Counting(0x20, 0xA0));
    zxtest::WriteText(File("third.mot"), SRecordFile(0x200, Counting(0x10, 0xC0)));
    Load(ID_FILE_OPEN, "first.mot");
    run.FocusView();
    // One digit changes the high half of the byte at the caret, here 0x10 to 0x50, and gives Undo
    // one step.
    run.Type("5");
    EXPECT_TRUE(run.Cmd(ID_EDIT_UNDO)->isEnabled());

    Load(ID_FILE_MERGE, "second.bin", {nullptr, nullptr, "100"});
    EXPECT_EQ(QStringLiteral("Merge"), openedTitle);
    EXPECT_EQ(0x50, run.Bytes(0, 1)[0]) << "the typed nibble stays";
    EXPECT_EQ(Counting(0x3F, 0x11), run.Bytes(1, 0x3F)) << "the first file is kept";
    EXPECT_EQ(Counting(0x20, 0xA0), run.Bytes(0x100, 0x20));
    // The range spans both files and the gap between them: 0 to 0x3F from the first, 0x100 to
    // 0x11F from the second.
    ExpectRange(0, 0x120);
    ASSERT_TRUE(run.Cmd(ID_EDIT_UNDO)->isEnabled()) << "a binary merge keeps the history";
    run.Cmd(ID_EDIT_UNDO)->trigger();
    // The step made before the merge still applies to the right byte after it.
    EXPECT_EQ(0x10, run.Bytes(0, 1)[0]);

    run.FocusView();
    // The undo above used up the one step, so a new one is typed. Otherwise Undo would be disabled
    // whatever the merge did.
    run.Type("7");
    Load(ID_FILE_MERGE, "third.mot");
    EXPECT_FALSE(run.Cmd(ID_EDIT_UNDO)->isEnabled()) << "an S-record merge empties it";
    EXPECT_FALSE(run.Cmd(ID_EDIT_REDO)->isEnabled());
    EXPECT_EQ(Counting(0x10, 0xC0), run.Bytes(0x200, 0x10));
    ExpectRange(0, 0x210);
}

TEST_F(FileCommands, SavesWriteTheStretchAsObjcopyReadsIt)
{
    ASSERT_TRUE(run.started);
    ZX_REQUIRE_PEERS("objcopy");
    zxtest::WriteBytes(File("a.bin"), Counting(0x100));
    Load(ID_FILE_OPEN, "a.bin");

    Save("all", 0);
    EXPECT_EQ(QString::fromStdString(run.Dir()), savedIn + "/") << "SavePath starts as the program folder";
    std::vector<std::string> lines = Lines(zxtest::ReadText(File("all.mot")));
    // 0x100 bytes at 16 a record make the 16 records.
    ASSERT_EQ(18u, lines.size()) << "header, 16 records, trailer";
    EXPECT_EQ("S9030000FC", lines.back());
    // S3 is a record with a 4-byte address, and its count 0x15 is 21: 4 address bytes, 16 data
    // bytes and the checksum. The digit that changes is the address's second last, for 0x00, 0x10
    // and so on to 0xF0.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0, lines[1 + i].compare(0, 12, "S315000000" + std::string(1, "0123456789ABCDEF"[i]) + "0"))
            << lines[1 + i];
    EXPECT_EQ(Counting(0x100), ObjcopyImage("all.mot"));
    EXPECT_EQ(files.path() + "/", run.Settings().m_strSavePath);

    // Covers 0x08 to 0x27. The records start at File Start and are not lined up to 16, so they lie
    // at 0x08 and 0x18.
    Save("part", 0, "8", "20");
    lines = Lines(zxtest::ReadText(File("part.mot")));
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(0, lines[1].compare(0, 12, "S31500000008"));
    EXPECT_EQ(0, lines[2].compare(0, 12, "S31500000018"));
    EXPECT_EQ(Counting(0x20, 8), ObjcopyImage("part.mot"));

    // Data only at 0x1000-0x10FF.
    Load(ID_FILE_OPEN, "a.bin", {nullptr, nullptr, "1000"});
    Save("gap", 0);
    lines = Lines(zxtest::ReadText(File("gap.mot")));
    EXPECT_EQ(18u, lines.size()) << "only blocks 0x40 to 0x43";
    EXPECT_EQ(Counting(0x100), ObjcopyImage("gap.mot"));
    // A binary file has no addresses, so this save starts at 0 and fills the 0x1000 bytes before
    // the data with 0xFF.
    Save("gap", 1);
    const std::vector<uint8_t> bin = zxtest::ReadBytes(File("gap.bin"));
    // An ASSERT, because the iterators below would run past the end of a shorter file.
    ASSERT_EQ(0x1100u, bin.size());
    EXPECT_TRUE(std::all_of(bin.begin(), bin.begin() + 0x1000, [](uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::equal(bin.begin() + 0x1000, bin.end(), Counting(0x100).begin()));
}

// Files objcopy wrote: one past 64 KiB from address 0 (segment records), one high up (linear
// records) merged under a name that says nothing, File Start picking its address; the Intel HEX
// save reads back through objcopy as the image's marked blocks.
TEST_F(FileCommands, IntelHexFromObjcopyOpensMergesAndSavesBack)
{
    ASSERT_TRUE(run.started);
    ZX_REQUIRE_PEERS("objcopy");
    // More than 64 KiB, so the 16-bit address in a record cannot reach all of it and both sides
    // must handle address extension records. The fixed seeds keep the data the same from run to
    // run.
    const std::vector<uint8_t> big = zxtest::RandomBytes(0x12000, 21);
    const std::vector<uint8_t> small = zxtest::RandomBytes(0x800, 22);
    zxtest::WriteBytes(File("big.bin"), big);
    zxtest::WriteBytes(File("small.bin"), small);
    ASSERT_EQ(0, zxtest::RunCommand("objcopy -I binary -O ihex " + zxtest::Quote(File("big.bin")) + " " +
                                    zxtest::Quote(File("fw.hex"))));
    ASSERT_EQ(0, zxtest::RunCommand("objcopy -I binary -O ihex --change-addresses 0x01230000 " +
                                    zxtest::Quote(File("small.bin")) + " " + zxtest::Quote(File("high.txt"))));
    // Makes sure the input tests what it should: the upper half 0123 needs a linear record. Its
    // bytes 02, 04, 01 and 23 add up to 0x2A, hence the checksum D6.
    ASSERT_NE(std::string::npos, zxtest::ReadText(File("high.txt")).find(":020000040123D6"))
        << "objcopy wrote a linear address record";

    Load(ID_FILE_OPEN, "fw.hex");
    EXPECT_EQ(big, run.Bytes(0, 0x12000));
    EXPECT_TRUE(Erased(0x12000, 0x20000));
    ExpectRange(0, 0x12000);

    run.FocusView();
    run.Type("5");
    // File Start is the data's address in the file and Buffer Start its place in the image, so
    // 0x01230000 lands at 0x14000.
    Load(ID_FILE_MERGE, "high.txt", {"01230000", nullptr, "14000"});
    EXPECT_EQ(small, run.Bytes(0x14000, 0x800));
    // Compared from byte 1 on, as the digit typed has changed byte 0.
    EXPECT_EQ(std::vector<uint8_t>(big.begin() + 1, big.end()), run.Bytes(1, 0x11FFF)) << "the first file is kept";
    // The low half is whatever the random data put there, so the high digit alone is compared.
    EXPECT_EQ(0x50, run.Bytes(0, 1)[0] & 0xF0) << "typing outside the merged data stays";
    EXPECT_FALSE(run.Cmd(ID_EDIT_UNDO)->isEnabled()) << "a record merge empties the history, as S-records do";
    ExpectRange(0, 0x14800);

    Save("out", 2);
    const std::string saved = zxtest::ReadText(File("out.hex"));
    const std::vector<std::string> lines = Lines(saved);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(":020000040000FA", lines.front());
    EXPECT_EQ(":00000001FF", lines.back());
    EXPECT_NE(std::string::npos, saved.find(":020000040001F9\r\n")) << "a linear record at 64 KiB";
    // 0x12800 / 16 gives 0x1280 records, or 4736. Address records start with ":02" and are not
    // counted. Writing the gap from 0x12000 to 0x13FFF would add 512.
    EXPECT_EQ((0x12000u + 0x800u) / 16, std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                  return l.compare(0, 3, ":10") == 0;
              })) << "the blocks without data are not written";
    // Filling the holes with 0xFF makes the gap compare equal to the erased part of the image.
    ASSERT_EQ(0, zxtest::RunCommand("objcopy -I ihex -O binary --gap-fill 0xff " + zxtest::Quote(File("out.hex")) +
                                    " " + zxtest::Quote(File("back.bin"))));
    EXPECT_EQ(run.Bytes(0, 0x14800), zxtest::ReadBytes(File("back.bin")));

    // A stretch of it: File Start and Size cut the records as they cut S-records.
    Save("part", 2, "11ff8", "10");
    // The stretch asked for runs to 0x12008, but the first file's data ends at 0x12000, so one
    // record of 8 bytes is left. It lies at 0x1FF8 under the upper half 0001.
    EXPECT_EQ((std::vector<std::string>{":020000040001F9", zxtest::IHexRecord(0, 0x1FF8, run.Bytes(0x11FF8, 8)),
                                        ":00000001FF"}),
              Lines(zxtest::ReadText(File("part.hex"))));
}

TEST_F(FileCommands, AFailedSaveTellsTheFileAndReasonAndKeepsTheOldFile)
{
    ASSERT_TRUE(run.started);
    zxtest::WriteBytes(File("a.bin"), Counting(0x100));
    Load(ID_FILE_OPEN, "a.bin");
    // S-records and binary each get a file that is already there. The full name makes Save answer
    // the question about overwriting with Yes, so the write is really tried.
    for (int type : {0, 1}) {
        const std::string name = type ? "old.bin" : "old.mot";
        zxtest::WriteText(File(name), "old contents");
        // Read-only, so that opening the file for writing fails with EACCES, whose system text the
        // box must show.
        ASSERT_TRUE(zxtest::SetMode(File(name), 0444));
        MessageLog log;
        Save(name, type);
        ASSERT_EQ(1u, log.boxes.size()) << name;
        EXPECT_EQ(QMessageBox::Critical, log.boxes[0].icon);
        EXPECT_TRUE(log.boxes[0].text.contains(QString::fromStdString(File(name)))) << log.boxes[0].text.toStdString();
        EXPECT_TRUE(log.boxes[0].text.contains(QString::fromStdString(zx::ErrorText(EACCES)))) << log.boxes[0].text.toStdString();
        EXPECT_EQ("old contents", zxtest::ReadText(File(name)));
        // A save disables the window while it runs, and a failing one must enable it again too.
        EXPECT_TRUE(run.Frame().isEnabled());
    }
}

// Go to Symbol lists the symbols of the ELF file opened, narrowed as the filter is typed, the
// arrow keys moving the choice from the filter; the one chosen puts the caret where its bytes
// lie: a .data variable in flash, where the load put it, not in RAM where it runs. Another
// file's Open takes the symbols away.
TEST_F(FileCommands, GoToSymbolPutsTheCaretWhereTheSymbolsBytesLie)
{
    ASSERT_TRUE(run.started);
    QAction* go = run.app.Symbols()->Command();
    EXPECT_FALSE(go->isEnabled());
    zxtest::ElfSpec elf;
    // .text loads where it runs. .data runs at 0x0C000000 but its bytes are placed at 0x1100, so
    // counter, 0x10 into it, lies at 0x1110.
    elf.segments = {zxtest::ElfLoad(0x1000, 0x1000, Counting(0x40)),
                    zxtest::ElfLoad(0x0C000000, 0x1100, Counting(0x20, 0x80), 0x40)};
    elf.sections = {zxtest::ElfSectionEntry(".text", 1, 6, 0x1000, 0, 0, 0x40),
                    zxtest::ElfSectionEntry(".data", 1, 3, 0x0C000000, 1, 0, 0x20)};
    elf.symbols = {zxtest::ElfSymbolEntry("start", 0x1000, 0x10, 1), zxtest::ElfSymbolEntry("dead", 0x1030, 4, 1),
                   zxtest::ElfSymbolEntry("counter", 0x0C000010, 4, 2, 0x11)};
    zxtest::WriteBytes(File("prog.elf"), zxtest::BuildElf(elf).bytes);
    zxtest::WriteText(File("a.mot"), SRecordFile(0, Counting(0x10)));
    Load(ID_FILE_OPEN, "prog.elf");
    EXPECT_TRUE(go->isEnabled());

    struct Case {
        const char* typed;
        int downs;             // arrow-down presses in the filter
        int listed;
        uint32_t caretOffset;
    };
    // The list runs start, dead, counter, with its first row chosen to begin with. "COUNT" matches
    // counter whatever the case of the letters. "e" leaves dead and counter, so one press down
    // reaches counter. An empty filter lists all three, and one press down reaches dead.
    for (const Case& c : {Case{"COUNT", 0, 1, 0x1110}, Case{"e", 1, 2, 0x1110}, Case{"", 1, 3, 0x1030}}) {
        bool shown = false;
        hwtest::WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CSymbolDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            shown = true;
            auto* filter = Ctl<QLineEdit>(*dlg, CSymbolDlg::kIdFilter);
            auto* list = Ctl<QListWidget>(*dlg, CSymbolDlg::kIdList);
            TypeInto(filter, QString::fromLatin1(c.typed));
            EXPECT_EQ(list->count(), c.listed) << c.typed;
            for (int i = 0; i < c.downs; ++i)
                QTest::keyClick(filter, Qt::Key_Down);
            PressEnterIn(filter);
        });
        // The shortcut is sent as a key, so the view needs the focus first. The caret is read once
        // the dialog has closed.
        run.FocusView();
        run.Key(Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(shown) << c.typed;
        EXPECT_EQ(run.View().CaretOffset(), c.caretOffset) << c.typed;
    }

    // S-records carry no symbols, so the command must go back to disabled and not keep those of
    // prog.elf.
    Load(ID_FILE_OPEN, "a.mot");
    EXPECT_FALSE(go->isEnabled());
}

TEST_F(FileCommands, ADroppedFileOpensWithTheDialogsDefaults)
{
    ASSERT_TRUE(run.started);
    zxtest::WriteText(File("drop.mot"), SRecordFile(0x10, Counting(0x30)));
    zxtest::WriteBytes(File("drop.bin"), Counting(0x20, 0x80));
    zxtest::ElfSpec elf;
    elf.segments = {zxtest::ElfLoad(0x0C000000, 0x40, Counting(0x18, 0x60))};
    zxtest::WriteBytes(File("drop.elf"), zxtest::BuildElf(elf).bytes);
    run.FocusView();
    // Gives Undo a step before the drops, so that the check after the loop has something to find
    // emptied.
    run.Type("1");
    struct Case {
        const char* name;
        uint32_t at;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c : {Case{"drop.mot", 0x10, Counting(0x30)}, Case{"drop.bin", 0, Counting(0x20, 0x80)},
                          Case{"drop.elf", 0x40, Counting(0x18, 0x60)}}) {
        const char* name = c.name;
        // The events take the data as a plain pointer and do not own it, so it has to outlive both
        // and is deleted after the drop.
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(QString::fromStdString(File(name)))});
        const QPointF at(run.View().geometry().center());
        // Qt sends a drop to a widget that has accepted the enter event first, so the test sends
        // the two in that order and checks both.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&run.Frame(), &enter);
        EXPECT_TRUE(enter.isAccepted()) << name;
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&run.Frame(), &drop);
        EXPECT_TRUE(drop.isAccepted()) << name;
        delete data;
        EXPECT_EQ(c.bytes, run.Bytes(c.at, static_cast<uint32_t>(c.bytes.size()))) << name;
        // The order of the cases gives this its worth: drop.mot fills 0x10 to 0x3F and drop.bin
        // just 0 to 0x1F, so bytes of the first left at 0x20 would show.
        EXPECT_TRUE(Erased(c.at + static_cast<uint32_t>(c.bytes.size()), 0x20000)) << name << ": erased as by Open";
        ExpectRange(c.at, c.at + static_cast<uint32_t>(c.bytes.size()));
    }
    EXPECT_FALSE(run.Cmd(ID_EDIT_UNDO)->isEnabled());
    EXPECT_EQ(0, run.View().CaretUnit());
    EXPECT_EQ(files.path() + "/", run.Settings().m_strLoadPath);
}

// Every dialog and box of the file and edit commands, the command carried out, failing or
// cancelled, gives the keys back to the control that had them: the view, or the bar's field
// the user was in. A save disables the window meanwhile, which alone loses the focus.
TEST_F(FileCommands, EveryCommandGivesTheKeysBackWhereTheyWere)
{
    ASSERT_TRUE(run.started);
    zxtest::WriteBytes(File("a.bin"), Counting(0x100));
    zxtest::WriteText(File("b.mot"), SRecordFile(0x200, Counting(0x10)));
    zxtest::WriteText(File("locked.mot"), "old");
    ASSERT_TRUE(zxtest::SetMode(File("locked.mot"), 0444));
    Load(ID_FILE_OPEN, "a.bin");

    // Makes a command to run later, from the table. The number is captured by value because the
    // maker has returned by then.
    const auto cancelled = [this](int command) {
        return [this, command] {
            hwtest::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
            run.Cmd(command)->trigger();
        };
    };
    // Enter in the dialog's field, the fill's value typed first.
    const auto accepted = [this](int command) {
        return [this, command] {
            hwtest::WhenModal([](QWidget* w) {
                // Null in dialogs other than the fill, where Enter then goes to the first line
                // edit found.
                auto* value = zx::FindControl<QLineEdit>(w, CMemFillDlg::kIdValue);
                if (value)
                    TypeInto(value, QStringLiteral("5a"));
                QTest::keyClick(value ? value : w->findChild<QLineEdit*>(), Qt::Key_Return);
            });
            run.Cmd(command)->trigger();
        };
    };
    // The boxes themselves, not the recorded ones: they take the keys as a user sees them.
    // The dialogs before a box, and a question with other buttons, pass it by.
    const auto realBox = [](QMessageBox::StandardButton answer, const std::function<void()>& command) {
        return [answer, command] {
            // Puts the default handler back for this scope, so that real boxes come up. The one
            // set before returns when the scope ends.
            const zx::CScopedMessageHandler realBoxes{zx::MessageHandler()};
            auto answered = std::make_shared<bool>(false);
            // The command blocks in the box's own event loop, and a timer still fires there. It is
            // started before the command for that reason.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&poll, answered, answer] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                // A file dialog is no QMessageBox and gives null here. The overwrite question has
                // no OK button, so a search for OK leaves it to the handler in Save.
                if (box && box->isVisible() && box->button(answer)) {
                    // Stopped before the click, so that a further tick cannot answer a second box.
                    poll.stop();
                    *answered = true;
                    box->button(answer)->click();
                }
            });
            poll.start(10);
            command();
            EXPECT_TRUE(*answered) << "no box";
        };
    };
    QWidget* view = &run.View();
    QWidget* size = run.Ctl<QWidget>(IDC_SIZE);
    QWidget* endian = run.Ctl<QWidget>(IDC_ENDIAN);
    struct Case {
        const char* name;
        QWidget* focus;
        std::function<void()> command;
    };
    // The rows run in this order on one program, each on the image the ones before it left. File
    // Start 200 lies past the end of the 0x100 bytes of a.bin, which is what makes the merge fail.
    const Case cases[] = {
        {"Open", view, [this] { Load(ID_FILE_OPEN, "a.bin"); }},
        {"Open cancelled", view, cancelled(ID_FILE_OPEN)},
        {"Merge", view, [this] { Load(ID_FILE_MERGE, "b.mot"); }},
        {"Merge cancelled", view, cancelled(ID_FILE_MERGE)},
        {"Merge failing", view, realBox(QMessageBox::Ok, [this] { Load(ID_FILE_MERGE, "a.bin", {"200"}); })},
        {"Save S-records", view, [this] { Save("s1", 0); }},
        {"Save binary", view, [this] { Save("b1", 1); }},
        {"Save from the Size field", size, [this] { Save("s2", 0); }},
        {"Save from the byte order", endian, [this] { Save("b2", 1); }},
        {"Save cancelled", view, cancelled(ID_FILE_SAVE)},
        {"Save failing", view, realBox(QMessageBox::Ok, [this] { Save("locked.mot", 0); })},
        {"Memory fill", view, accepted(ID_MEMORY_FILL)},
        {"Memory fill cancelled", view, cancelled(ID_MEMORY_FILL)},
        {"Address jump", view, accepted(ID_ADDRESS_JUMP)},
        {"Address jump cancelled", view, cancelled(ID_ADDRESS_JUMP)},
        {"Find", view, [this] {
             hwtest::WhenModal([](QWidget* w) {
                 auto* pattern = zx::FindControl<QLineEdit>(w, CFindDlg::kIdPattern);
                 TypeInto(pattern, QStringLiteral("ff"));
                 QTest::keyClick(pattern, Qt::Key_Return);
             });
             run.Cmd(ID_EDIT_FIND)->trigger();
         }},
        {"Find cancelled", view, cancelled(ID_EDIT_FIND)},
        {"Checksum", view, cancelled(ID_TOOLS_CHECKSUM)},
        {"Exit, the question cancelled", view, realBox(QMessageBox::Cancel, [this] { run.Cmd(ID_APP_EXIT)->trigger(); })},
        {"About", view, cancelled(ID_APP_ABOUT)},
    };
    for (const Case& c : cases) {
        run.FocusView();
        // Set after FocusView, so that the rows for the bar's fields start there and not in the
        // view.
        c.focus->setFocus();
        // If the control never had the focus, comparing it afterwards would say nothing about the
        // command.
        ASSERT_TRUE(c.focus->hasFocus()) << c.name;
        c.command();
        // Covers the cancelled exit, which must leave the window open, and the saves, which must
        // enable it again.
        EXPECT_TRUE(run.Frame().isVisible() && run.Frame().isEnabled()) << c.name;
        // Offscreen, the focus is per window: it shows once the frame is active again.
        run.Frame().activateWindow();
        QApplication::setActiveWindow(&run.Frame());
        // May be null when nothing has the focus, so the message below tests it before asking for
        // the name.
        const QWidget* now = QApplication::focusWidget();
        EXPECT_EQ(c.focus, now) << c.name << ": the keys went to " << (now ? now->objectName().toStdString() : "nothing");
    }
    // And the next digit typed lands at the caret.
    run.FocusView();
    // Away from offset 0, so that a caret sent back to the start by the save would be noticed.
    run.View().MoveCaret(0x10, false, false);
    Save("s3", 0);
    QApplication::setActiveWindow(&run.Frame());
    // At digit 0 the next key sets the high half of the byte, which is what the mask below looks
    // at. The low half depends on what the commands above left there.
    ASSERT_EQ(0, run.View().CaretDigit());
    run.Key(Qt::Key_7);
    EXPECT_EQ(0x70, run.Bytes(0x10, 1)[0] & 0xF0);
}

} // namespace
