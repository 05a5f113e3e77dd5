/*
 * Lets the user choose a flash device and a bus size, and shows the sector layout that results.
 * Each change of device goes through ShowDevice, which rebuilds the bus list and ends in
 * ShowSummary; a change of bus size alone goes straight to ShowSummary. The summary also decides
 * whether OK is enabled. The device index and the bus list's current text are the result, read by
 * the caller after the dialog is accepted.
 */
#include "hexwright/dialogs/sectormapdlg.h"

#include "common/qt/controlid.h"
#include "common/qt/fonts.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "modsmith/core/pdatactl.h"
#include "modsmith/core/sectorlayout.h"
#include "modsmith/core/sectors.h"
#include "modsmith/selflashdlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CSectorMapDlg::CSectorMapDlg(QWidget* parent, int32_t nFlash, const QString& busText)
    : QDialog(parent), m_nFlash(nFlash)
{
    setObjectName(QStringLiteral("IDD_SECTORMAP"));
    setWindowTitle(QString::fromLatin1(kTextSectorMapTitle));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(zx::DialogFont());

    m_edFlash = new QLineEdit(this);
    zx::SetControlId(m_edFlash, kIdFlash, "IDC_FLASHROM");
    m_edFlash->setReadOnly(true);
    m_edFlash->setMinimumWidth(160);
    m_btnPick = new QPushButton(QStringLiteral("..."), this);
    zx::SetControlId(m_btnPick, kIdPick, "IDC_SELFLASH");
    m_btnPick->setFixedWidth(28);
    auto* flashRow = new QHBoxLayout;
    flashRow->addWidget(m_edFlash, 1);
    flashRow->addWidget(m_btnPick);
    m_comboBus = new QComboBox(this);
    zx::SetControlId(m_comboBus, kIdBus, "IDC_BUSSIZE");
    m_summary = new QLabel(this);
    zx::SetControlId(m_summary, kIdSummary, "IDC_SECTORSUMMARY");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("FlashROM"), flashRow);
    form->addRow(QStringLiteral("Bus Size"), m_comboBus);
    form->addRow(QString(), m_summary);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_btnOk = buttons->button(QDialogButtonBox::Ok);
    zx::SetControlId(m_btnOk, 1, "IDOK");
    zx::SetControlId(buttons->button(QDialogButtonBox::Cancel), 2, "IDCANCEL");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_btnPick, &QPushButton::clicked, this, &CSectorMapDlg::OnPick);
    connect(m_comboBus, &QComboBox::currentIndexChanged, this, &CSectorMapDlg::ShowSummary);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // A device index from a catalogue that changed since is replaced by the first device.
    if (m_nFlash < 0 || m_nFlash >= zx::thePDataCtl.GetFlashTitleCount())
        m_nFlash = 0;
    // Comes last because it fills the bus list and, through ShowSummary, uses the label and the OK
    // button created above.
    ShowDevice(busText);
}

QString CSectorMapDlg::BusText() const
{
    return m_comboBus->currentText();
}

// Opens the picker at the current device; cancelling it leaves device, bus size and summary as
// they were. BusText() returns a copy, so the wanted text survives the clearing of the list in
// ShowDevice.
void CSectorMapDlg::OnPick()
{
    CSelFlashDlg dlg(this);
    dlg.SetDevice(m_nFlash);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_nFlash = dlg.Device();
    // The Bus Size stays where the new device offers it too.
    ShowDevice(BusText());
}

void CSectorMapDlg::ShowDevice(const QString& busWanted)
{
    m_edFlash->setText(QString::fromStdString(zx::thePDataCtl.GetFlashTitle(m_nFlash)));
    // Clearing and refilling the list changes its index, which would run ShowSummary on a
    // half-built list. The blocker lasts to the end of the function, so the summary is refreshed
    // by the one direct call below.
    const QSignalBlocker quiet(m_comboBus);
    m_comboBus->clear();
    for (const std::string& e : zx::BusSizeEntries(zx::thePDataCtl.GetFlashAccess(m_nFlash)))
        m_comboBus->addItem(QString::fromStdString(e));
    const int at = m_comboBus->findText(busWanted);
    // findText gives -1 for a text not in the list. With three entries and no match, index 0 is
    // chosen; with an empty list the index stays -1, and ShowSummary then disables OK.
    m_comboBus->setCurrentIndex(at >= 0 ? at : (m_comboBus->count() > 0 ? 0 : -1));
    ShowSummary();
}

void CSectorMapDlg::ShowSummary()
{
    const std::string layout = zx::thePDataCtl.GetSectorBlock(m_nFlash);
    // The count and end shown are those of the layout after InImage(), while the text shown beside
    // them is the catalogue's full sector block.
    const zx::CSectorLayout map = zx::CSectorLayout(layout, BusText().toStdString()).InImage();
    // The end is shown in units of 1024 bytes, so 524288 reads as 512. The layout text goes in
    // last, so that a percent sign followed by a digit in it could not be taken as a place marker
    // by a later arg().
    m_summary->setText(QString::fromLatin1(kTextSectorSummary)
                           .arg(map.Count())
                           .arg(map.End() / 1024)
                           .arg(QString::fromStdString(layout)));
    // Without a Bus Size or a sector there is nothing to lay over the image.
    m_btnOk->setEnabled(m_comboBus->currentIndex() >= 0 && map.Count() > 0);
}
