#include "common/qt/messagebox.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>

namespace zx {

namespace {

QString& Caption()
{
    static QString caption;
    return caption;
}

MessageHandler& Handler()
{
    static MessageHandler handler;
    return handler;
}

// Room a window manager takes in a title bar beside the caption: the window icon and the
// minimise, maximise and close buttons.
constexpr int kTitleBarExtra = 160;

// A box is as wide as its text; a short text gives a box whose title bar cuts the caption
// under a window manager. A spacer across the box's grid keeps the caption's room.
void MakeRoomForCaption(QMessageBox& box, const QString& caption)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(caption) + kTitleBarExtra;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::StandardButton FirstButton(QMessageBox::StandardButtons buttons)
{
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        if (buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
            return static_cast<QMessageBox::StandardButton>(bit);
    }
    return QMessageBox::NoButton;
}

} // namespace

void SetMessageCaption(const QString& caption)
{
    Caption() = caption;
}

QString MessageCaption()
{
    return Caption();
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

QMessageBox::StandardButton messageBox(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons, const QString& detail)
{
    MessageRequest request{parent, Caption(), text, detail, icon, buttons};
    if (Handler())
        return Handler()(request);

    QMessageBox box(icon, request.caption, text, buttons, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowIcon(QApplication::windowIcon());
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    MakeRoomForCaption(box, request.caption);
    // Yes/No questions default to Yes, as the programs' boxes always have.
    if (buttons.testFlag(QMessageBox::Yes))
        box.setDefaultButton(QMessageBox::Yes);
    else
        box.setDefaultButton(FirstButton(buttons));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace zx
