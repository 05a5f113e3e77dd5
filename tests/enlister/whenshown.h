#pragma once
// Acting on a modal dialog or popup menu from inside the event loop that shows it: a timer
// looks for it and hands it to the test once it is up. A window that never goes away on its
// own is closed after ten seconds and reported, so a test never hangs.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace enlistertest {

inline QWidget* ActiveModal()
{
    return QApplication::activeModalWidget();
}

inline QWidget* ActivePopup()
{
    return QApplication::activePopupWidget();
}

template <class T, QWidget* (*Find)() = ActiveModal>
class CWhenShown {
public:
    explicit CWhenShown(std::function<void(T*)> act)
    {
        m_clock.start();
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, act = std::move(act)] {
            if (T* w = qobject_cast<T*>(Find())) {
                m_timer.stop();
                m_bSeen = true;
                act(w);
            } else if (m_clock.elapsed() > 10000) {
                m_timer.stop();
                if (QWidget* other = Find()) {
                    ADD_FAILURE() << "a window other than the expected one stayed open: "
                                  << other->metaObject()->className();
                    other->close();
                }
            }
        });
        m_timer.start();
    }

    bool Seen() const { return m_bSeen; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_bSeen = false;
};

template <class T>
using CWhenModal = CWhenShown<T, ActiveModal>;
using CWhenPopup = CWhenShown<QMenu, ActivePopup>;

} // namespace enlistertest
