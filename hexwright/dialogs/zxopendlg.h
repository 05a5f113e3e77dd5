#pragma once
// The Open and Merge dialog: Qt's own file chooser with three hex fields below it,
// "File Start :", "Buffer Start :" and "Size :". The type list only filters what is shown:
// the file's content chooses its reader. It refuses a Buffer Start outside the image
// and stays open; after OK the choice is read back as one load request.

#include "hexwright/core/imageload.h"

#include <QFileDialog>
#include <cstdint>

namespace zx {
class CHexField;
}

class CZXOpenDlg : public QFileDialog {
    Q_OBJECT
public:
    static constexpr int kIdFileStart = 1003;
    static constexpr int kIdSize = 1004;
    static constexpr int kIdBufferStart = 1005;
    // The file types in the order the list offers them; All Files comes last.
    static constexpr int kTypeSRecord = 0;
    static constexpr int kTypeBinary = 1;
    static constexpr int kTypeIntelHex = 2;
    static constexpr int kTypeElf = 3;
    static constexpr int kTypeAll = 4;

    // Both fields of addresses start at the base address, Size at the image size.
    CZXOpenDlg(QWidget* parent, const QString& title, uint32_t dwBase, uint32_t dwImageSize,
               const QString& startFolder);

    // The file and the three fields as the dialog was accepted.
    zx::CLoadRequest Request() const;

public slots:
    void accept() override;

private:
    void OnTypeChange(int index);

    zx::CHexField* m_edFileStart;
    zx::CHexField* m_edSize;
    zx::CHexField* m_edBufferStart;
    uint32_t m_dwTypeStart;   // File Start offered with a record type (S-record, Intel HEX)
    uint32_t m_dwBase;
    uint32_t m_dwImageSize;
};
