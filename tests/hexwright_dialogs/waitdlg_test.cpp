// The wait window of the record saves (S-records and Intel HEX): it lets events run only every 16 ms or so, keeps the
// main window disabled while the save runs, and Cancel ends the save with a well-formed file.

#include "hexwright/dialogs/waitdlg.h"

#include "common/ihex.h"
#include "hexwright/core/imagedocument.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "tests/hexwright_dialogs/dialogtest.h"
#include "tests/support/files.h"
#include "tests/support/processes.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <sstream>
#include <thread>

using namespace hwtest;

namespace {

class WaitDlgTest : public NoUnexpectedBoxes {
protected:
    // An image of the given size, every block marked, with bytes that vary.
    void StartImage(uint32_t size)
    {
        ASSERT_TRUE(doc.Reserve());
        ASSERT_TRUE(doc.Grow(size));
        doc.Clear();
        // Set up behind the document's back.
        uint8_t* image = const_cast<uint8_t*>(doc.Image());
        for (uint32_t i = 0; i < size; ++i)
            image[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
        doc.MarkBlocks(0, size);
        ASSERT_TRUE(doc.SetSize(size));
    }

    zx::CImageDocument doc;
    const zx::CImageParams& params = doc.Params();
    zxtest::TempDir dir;
};

TEST_F(WaitDlgTest, EventsRunAboutEvery16MsNotAtEveryBlock)
{
    CWaitDlg wait(nullptr);
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    for (int i = 0; i < 63; ++i)
        EXPECT_FALSE(wait.StopRequested());
    EXPECT_EQ(0, ran) << "no events between two looks at the clock";
    std::this_thread::sleep_for(std::chrono::milliseconds(CWaitDlg::kPumpIntervalMs + 4));
    EXPECT_FALSE(wait.StopRequested());
    EXPECT_EQ(1, ran) << "the 64th poll after 16 ms runs them";
    QTimer::singleShot(0, [&] { ++ran; });
    for (int i = 0; i < 64; ++i)
        wait.StopRequested();
    EXPECT_EQ(1, ran) << "not again before another 16 ms have passed";
}

TEST_F(WaitDlgTest, ShowsTheTextAndTheProgress)
{
    CWaitDlg wait(nullptr);
    wait.SetText(QString::fromLatin1(kTextSaving));
    wait.Progress(42, 100);
    EXPECT_EQ(QString::fromLatin1(kTextCaption), wait.windowTitle());
    EXPECT_EQ(QString::fromLatin1(kTextSaving), Ctl<QLabel>(wait, CWaitDlg::kIdText)->text());
    EXPECT_EQ(42, Ctl<QProgressBar>(wait, CWaitDlg::kIdProgress)->value());
    EXPECT_EQ(100, Ctl<QProgressBar>(wait, CWaitDlg::kIdProgress)->maximum());
    EXPECT_FALSE(wait.isModal());
}

// Both record forms: the file, its trailer, how a line of 16 data bytes begins and objcopy's
// name for the form.
struct RecordForm {
    zx::ImageFormat format;
    const char* name;
    const char* trailer;
    const char* dataLine;
    const char* objcopy;
};

size_t CountLines(const std::string& text, const std::string& prefix)
{
    std::istringstream lines(text);
    size_t n = 0;
    for (std::string line; std::getline(lines, line);)
        n += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}

TEST_F(WaitDlgTest, CancelLeavesAWellFormedFileAndTheWindowEnabled)
{
    StartImage(0x2000000);
    const RecordForm forms[] = {{zx::ImageFormat::SRecord, "cut.mot", "S9030000FC\r\n", "S315", "srec"},
                                {zx::ImageFormat::IntelHex, "cut.hex", zx::kIHexEndRecord, ":10", "ihex"}};
    for (const RecordForm& form : forms) {
        QMainWindow main;
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        bool mainEnabledDuringSave = true;
        bool waitShown = false;
        bool pressed = false;
        // Looks at every pump of the save; once some blocks are written, the user presses Cancel.
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* wait = main.findChild<CWaitDlg*>();
            if (pressed || !wait || Ctl<QProgressBar>(*wait, CWaitDlg::kIdProgress)->value() == 0)
                return;
            pressed = true;
            mainEnabledDuringSave = main.isEnabled();
            waitShown = wait->isVisible() && wait->isEnabled() &&
                        Ctl<QLabel>(*wait, CWaitDlg::kIdText)->text() == QString::fromLatin1(kTextSaving);
            QTest::mouseClick(Ctl<QPushButton>(*wait, CWaitDlg::kIdCancel), Qt::LeftButton);
        });
        poll.start();
        const std::string path = dir.file(form.name);
        EXPECT_EQ(0u, SaveRecordsWithProgress(&main, doc, path, 0, params.m_dwSize, form.format));
        poll.stop();
        ASSERT_TRUE(pressed) << form.name;
        EXPECT_FALSE(mainEnabledDuringSave) << form.name;
        EXPECT_TRUE(waitShown) << form.name;
        EXPECT_TRUE(main.isEnabled()) << form.name;
        EXPECT_EQ(nullptr, main.findChild<CWaitDlg*>()) << form.name;

        const std::string text = zxtest::ReadText(path);
        const std::string trailer = form.trailer;
        ASSERT_GT(text.size(), trailer.size()) << form.name;
        EXPECT_EQ(trailer, text.substr(text.size() - trailer.size())) << form.name << ": the trailer ends a cancelled save";
        const size_t records = CountLines(text, form.dataLine);
        EXPECT_GT(records, 0u) << form.name;
        EXPECT_LT(records, params.m_dwSize / 16) << form.name << ": stopped before the end";
        // Under CI the peer is installed, so this part never passes by not running there.
        if (zxtest::HaveTool("objcopy") || zxtest::UnderCi()) {
            // What was written reads back as the start of the image.
            const std::string bin = dir.file("cut.bin");
            ASSERT_EQ(0, zxtest::RunCommand("objcopy -I " + std::string(form.objcopy) + " -O binary " +
                                            zxtest::Quote(path) + " " + zxtest::Quote(bin)));
            const std::vector<uint8_t> back = zxtest::ReadBytes(bin);
            ASSERT_EQ(records * 16, back.size()) << form.name;
            EXPECT_TRUE(std::equal(back.begin(), back.end(), doc.Image())) << form.name;
        }
    }
}

TEST_F(WaitDlgTest, AFailedSaveStillEnablesTheWindow)
{
    StartImage(0x10000);
    QMainWindow main;
    const uint32_t err = SaveRecordsWithProgress(&main, doc, dir.file("no/such/folder.mot"), 0, 0x10000);
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), err);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(nullptr, main.findChild<CWaitDlg*>());
}

} // namespace
