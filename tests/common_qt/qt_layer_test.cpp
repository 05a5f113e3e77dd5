// The shared Qt layer: fonts, dialog units, the hex field, message boxes, the About box.
#include "common/qt/aboutbox.h"
#include "common/qt/dialogunits.h"
#include "common/qt/fonts.h"
#include "common/qt/hexfield.h"
#include "common/qt/messagebox.h"
#include "common/qt/qttranslation.h"
#include "common/qt/stringtable.h"
#include "common/qt/version.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Each group of tests calls one part of the layer directly and compares the result with literal
// values or with what Qt itself reports. The message box tests go two ways: one swaps in a handler
// that answers in place of a box, the others let the real box open and answer it from a timer
// queued before the blocking call. The caption is state outside any box, so each of those tests
// sets it first. The hex field tests share a fixture with a second edit, which gives the focus
// somewhere to go.
TEST(QtFonts, DialogFontResolvesToTheProportionalGothic)
{
    zx::RegisterFontSubstitutes();
    // QFontInfo reports the font actually matched, while QFont would only repeat the requested
    // name, so this proves that the substitution took effect.
    QFontInfo dialog(zx::DialogFont());
    EXPECT_EQ(dialog.family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(dialog.pointSize(), 9);

    QFontInfo fixed(QFont(QString::fromLatin1(zx::kFixedFontFamily), 10));
    EXPECT_EQ(fixed.family(), QStringLiteral("IPAGothic"));
    // IPAGothic is dual-width to fontconfig: check the widths the hex view relies on.
    QFontMetrics fm(QFont(QString::fromLatin1(zx::kFixedFontFamily), 10));
    EXPECT_EQ(fm.horizontalAdvance(QChar('W')), fm.horizontalAdvance(QChar('i')));
    // U+FF71 is a halfwidth katakana letter; with the same advance as a Latin letter it takes
    // exactly one column.
    EXPECT_EQ(fm.horizontalAdvance(QChar(0xFF71)), fm.horizontalAdvance(QChar('A')));
}

TEST(QtDialogUnits, ScaleWithTheFontAndRound)
{
    QFont font = zx::DialogFont();
    QFontMetrics fm(font);
    zx::CDialogUnits du(font);
    // The base units are taken from the font's own metrics, and 4 horizontal or 8 vertical units
    // make one base unit, so X(4) and Y(8) must give them back exactly.
    EXPECT_EQ(du.BaseY(), fm.height());
    EXPECT_GT(du.BaseX(), 0);
    EXPECT_EQ(du.X(4), du.BaseX());
    EXPECT_EQ(du.Y(8), du.BaseY());
    // Rounded to nearest, not truncated: 330 units of a base width 6 are 495 pixels.
    EXPECT_EQ(du.X(330), (330 * du.BaseX() + 2) / 4);
    EXPECT_EQ(du.Rect(9, 10, 195, 176), QRect(du.X(9), du.Y(10), du.X(195), du.Y(176)));

    QFont larger = font;
    larger.setPointSize(18);
    zx::CDialogUnits big(larger);
    EXPECT_GT(big.X(100), du.X(100));
    EXPECT_GT(big.Y(100), du.Y(100));
}

TEST(QtVersion, ThreePartsAsMajorDotMinorPatch)
{
    // Minor and patch stand side by side with no separator or padding, so 1, 12, 0 reads "1.120"
    // and 1, 0, 0 reads "1.00".
    EXPECT_EQ(zx::VersionText(1, 0, 0), QStringLiteral("1.00"));
    EXPECT_EQ(zx::VersionText(2, 1, 3), QStringLiteral("2.13"));
    EXPECT_EQ(zx::VersionText(1, 12, 0), QStringLiteral("1.120"));
    EXPECT_EQ(zx::VersionText(), zx::VersionText(ZX_VERSION_MAJOR, ZX_VERSION_MINOR, ZX_VERSION_PATCH));
}

TEST(QtAboutBox, ShowsTheBuildVersionInLabel1003)
{
    zx::CAboutBox box({QStringLiteral("About X"), QStringLiteral("X"), QIcon()});
    // The label is found by its object name, while its number is kept apart in the dynamic
    // property "controlId".
    auto* label = box.findChild<QLabel*>(QStringLiteral("IDC_VERSION"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("controlId").toInt(), 1003);
    EXPECT_EQ(label->text(), zx::VersionText());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About X"));
}

TEST(QtStringTable, LooksUpByNumber)
{
    zx::CStringTable table{{103, "Caption"}, {17001, "Done."}};
    EXPECT_EQ(table.Load(103), QStringLiteral("Caption"));
    EXPECT_EQ(table.Load(17001), QStringLiteral("Done."));
    // An unknown number yields an empty string, not an error; Has() is the way to ask whether an
    // entry exists.
    EXPECT_TRUE(table.Load(5).isEmpty());
    EXPECT_FALSE(table.Has(5));
}

TEST(QtMessageBox, CarriesTheProgramCaptionAndReturnsTheAnswer)
{
    zx::SetMessageCaption(QStringLiteral("My Program"));
    zx::MessageRequest seen;
    {
        // The handler stands in only while this object lives, hence the inner block. The request
        // arrives by reference, so it is copied out for the checks that follow.
        zx::CScopedMessageHandler handler([&](const zx::MessageRequest& r) {
            seen = r;
            return QMessageBox::No;
        });
        EXPECT_EQ(zx::messageBox(nullptr, QStringLiteral("Replace?"), QMessageBox::Warning,
                                 QMessageBox::Yes | QMessageBox::No),
                  QMessageBox::No);
    }
    EXPECT_EQ(seen.caption, QStringLiteral("My Program"));
    EXPECT_EQ(seen.text, QStringLiteral("Replace?"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST(QtMessageBox, RealBoxIsApplicationModalWithCaption)
{
    zx::SetMessageCaption(QStringLiteral("My Program"));
    bool checked = false;
    // Answer the real box from the event loop once it is showing.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("My Program"));
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box->detailedText(), QStringLiteral("file:3"));
        // Set only once the checks above have run, so the final expectation fails if the lambda
        // never ran or left early at its ASSERT.
        checked = true;
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(zx::messageBox(nullptr, QStringLiteral("Failed."), QMessageBox::Critical, QMessageBox::Ok,
                             QStringLiteral("file:3")),
              QMessageBox::Ok);
    EXPECT_TRUE(checked);
}

TEST(QtMessageBox, ShortTextLeavesTheCaptionRoomInTheTitleBar)
{
    zx::SetMessageCaption(QStringLiteral("ZNTX E10A Generator"));
    int width = 0;
    int captionWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Both widths are read while the box is still open, because the box belongs to
        // messageBox() and cannot be reached afterwards.
        width = box->width();
        captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->button(QMessageBox::Ok)->click();
    });
    // The text is far narrower than the caption, so a box sized by its text alone would cut the
    // title. A caption of 150 pixels, for example, needs a box at least 310 wide.
    zx::messageBox(nullptr, QStringLiteral("OK."));
    // The title bar's icon and buttons take about 160 pixels beside the caption.
    EXPECT_GE(width, captionWidth + 160);
}

TEST(QtTranslation, JapaneseStandardButtonsFromQtsOwnTranslation)
{
    QTranslator* ja = zx::InstallQtTranslation(QStringLiteral("ja"));
    ASSERT_NE(ja, nullptr) << "qtbase_ja.qm missing: tools/deps.sh installs qt6-translations-l10n";
    // The box is built after the translator is installed, since the standard buttons take their
    // texts when they are created. The checks use contains() because a translated text may also
    // carry a mnemonic.
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QString::fromUtf8("はい"))) << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().contains(QString::fromUtf8("いいえ")));
    // The caller owns the returned translator. It is taken out again so that later tests in this
    // process see untranslated buttons.
    QCoreApplication::removeTranslator(ja);
    delete ja;
    EXPECT_EQ(zx::InstallQtTranslation(QStringLiteral("xx_no_such_language")), nullptr);
}

// Builds a fresh window for each test, with the hex field at the top and a plain edit below it.
// Both edits are children of the window, which deletes them. The field gets the focus only once
// the window is exposed, because the tests depend on real focus changes.
class QtHexField : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 80);
        field = new zx::CHexField(&window);
        other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
    }
    QWidget window;
    zx::CHexField* field = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(QtHexField, RefusesInvalidKeystrokesAtOnce)
{
    QTest::keyClicks(field, "12ab");
    EXPECT_EQ(field->text(), QStringLiteral("12ab"));
    QTest::keyClicks(field, "g");
    EXPECT_EQ(field->text(), QStringLiteral("12ab"));
    QTest::keyClicks(field, "CDEF");
    EXPECT_EQ(field->text(), QStringLiteral("12abCDEF"));
    QTest::keyClicks(field, "0");   // a ninth digit
    EXPECT_EQ(field->text(), QStringLiteral("12abCDEF"));
    // Moving to the start shows that refusal does not depend on where the cursor stands. The text
    // keeps the case as typed, while Value() reads both cases alike.
    field->setCursorPosition(0);
    QTest::keyClicks(field, "x");
    EXPECT_EQ(field->text(), QStringLiteral("12abCDEF"));
    EXPECT_EQ(field->Value(), 0x12abcdefu);
}

TEST_F(QtHexField, RefusesAnInvalidPasteWhole)
{
    field->setText(QStringLiteral("1"));
    field->end(false);
    // The space spoils the whole insertion: the valid digits around it are not picked out, so the
    // result is neither "123" nor "12345".
    field->insert(QStringLiteral("23 45"));
    EXPECT_EQ(field->text(), QStringLiteral("1"));
    field->insert(QStringLiteral("2345"));
    EXPECT_EQ(field->text(), QStringLiteral("12345"));
}

// Runs each policy over typed text. EightDigits pads with zeros on the left and turns to lower
// case, so "1A" becomes "0000001a" and an empty field "00000000"; KeepText leaves the text alone.
// The signal comes once under either policy.
TEST_F(QtHexField, FocusOutPolicy)
{
    struct Case {
        zx::CHexField::FocusOut policy;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {zx::CHexField::FocusOut::EightDigits, "1A", "0000001a"},
        {zx::CHexField::FocusOut::EightDigits, "", "00000000"},
        {zx::CHexField::FocusOut::EightDigits, "FFFFFFFF", "ffffffff"},
        {zx::CHexField::FocusOut::KeepText, "1A", "1A"},
        {zx::CHexField::FocusOut::KeepText, "", ""},
    };
    for (const Case& c : cases) {
        field->SetPolicy(c.policy);
        field->setFocus();
        // The case before may have left eight digits, and a full field would refuse the new keys.
        field->clear();
        QTest::keyClicks(field, c.typed);
        int lost = 0;
        auto connection = QObject::connect(field, &zx::CHexField::focusLost, [&] { ++lost; });
        other->setFocus();
        // The lambda refers to this pass's counter, so the connection must end before the counter
        // goes out of scope.
        QObject::disconnect(connection);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(lost, 1);
    }
}

TEST_F(QtHexField, OwnContextMenuIsNoLossOfFocus)
{
    // Right-click, Paste: the typed text must still be there for the paste to extend it.
    QTest::keyClicks(field, "12");
    int lost = 0;
    QObject::connect(field, &zx::CHexField::focusLost, [&] { ++lost; });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(field, &event);
    // The menu is still open when sendEvent() returns, so it can be examined and closed from here.
    // Had opening it counted as losing focus, the text would now be "00000012", and a full field
    // would refuse the "34" typed below.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    EXPECT_EQ(lost, 0);
    menu->close();
    QTest::keyClicks(field, "34");
    EXPECT_EQ(field->text(), QStringLiteral("1234"));

    other->setFocus();
    // No policy was set in this test, so padding to eight digits is the field's default.
    EXPECT_EQ(field->text(), QStringLiteral("00001234"));
    EXPECT_EQ(lost, 1);
}

} // namespace
