/*
 * Shows a message box under its own caption by swapping the shared caption for the length of the
 * call.
 */
#include "enlister/enlistermessage.h"

#include "common/qt/messagebox.h"

QMessageBox::StandardButton EnlisterMessage(QWidget* parent, const QString& caption, const QString& text,
                                            QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                            const QString& detail)
{
    // Saved first, because later boxes would otherwise inherit this box's caption.
    const QString programCaption = zx::MessageCaption();
    zx::SetMessageCaption(caption);
    const QMessageBox::StandardButton answer = zx::messageBox(parent, text, icon, buttons, detail);
    zx::SetMessageCaption(programCaption);
    return answer;
}
