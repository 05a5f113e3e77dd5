/*
 * Builds the checksum dialog and computes over a stretch of an image that it reads through m_doc,
 * a reference that has to outlive the dialog. The fields hold flash addresses while the image is
 * indexed from 0, so the base address is added for display and Compute turns the typed values back
 * into offsets. Opening the dialog, pressing Compute and choosing another algorithm all lead to
 * Compute, which ends in a result or in ShowFault; typing in Start or Size leads to Stale.
 */
#include "hexwright/dialogs/checksumdlg.h"

#include "common/numparse.h"
#include "common/qt/controlid.h"
#include "common/qt/hexfield.h"
#include "common/qt/readonlyfield.h"
#include "hexwright/core/imagedocument.h"
#include "hexwright/dialogs/editdialog.h"
#include "hexwright/dialogs/hexwrighttexts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

QString Address(uint64_t value)
{
    return QString::fromStdString(zx::FormatHex8(static_cast<uint32_t>(value), zx::HexCase::Upper));
}

zx::CHexField* NewField(QWidget* parent, int id, const char* name, uint32_t value)
{
    auto* field = new zx::CHexField(parent, zx::CHexField::FocusOut::EightDigits);
    zx::SetControlId(field, id, name);
    field->SetValue(value);
    return field;
}

} // namespace

CChecksumDlg::CChecksumDlg(QWidget* parent, const zx::CImageDocument& doc)
    : QDialog(parent), m_doc(doc)
{
    const zx::CDialogUnits du = SetUpEditDialog(*this, "IDD_CHECKSUM", kTextChecksumCaption, 220, 110);

    // The span counts from the image start, and the base moves it to flash addresses: with base
    // 0x08000000, offsets 0x100 up to 0x200 show as Start 08000100 and Size 00000100.
    const zx::DataSpan span = zx::DefaultChecksumSpan(doc.Range(), doc.Size());
    const uint32_t base = doc.Params().m_dwBaseAddr;

    du.Place(new QLabel(QStringLiteral("Start :"), this), 7, 9, 40, 8);
    m_edStart = NewField(this, kIdStart, "IDC_SUMSTART", base + static_cast<uint32_t>(span.start));
    du.Place(m_edStart, 50, 7, 60, 14);
    du.Place(new QLabel(QStringLiteral("Size :"), this), 122, 9, 30, 8);
    m_edSize = NewField(this, kIdSize, "IDC_SUMSIZE", static_cast<uint32_t>(span.size()));
    du.Place(m_edSize, 153, 7, 60, 14);

    du.Place(new QLabel(QStringLiteral("Algorithm :"), this), 7, 28, 40, 8);
    m_cbAlgo = new QComboBox(this);
    zx::SetControlId(m_cbAlgo, kIdAlgo, "IDC_SUMALGO");
    // The enum value travels as item data, so Algo() does not depend on the order of the list.
    for (const zx::ChecksumInfo& info : zx::ChecksumAlgorithms())
        m_cbAlgo->addItem(QString::fromLatin1(info.displayName), static_cast<int>(info.algo));
    du.Place(m_cbAlgo, 50, 26, 163, 14);

    du.Place(new QLabel(QStringLiteral("Result :"), this), 7, 47, 40, 8);
    m_edResult = new QLineEdit(this);
    zx::SetControlId(m_edResult, kIdResult, "IDC_SUMRESULT");
    zx::MakeReadOnly(m_edResult);
    du.Place(m_edResult, 50, 45, 108, 14);
    m_btnCopy = new QPushButton(QStringLiteral("&Copy"), this);
    zx::SetControlId(m_btnCopy, kIdCopy, "IDC_SUMCOPY");
    // With auto-default on, Qt would let Enter press this button instead of Compute while it has
    // the focus.
    m_btnCopy->setAutoDefault(false);
    du.Place(m_btnCopy, 163, 45, 50, 14);

    m_lblMessage = new QLabel(this);
    zx::SetControlId(m_lblMessage, kIdMessage, "IDC_SUMMESSAGE");
    m_lblMessage->setWordWrap(true);
    m_lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    du.Place(m_lblMessage, 7, 64, 206, 20);

    auto* compute = new QPushButton(QStringLiteral("Co&mpute"), this);
    zx::SetControlId(compute, kIdCompute, "IDC_SUMCOMPUTE");
    compute->setDefault(true);
    du.Place(compute, 108, 89, 50, 14);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    zx::SetControlId(close, 2, "IDCANCEL");
    close->setAutoDefault(false);
    du.Place(close, 163, 89, 50, 14);

    connect(compute, &QPushButton::clicked, this, &CChecksumDlg::Compute);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnCopy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(m_edResult->text()); });
    // Connected after the list was filled: the first addItem changes the current index, and
    // Compute would then run on result and message widgets not yet created.
    connect(m_cbAlgo, qOverload<int>(&QComboBox::currentIndexChanged), this, &CChecksumDlg::Compute);
    // A figure never stays beside a range it was not computed for.
    connect(m_edStart, &QLineEdit::textEdited, this, &CChecksumDlg::Stale);
    connect(m_edSize, &QLineEdit::textEdited, this, &CChecksumDlg::Stale);

    // Compute can move the focus to a field at fault, so Start gets the focus after it.
    Compute();
    m_edStart->setFocus();
    m_edStart->selectAll();
}

zx::ChecksumAlgo CChecksumDlg::Algo() const
{
    return static_cast<zx::ChecksumAlgo>(m_cbAlgo->currentData().toInt());
}

// Hooked to textEdited, which Qt sends for typing but not for setText, so a value set by the
// program does not wipe a result.
void CChecksumDlg::Stale()
{
    m_edResult->clear();
    m_btnCopy->setEnabled(false);
    m_lblMessage->clear();
}

void CChecksumDlg::ShowFault(const QString& text)
{
    m_edResult->clear();
    m_btnCopy->setEnabled(false);
    m_lblMessage->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_lblMessage->setText(text);
}

bool CChecksumDlg::Compute()
{
    const uint32_t base = m_doc.Params().m_dwBaseAddr;
    const uint32_t imageSize = m_doc.Size();
    const uint32_t start = m_edStart->Value();
    const uint32_t size = m_edSize->Value();
    const std::optional<zx::DataSpan> span = zx::ImageOffsetsOf(base, imageSize, start, size);
    if (!span) {
        // Widened to 64 bits before the addition, so a sum past 0xFFFFFFFF cannot wrap to a small
        // last address that would put every start out of range.
        const uint64_t last = static_cast<uint64_t>(base) + imageSize - 1;
        // An empty span carries no reason, so the fault is sorted out here, Start first. With base
        // 0x1000 and 0x400 bytes the last address is 0x13FF: Start 0x1400 is outside, while Start
        // 0x1300 with Size 0x200 passes the end.
        if (start < base || start > last) {
            ShowFault(Text(kTextChecksumStart).arg(Address(base), Address(last)));
            m_edStart->setFocus();
            m_edStart->selectAll();
        } else {
            ShowFault(size == 0 ? Text(kTextChecksumSizeZero) : Text(kTextChecksumPastEnd).arg(Address(last)));
            m_edSize->setFocus();
            m_edSize->selectAll();
        }
        return false;
    }
    const zx::ChecksumAlgo algo = Algo();
    // Qt stacks override cursors and each one needs its restore, so no return may come between the
    // two calls.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const uint32_t value = zx::ComputeChecksum(algo, m_doc.Bytes().subspan(span->start, span->size()),
                                               m_doc.Params().m_endian);
    QApplication::restoreOverrideCursor();
    m_edResult->setText(QString::fromStdString(zx::FormatChecksum(algo, value)));
    m_btnCopy->setEnabled(true);
    // The label serves faults too; without this the red from ShowFault would stay on a good
    // result.
    m_lblMessage->setStyleSheet(QString());
    const uint64_t first = static_cast<uint64_t>(base) + span->start;
    // One arg call with all five values fills the markers in a single pass, so a percent sign in a
    // value is not taken for a marker.
    m_lblMessage->setText(Text(kTextChecksumOf)
                              .arg(QString::fromLatin1(zx::ChecksumInfoOf(algo).displayName), Address(first),
                                   Address(first + span->size() - 1), QString::number(span->size()),
                                   m_doc.Params().m_endian == zx::Endian::Little ? QStringLiteral("Little")
                                                                                 : QStringLiteral("Big")));
    return true;
}
