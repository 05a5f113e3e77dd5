/*
 * Keeps GUI tests from blocking: one part answers message boxes through a handler that records
 * each request, the other polls for a modal window and acts on it. WhenModal only starts the
 * polling and returns, so call it before the code that opens the window.
 */
#include "tests/support/qt_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace zxtest {

MessageLog::MessageLog(QMessageBox::StandardButton a)
    : answer(a), m_handler([this](const zx::MessageRequest& r) {
          boxes.push_back(r);
          return answer;
      })
{
}

QStringList MessageLog::Texts() const
{
    QStringList texts;
    for (const auto& b : boxes)
        texts << b.text;
    return texts;
}

void WhenModal(const std::function<void(QWidget*)>& action, int timeoutMs)
{
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, action, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            // Stopped before the action, which may run an event loop of its own where another tick
            // would start it again.
            timer->stop();
            timer->deleteLater();
            // Turns null if the action deletes the window, so the check below does not touch a
            // dead widget.
            QPointer<QWidget> shown(modal);
            action(modal);
            if (shown && shown->isVisible()) {
                ADD_FAILURE() << "the modal window was left open";
                if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
                    dialog->reject();
            }
            return;
        }
        *waited += 10;
        if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window appeared";
        }
    });
    timer->start(10);
}

} // namespace zxtest
