#pragma once
// Enlister's About box (dialog 100): icon 128, "Enlister Version 1.0" and OK.

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Enlister Version " and the first two parts of the build's version.
    static QString ProductText();
};
