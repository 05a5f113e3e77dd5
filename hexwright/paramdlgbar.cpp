#include "hexwright/paramdlgbar.h"

#include "common/qt/controlid.h"
#include "common/qt/dialogunits.h"
#include "common/qt/fonts.h"
#include "common/qt/hexfield.h"
#include "common/qt/iconlabel.h"
#include "hexwright/hexwrighticon.h"
#include "hexwright/resource.h"

#include <QComboBox>
#include <QLabel>

CParamDlgBar::CParamDlgBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("IDD_PARAMBAR"));
    setProperty("dialogId", IDD_PARAMBAR);
    setFont(zx::DialogFont());
    const zx::CDialogUnits du(font());
    setFixedHeight(du.Y(33));
    setMinimumWidth(du.X(357));

    auto* baseLabel = new QLabel(QStringLiteral("FlashROM Base Addr."), this);
    du.Place(baseLabel, 8, 9, 66, 14);
    m_editBaseAddr = new zx::CHexField(this, zx::CHexField::FocusOut::EightDigits);
    zx::SetControlId(m_editBaseAddr, IDC_BASE_ADDR, "IDC_BASE_ADDR");
    m_editBaseAddr->setReadOnly(true);
    du.Place(m_editBaseAddr, 77, 9, 61, 14);

    auto* sizeLabel = new QLabel(QStringLiteral("Size"), this);
    du.Place(sizeLabel, 150, 9, 15, 14);
    // The frame checks and reformats the Size itself when the field is left.
    m_editSize = new zx::CHexField(this, zx::CHexField::FocusOut::KeepText);
    zx::SetControlId(m_editSize, IDC_SIZE, "IDC_SIZE");
    du.Place(m_editSize, 169, 9, 61, 14);

    auto* endianLabel = new QLabel(QStringLiteral("Endian"), this);
    du.Place(endianLabel, 243, 9, 22, 14);
    m_comboEndian = new QComboBox(this);
    zx::SetControlId(m_comboEndian, IDC_ENDIAN, "IDC_ENDIAN");
    m_comboEndian->addItems({QStringLiteral("Big"), QStringLiteral("Little")});
    // A drop-down list's height in a template includes its list; the closed box is one line.
    du.Place(m_comboEndian, 268, 9, 54, 14);

    m_iconAbout = new zx::CIconLabel(HexwrightIcon(), this);
    zx::SetControlId(m_iconAbout, IDC_ABOUT_ICON, "IDC_ABOUT_ICON");
    du.Place(m_iconAbout, 332, 6, 20, 20);
}
