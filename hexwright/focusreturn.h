#pragma once
// A command's dialogs and boxes take the keyboard away, and a save's wait window disables the
// main window, which takes the focus off its controls for good: when the window comes back the
// system hands the focus to the first field of the bar. A command holds one of these while it
// runs, so that the keys go back to the control that had them (the view, normally).

#include <QPointer>
#include <QWidget>

class CFocusReturn {
public:
    explicit CFocusReturn(QWidget* window) : m_focus(window ? window->focusWidget() : nullptr) {}
    ~CFocusReturn()
    {
        // In a window that is not active yet this only names the control that gets the keys
        // when it is.
        if (m_focus && m_focus->isEnabled() && m_focus->isVisible())
            m_focus->setFocus(Qt::OtherFocusReason);
    }
    CFocusReturn(const CFocusReturn&) = delete;
    CFocusReturn& operator=(const CFocusReturn&) = delete;

private:
    QPointer<QWidget> m_focus;
};
