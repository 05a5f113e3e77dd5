#pragma once
// "Checksum": a range of the image (Start address and Size, hex), an algorithm from the list,
// and the result in hex in a field that can be selected, with Copy beside it. The range starts
// as the data range, or the whole image while it holds none, and is computed at once; Compute
// (or Enter) computes again, another algorithm computes at once. A bad range is named in the
// dialog, which stays open.

#include "hexwright/core/checksum.h"

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zx {
class CHexField;
class CImageDocument;
}

class CChecksumDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdStart = 1040;
    static constexpr int kIdSize = 1041;
    static constexpr int kIdAlgo = 1042;
    static constexpr int kIdResult = 1043;
    static constexpr int kIdCopy = 1044;
    static constexpr int kIdMessage = 1045;
    static constexpr int kIdCompute = 1046;

    // The document is read, never changed, while the dialog is open.
    CChecksumDlg(QWidget* parent, const zx::CImageDocument& doc);

    // Computes the checksum of the fields' range; false, with the fault shown, for a bad range.
    bool Compute();

private:
    zx::ChecksumAlgo Algo() const;
    void ShowFault(const QString& text);
    void Stale();

    const zx::CImageDocument& m_doc;
    zx::CHexField* m_edStart;
    zx::CHexField* m_edSize;
    QComboBox* m_cbAlgo;
    QLineEdit* m_edResult;
    QPushButton* m_btnCopy;
    QLabel* m_lblMessage;
};
