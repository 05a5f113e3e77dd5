#pragma once
// The parameter bar along the top of the frame (dialog 103): the read-only base address
// (1000), the image Size (1002), Endian (1001) and the icon that opens the About box (1019).
// The bar only holds the controls; their notifications go to the frame.

#include <QWidget>

class QComboBox;

namespace zx {
class CHexField;
class CIconLabel;
} // namespace zx

class CParamDlgBar : public QWidget {
    Q_OBJECT
public:
    explicit CParamDlgBar(QWidget* parent = nullptr);

    zx::CHexField* BaseAddrField() const { return m_editBaseAddr; }
    zx::CHexField* SizeField() const { return m_editSize; }
    QComboBox* EndianCombo() const { return m_comboEndian; }
    zx::CIconLabel* AboutIcon() const { return m_iconAbout; }

private:
    zx::CHexField* m_editBaseAddr = nullptr;
    zx::CHexField* m_editSize = nullptr;
    QComboBox* m_comboEndian = nullptr;
    zx::CIconLabel* m_iconAbout = nullptr;
};
