#include "hexwright/dialogs/zxopendlg.h"

#include "common/numparse.h"
#include "common/qt/hexfield.h"
#include "common/qt/messagebox.h"
#include "hexwright/dialogs/filedlgrows.h"
#include "hexwright/dialogs/filetypes.h"
#include "hexwright/dialogs/hexwrighttexts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>

CZXOpenDlg::CZXOpenDlg(QWidget* parent, const QString& title, uint32_t dwBase, uint32_t dwImageSize,
                       const QString& startFolder)
    : QFileDialog(parent), m_dwTypeStart(dwBase), m_dwBase(dwBase), m_dwImageSize(dwImageSize)
{
    // Qt's own chooser, so that the fields can join its layout.
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle(title);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setOption(QFileDialog::ReadOnly, false);
    setDirectory(startFolder);
    SetFileTypes(*this, {{kTextSRecordType, "*.mot;*.sr"},
                         {kTextBinaryType, "*.bin"},
                         {kTextIHexType, "*.hex"},
                         {kTextElfType, "*.elf"},
                         {kTextAllFiles, "*.*"}});

    m_edFileStart = NewFileDlgField(this, kIdFileStart, "IDC_FILESTART", dwBase);
    m_edSize = NewFileDlgField(this, kIdSize, "IDC_SIZE", dwImageSize);
    m_edBufferStart = NewFileDlgField(this, kIdBufferStart, "IDC_BUFFERSTART", dwBase);
    AddFileDlgRow(*this, QStringLiteral("File Start :"),
                  {m_edFileStart, new QLabel(QStringLiteral("Size :")), m_edSize});
    AddFileDlgRow(*this, QStringLiteral("Buffer Start :"), {m_edBufferStart});

    // The type list tells only of changes the user makes; the first type is set up here.
    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        connect(types, qOverload<int>(&QComboBox::activated), this, &CZXOpenDlg::OnTypeChange);
    OnTypeChange(0);
}

void CZXOpenDlg::OnTypeChange(int index)
{
    // Binary and other files are read from their first byte on; a record file (S-records or
    // Intel HEX) or an ELF file is placed from the address at the base on.
    m_edFileStart->SetValue(index == kTypeSRecord || index == kTypeIntelHex || index == kTypeElf ? m_dwTypeStart : 0);
}

zx::CLoadRequest CZXOpenDlg::Request() const
{
    zx::CLoadRequest request;
    const QStringList files = selectedFiles();
    request.path = files.value(0).toStdString();
    request.dwFileStart = m_edFileStart->Value();
    request.dwSize = m_edSize->Value();
    request.dwBufferStart = m_edBufferStart->Value();
    return request;
}

void CZXOpenDlg::accept()
{
    // Only a chosen file is checked; a folder typed in the name field is opened by Qt as usual.
    const QStringList files = selectedFiles();
    if (files.size() == 1 && QFileInfo(files[0]).isFile() &&
        !zx::IsBufferStartValid(m_dwBase, m_dwImageSize, m_edBufferStart->Value())) {
        zx::messageBox(this, QString::fromLatin1(kTextInvalidAddress), QMessageBox::Critical);
        return;
    }
    QFileDialog::accept();
}
