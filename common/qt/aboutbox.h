#pragma once
// The programs' About box: the program icon, the product text, the version and an OK button,
// laid out in dialog units with the dialog font.

#include <QDialog>
#include <QIcon>
#include <QString>

class QLabel;
class QPushButton;

namespace zx {

struct AboutBoxInfo {
    QString caption;       // window title, such as "About ZNTX E10A Generator"
    QString productText;   // the line beside the icon
    QIcon icon;
};

class CAboutBox : public QDialog {
    Q_OBJECT
public:
    // Control number of the version label.
    static constexpr int IDC_VERSION = 1003;

    CAboutBox(const AboutBoxInfo& info, QWidget* parent = nullptr);

    QString VersionShown() const;

private:
    QLabel* m_version;
};

} // namespace zx
