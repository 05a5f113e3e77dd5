#pragma once
// What the dialog tests share: message boxes recorded instead of shown (a box no test expects
// fails the test), controls found by number, and keys typed into fields.

#include "common/qt/controlid.h"
#include "common/qt/messagebox.h"
#include "tests/support/qt_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace hwtest {

using zxtest::MessageLog;

// Fails any test on a message box it did not ask to record.
class NoUnexpectedBoxes : public ::testing::Test {
protected:
    NoUnexpectedBoxes()
        : m_unexpected([](const zx::MessageRequest& r) {
              ADD_FAILURE() << "unexpected message box: " << r.text.toStdString();
              return r.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
          })
    {
    }

private:
    zx::CScopedMessageHandler m_unexpected;
};

template <class T>
T* Ctl(const QWidget& root, int id)
{
    T* w = zx::FindControl<T>(&root, id);
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
}

// Replaces a field's text by typing, as a user does after selecting it all.
inline void TypeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Enter in a file dialog's name field. The name's completion list may have popped up while
// typing; a user's Enter would first take the completion, so the list is closed beforehand.
inline void PressEnterIn(QLineEdit* field)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->hide();
    QTest::keyClick(field, Qt::Key_Return);
}

// Chooses an entry of a drop-down list with the keyboard.
inline void ChooseByKeys(QComboBox* combo, int index)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), index);
}

} // namespace hwtest
