#pragma once
// Enlister's boxes each carry a caption of their own ("登録確認", "登録完了") rather than one
// program caption; they go through the shared message box all the same, so tests can answer.

#include <QMessageBox>
#include <QString>

QMessageBox::StandardButton EnlisterMessage(QWidget* parent, const QString& caption, const QString& text,
                                            QMessageBox::Icon icon = QMessageBox::NoIcon,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            const QString& detail = QString());
