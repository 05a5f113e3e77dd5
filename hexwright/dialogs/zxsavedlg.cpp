/*
 * Extends Qt's save chooser with a start and a size field and returns the whole choice as one
 * value. The file type picked sets both the default suffix and the binary flag through
 * OnTypeChange, so the two agree.
 */
#include "hexwright/dialogs/zxsavedlg.h"

#include "common/qt/hexfield.h"
#include "hexwright/dialogs/filedlgrows.h"
#include "hexwright/dialogs/filetypes.h"
#include "hexwright/dialogs/hexwrighttexts.h"

#include <QComboBox>
#include <QLabel>

namespace {

const CFileType kSaveTypes[] = {{kTextSRecordType, "*.mot;*.sr"}, {kTextBinaryType, "*.bin"}};

} // namespace

CZXSaveDlg::CZXSaveDlg(QWidget* parent, uint32_t dwFileStart, uint32_t dwSize, const QString& startFolder)
    : QFileDialog(parent)
{
    // The extra row and the search for the type list below need Qt's own widgets, which a native
    // dialog lacks.
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle(QString::fromLatin1(kTextSave));
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setDirectory(startFolder);
    SetFileTypes(*this, {kSaveTypes[0], kSaveTypes[1]});

    m_edFileStart = NewFileDlgField(this, kIdFileStart, "IDC_FILESTART", dwFileStart);
    m_edSize = NewFileDlgField(this, kIdSize, "IDC_SIZE", dwSize);
    AddFileDlgRow(*this, QStringLiteral("File Start :"),
                  {m_edFileStart, new QLabel(QStringLiteral("Size :")), m_edSize});

    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        connect(types, qOverload<int>(&QComboBox::activated), this, &CZXSaveDlg::OnTypeChange);
    // The activated signal reports only the user's picks, so the first type is applied by hand.
    OnTypeChange(0);
}

void CZXSaveDlg::OnTypeChange(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kSaveTypes)))
        return;
    const QString extension = TypeExtension(kSaveTypes[index].patterns);
    setDefaultSuffix(extension);
    // The format follows the type list, not the typed name: "a.bin" saved under the S-record type
    // still leaves this false.
    m_bBinary = extension.compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0;
}

CZXSaveDlg::CChoice CZXSaveDlg::Choice() const
{
    CChoice choice;
    // With nothing selected, value(0) gives an empty path.
    choice.path = selectedFiles().value(0).toStdString();
    choice.dwFileStart = m_edFileStart->Value();
    choice.dwSize = m_edSize->Value();
    choice.bBinary = m_bBinary;
    return choice;
}
