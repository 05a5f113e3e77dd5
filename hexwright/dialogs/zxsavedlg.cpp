#include "hexwright/dialogs/zxsavedlg.h"

#include "common/qt/hexfield.h"
#include "hexwright/dialogs/filedlgrows.h"
#include "hexwright/dialogs/filetypes.h"
#include "hexwright/dialogs/hexwrighttexts.h"

#include <QComboBox>
#include <QLabel>

namespace {

struct CSaveType {
    CFileType type;
    zx::ImageFormat format;
};

const CSaveType kSaveTypes[] = {{{kTextSRecordType, "*.mot;*.sr"}, zx::ImageFormat::SRecord},
                                {{kTextBinaryType, "*.bin"}, zx::ImageFormat::Binary},
                                {{kTextIHexType, "*.hex"}, zx::ImageFormat::IntelHex}};

} // namespace

CZXSaveDlg::CZXSaveDlg(QWidget* parent, uint32_t dwFileStart, uint32_t dwSize, const QString& startFolder)
    : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle(QString::fromLatin1(kTextSave));
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setDirectory(startFolder);
    SetFileTypes(*this, {kSaveTypes[0].type, kSaveTypes[1].type, kSaveTypes[2].type});

    m_edFileStart = NewFileDlgField(this, kIdFileStart, "IDC_FILESTART", dwFileStart);
    m_edSize = NewFileDlgField(this, kIdSize, "IDC_SIZE", dwSize);
    AddFileDlgRow(*this, QStringLiteral("File Start :"),
                  {m_edFileStart, new QLabel(QStringLiteral("Size :")), m_edSize});

    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        connect(types, qOverload<int>(&QComboBox::activated), this, &CZXSaveDlg::OnTypeChange);
    OnTypeChange(0);
}

void CZXSaveDlg::OnTypeChange(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kSaveTypes)))
        return;
    setDefaultSuffix(TypeExtension(kSaveTypes[index].type.patterns));
    m_format = kSaveTypes[index].format;
}

CZXSaveDlg::CChoice CZXSaveDlg::Choice() const
{
    CChoice choice;
    choice.path = selectedFiles().value(0).toStdString();
    choice.dwFileStart = m_edFileStart->Value();
    choice.dwSize = m_edSize->Value();
    choice.format = m_format;
    return choice;
}
