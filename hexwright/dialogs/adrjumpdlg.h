#pragma once
// "Address jump": one hex field holding the flash address to move the caret to. The field
// keeps its text as typed; the caller offers the caret's address without leading zeros.

#include <QDialog>
#include <QString>
#include <cstdint>

namespace zx {
class CHexField;
}

class CAdrJumpDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdAddress = 1006;

    CAdrJumpDlg(QWidget* parent, const QString& address);

    // The text read as hex; 0 when empty.
    uint32_t Address() const;

private:
    zx::CHexField* m_edAddress;
};
