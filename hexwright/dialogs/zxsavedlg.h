#pragma once
// The Save dialog: Qt's own file chooser with "File Start :" and "Size :" below it. The file
// type chooses the format and the extension added to a name typed without one; a name typed
// with another extension keeps it and is still written in the chosen format.

#include <QFileDialog>
#include <cstdint>
#include <string>

namespace zx {
class CHexField;
}

class CZXSaveDlg : public QFileDialog {
    Q_OBJECT
public:
    static constexpr int kIdFileStart = 1007;
    static constexpr int kIdSize = 1009;

    struct CChoice {
        std::string path;
        uint32_t dwFileStart = 0;
        uint32_t dwSize = 0;
        bool bBinary = false;
    };

    CZXSaveDlg(QWidget* parent, uint32_t dwFileStart, uint32_t dwSize, const QString& startFolder);

    // The file, the two fields and the format as the dialog was accepted.
    CChoice Choice() const;

private:
    void OnTypeChange(int index);

    zx::CHexField* m_edFileStart;
    zx::CHexField* m_edSize;
    bool m_bBinary = false;
};
