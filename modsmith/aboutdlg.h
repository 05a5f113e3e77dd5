#pragma once
// Modsmith's About box (dialog 100): icon, product name and version.

#include "common/qt/aboutbox.h"

class CAboutDlg : public zx::CAboutBox {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
