#pragma once
// Every message box of a program goes through messageBox(): it always carries the program's
// caption and window icon and is application-modal, so no box can appear under a stray title.
// Tests install a handler that answers instead of showing a box.

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace zx {

struct MessageRequest {
    QWidget* parent = nullptr;
    QString caption;
    QString text;
    QString detail;   // shown behind "Show Details..." when not empty
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

// The program's caption, set once at start-up ("ZNTX E10A Generator" for Modsmith).
void SetMessageCaption(const QString& caption);
QString MessageCaption();

// Replaces the real box by a handler (an empty handler restores the real box); returns the
// previous handler.
MessageHandler SetMessageHandler(MessageHandler handler);

// Shows the box and returns the button pressed. The first button of a Yes/No pair is the default.
QMessageBox::StandardButton messageBox(QWidget* parent, const QString& text,
                                       QMessageBox::Icon icon = QMessageBox::NoIcon,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       const QString& detail = QString());

// Installs a handler for the lifetime of a scope and restores the previous one afterwards.
class CScopedMessageHandler {
public:
    explicit CScopedMessageHandler(MessageHandler handler) : m_previous(SetMessageHandler(std::move(handler))) {}
    ~CScopedMessageHandler() { SetMessageHandler(std::move(m_previous)); }
    CScopedMessageHandler(const CScopedMessageHandler&) = delete;
    CScopedMessageHandler& operator=(const CScopedMessageHandler&) = delete;

private:
    MessageHandler m_previous;
};

} // namespace zx
