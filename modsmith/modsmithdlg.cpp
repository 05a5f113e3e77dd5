#include "modsmith/modsmithdlg.h"

#include "modsmith/aboutdlg.h"
#include "modsmith/core/cpunames.h"
#include "common/qt/hexfield.h"
#include "common/qt/iconlabel.h"
#include "common/qt/readonlyfield.h"
#include "modsmith/modsmithapp.h"
#include "modsmith/modsmithicons.h"
#include "modsmith/modsmithstrings.h"
#include "common/numparse.h"
#include "modsmith/core/pdatactl.h"
#include "modsmith/resource.h"
#include "modsmith/selflashdlg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

CModsmithDlg::CModsmithDlg(CModsmithApp* app, QWidget* parent)
    : QDialog(parent), m_app(app)
{
    setObjectName(QStringLiteral("IDD_MODSMITH_DIALOG"));
    setProperty("dialogId", IDD_MODSMITH_DIALOG);
    setWindowTitle(LoadModsmithString(IDS_CAPTION));
    setWindowFlags((windowFlags() | Qt::WindowSystemMenuHint) & ~Qt::WindowContextHelpButtonHint);
    CreateControls();

    // Only the user's choices in the lists count as changes, not the dialog's own fills.
    connect(m_comboCpu, &QComboBox::activated, this, &CModsmithDlg::OnSelChangeCpu);
    connect(m_comboBus, &QComboBox::activated, this, &CModsmithDlg::OnSelChangeBus);
    connect(m_comboEndian, &QComboBox::activated, this, &CModsmithDlg::OnSelChangeEndian);
    connect(m_btnSelectFlash, &QPushButton::clicked, this, &CModsmithDlg::OnSelectFlash);
    connect(m_editBaseAddr, &QLineEdit::textChanged, this, &CModsmithDlg::OnChangeBaseAddr);
    connect(m_editBaseAddr, &zx::CHexField::focusLost, this, &CModsmithDlg::OnKillFocusBaseAddr);
    connect(m_editModuleAddr, &QLineEdit::textChanged, this, &CModsmithDlg::OnChangeModuleAddr);
    connect(m_editModuleAddr, &zx::CHexField::focusLost, this, &CModsmithDlg::OnKillFocusModuleAddr);
    connect(m_listSectors, &QListWidget::itemSelectionChanged, this, &CModsmithDlg::OnSelChangeSectors);
    connect(m_btnAllSelect, &QPushButton::clicked, this, &CModsmithDlg::OnAllSelect);
    connect(m_btnEdit, &QPushButton::clicked, this, &CModsmithDlg::OnEdit);
    connect(m_btnExit, &QPushButton::clicked, this, &CModsmithDlg::accept);
    connect(m_icon, &zx::CIconLabel::clicked, this, &CModsmithDlg::OnAbout);
}

CModsmithDlg::~CModsmithDlg()
{
    // A window still showing is hidden and its controls deleted only after this object's
    // members are gone; the field that had the focus still reports losing it then.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void CModsmithDlg::ApplyState(const zx::ModsmithDlgState& state)
{
    m_state = state;
    // A hand-edited address that is not one to eight hex digits has nothing to fall back to:
    // it starts as the default instead (an empty one too, which would keep Edit disabled
    // with no word why).
    if (m_state.m_strBaseAddr.empty() || !zx::ParseHexField(m_state.m_strBaseAddr, m_state.m_dwBaseAddr)) {
        m_state.m_strBaseAddr = "00000000";
        m_state.m_dwBaseAddr = 0;
    }
    if (m_state.m_strModuleAddr.empty() || !zx::ParseHexField(m_state.m_strModuleAddr, m_state.m_dwModuleAddr)) {
        m_state.m_strModuleAddr = "00000000";
        m_state.m_dwModuleAddr = 0;
    }
    // Only Big (0) and Little (1) exist; another stored number would show no byte order.
    m_state.m_nEndian = state.m_nEndian == 1 ? 1 : 0;
    if (!zx::IsEndianChoosable(m_state.m_nCpu))
        m_state.m_nEndian = 0;
    if (m_bInitialised)
        OnInitDialog();
}

zx::ModsmithDlgState CModsmithDlg::State() const
{
    return m_state;
}

void CModsmithDlg::showEvent(QShowEvent* event)
{
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CModsmithDlg::OnInitDialog()
{
    setWindowIcon(ModsmithIcon());
    m_editOutput->setText(QString::fromStdString(m_state.m_strOutputPath));

    if (m_state.m_nCpu < 0 || m_state.m_nCpu >= zx::kCpuCount)
        m_state.m_nCpu = 0;
    m_comboCpu->setCurrentIndex(m_state.m_nCpu);
    m_editFlash->setText(QString::fromStdString(zx::GetFlashTitle(m_state.m_nFlash)));

    m_labelBus->setEnabled(true);
    m_comboBus->setEnabled(true);
    m_labelBase->show();
    m_editBaseAddr->show();
    m_btnEdit->setEnabled(false);

    zx::MakeReadOnly(m_editBaseAddr);
    const std::string base = m_state.m_strBaseAddr, module = m_state.m_strModuleAddr;
    m_editBaseAddr->setText(QString::fromStdString(base));
    m_editModuleAddr->setText(QString::fromStdString(module));

    m_state.m_nBusIndex = FillBusSizes(m_state.m_nFlash, m_state.m_nBusIndex);
    m_strBusText = m_comboBus->currentText().toStdString();
    UpdateChipCount();

    SetCpu(m_state.m_nCpu);
    m_comboEndian->setCurrentIndex(m_state.m_nEndian);

    m_dwFlashEnd = 0;
    FillEraseSectors(false);
    m_btnBrowse->setEnabled(false);
    if (!m_state.m_strOutputPath.empty())
        m_editOutput->end(false);
    // Edit waits for the first change of the sector selection.
    m_btnEdit->setEnabled(false);
}

void CModsmithDlg::SetCpu(int32_t nCpu)
{
    m_state.m_nCpu = nCpu;
    const bool choosable = zx::IsEndianChoosable(nCpu);
    m_labelEndian->setEnabled(choosable);
    m_comboEndian->setEnabled(choosable);
    if (!choosable) {
        m_state.m_nEndian = 0;
        m_comboEndian->setCurrentIndex(0);
    }
}

void CModsmithDlg::SetFlash(int32_t nFlash)
{
    m_state.m_nFlash = nFlash;
    m_labelBus->setEnabled(true);
    m_comboBus->setEnabled(true);
    m_labelBase->show();
    m_editBaseAddr->show();
}

void CModsmithDlg::RefillForDevice()
{
    m_state.m_nBusIndex = FillBusSizes(m_state.m_nFlash, m_state.m_nBusIndex);
    m_strBusText = m_comboBus->currentText().toStdString();
    UpdateChipCount();
    FillEraseSectors(false);
    UpdateEditButton();
}

void CModsmithDlg::OnSelectFlash()
{
    CSelFlashDlg dlg(this);
    dlg.SetDevice(m_state.m_nFlash);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Queued, so the choice is taken after the selection dialog is gone. The index travels
    // as it is: every device of any catalogue size can be chosen.
    QMetaObject::invokeMethod(this, "OnFlashChosen", Qt::QueuedConnection, Q_ARG(int, dlg.Device()));
}

void CModsmithDlg::OnFlashChosen(int nFlash)
{
    if (nFlash < 0 || nFlash >= zx::thePDataCtl.GetFlashTitleCount())
        return;
    SetFlash(nFlash);
    m_editFlash->setText(QString::fromStdString(zx::GetFlashTitle(m_state.m_nFlash)));
    RefillForDevice();
}

void CModsmithDlg::OnSelChangeCpu(int index)
{
    if (index < 0 || index == m_state.m_nCpu)
        return;
    SetCpu(index);
    RefillForDevice();
}

void CModsmithDlg::OnSelChangeBus(int index)
{
    m_state.m_nBusIndex = index;
    m_strBusText = m_comboBus->itemText(index).toStdString();
    UpdateChipCount();
    FillEraseSectors(true);
    UpdateEditButton();
}

void CModsmithDlg::OnSelChangeEndian(int index)
{
    m_state.m_nEndian = index;
    update();
    UpdateEditButton();
}

void CModsmithDlg::OnSelChangeSectors()
{
    UpdateEditButton();
}

bool CModsmithDlg::AcceptAddressText(zx::CHexField* edit, std::string& strMember, uint32_t& dwMember)
{
    const std::string text = edit->text().left(259).toStdString();
    uint32_t value = 0;
    if (zx::ParseHexField(text, value)) {
        strMember = text;
        dwMember = value;
        return true;
    }
    edit->setText(QString::fromStdString(strMember));
    return false;
}

void CModsmithDlg::OnChangeBaseAddr()
{
    AcceptAddressText(m_editBaseAddr, m_state.m_strBaseAddr, m_state.m_dwBaseAddr);
    FillEraseSectors(true);
    UpdateEditButton();
}

void CModsmithDlg::OnChangeModuleAddr()
{
    AcceptAddressText(m_editModuleAddr, m_state.m_strModuleAddr, m_state.m_dwModuleAddr);
    UpdateEditButton();
}

void CModsmithDlg::OnKillFocusBaseAddr()
{
    m_state.m_strBaseAddr = zx::FormatHex8(m_state.m_dwBaseAddr);
    m_editBaseAddr->setText(QString::fromStdString(m_state.m_strBaseAddr));
    FillEraseSectors(true);
    UpdateEditButton();
}

void CModsmithDlg::OnKillFocusModuleAddr()
{
    m_state.m_strModuleAddr = zx::FormatHex8(m_state.m_dwModuleAddr);
    m_editModuleAddr->setText(QString::fromStdString(m_state.m_strModuleAddr));
    UpdateEditButton();
}

void CModsmithDlg::OnAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CModsmithDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape reach the focused control only; the dialog neither closes nor
    // presses a button for them.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CModsmithDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // The window menu of the desktop cannot take items of ours: the About entry lives here
    // and on the icon.
    const QString text = LoadModsmithString(IDS_ABOUTBOX);
    if (text.isEmpty())
        return;
    QMenu menu(this);
    menu.addAction(text, this, &CModsmithDlg::OnAbout);
    menu.exec(event->globalPos());
}

void CModsmithDlg::accept()
{
    if (m_app)
        m_app->SaveSettings(*this);
    QDialog::accept();
}
