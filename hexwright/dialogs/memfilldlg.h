#pragma once
// "Memory fill": start address, byte count and a BYTE, WORD or LONG value. OK is refused
// with a warning while the start lies outside the image or the value is empty; the byte count
// is not checked (the fill cuts it at the image end).

#include "hexwright/core/memfill.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;

namespace zx {
class CHexField;
}

class CMemFillDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdStart = 1013;
    static constexpr int kIdSize = 1014;
    static constexpr int kIdWidth = 1016;
    static constexpr int kIdValue = 3027;

    // The start and size texts are shown as given; the image size is the size text's value
    // when the dialog opens.
    CMemFillDlg(QWidget* parent, uint32_t dwBase, const QString& start, const QString& size, zx::UnitWidth width);

    // The fill the fields ask for; the byte order is the caller's.
    zx::CFillRequest Request() const;

public slots:
    void accept() override;

private:
    // Selects the width and empties the value field, which then takes 2, 4 or 8 digits.
    void SetWidth(zx::UnitWidth width);
    void OnWidthChange(int index);

    zx::CHexField* m_edStart;
    zx::CHexField* m_edSize;
    zx::CHexField* m_edValue;
    QComboBox* m_cbWidth;
    uint32_t m_dwBase;
    uint32_t m_dwImageSize;
    QString m_strLastStart;
    zx::UnitWidth m_width = zx::UnitWidth::Byte;
};
