#pragma once
// What GUI tests share: every message box answered and recorded instead of shown, and an
// action run on the next modal window, so that no test ever waits for a user.

#include "common/qt/messagebox.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

namespace zxtest {

// Every message box shown while it lives, answered with the given button.
class MessageLog {
public:
    explicit MessageLog(QMessageBox::StandardButton answer = QMessageBox::Ok);
    std::vector<zx::MessageRequest> boxes;
    QMessageBox::StandardButton answer;
    QStringList Texts() const;

private:
    zx::CScopedMessageHandler m_handler;
};

// Runs action on the next modal window once it shows (polling the event loop); a window that
// never comes, or that the action leaves open, is a test failure (and is closed, so that a
// failing test ends instead of waiting for a user).
void WhenModal(const std::function<void(QWidget*)>& action, int timeoutMs = 5000);

} // namespace zxtest
