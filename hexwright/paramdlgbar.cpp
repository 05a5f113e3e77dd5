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

    auto* baseLabel = new QLabel(QStringLiteral("FlashROM Base Addr."), this);
    m_editBaseAddr = new zx::CHexField(this, zx::CHexField::FocusOut::EightDigits);
    zx::SetControlId(m_editBaseAddr, IDC_BASE_ADDR, "IDC_BASE_ADDR");
    m_editBaseAddr->setReadOnly(true);
    auto* sizeLabel = new QLabel(QStringLiteral("Size"), this);
    // The frame checks and reformats the Size itself when the field is left.
    m_editSize = new zx::CHexField(this, zx::CHexField::FocusOut::KeepText);
    zx::SetControlId(m_editSize, IDC_SIZE, "IDC_SIZE");
    auto* endianLabel = new QLabel(QStringLiteral("Endian"), this);
    m_comboEndian = new QComboBox(this);
    zx::SetControlId(m_comboEndian, IDC_ENDIAN, "IDC_ENDIAN");
    m_comboEndian->addItems({QStringLiteral("Big"), QStringLiteral("Little")});
    m_iconAbout = new zx::CIconLabel(HexwrightIcon(), this);
    zx::SetControlId(m_iconAbout, IDC_ABOUT_ICON, "IDC_ABOUT_ICON");

    // Left to right at their places in dialog units; a label whose text this font draws wider
    // than its place pushes the controls after it along instead of being cut.
    struct Place {
        QWidget* widget;
        int x, y, width, height;
    };
    // A drop-down list's height in a template includes its list; the closed box is one line.
    const Place places[] = {
        {baseLabel, 8, 9, 66, 14},      {m_editBaseAddr, 77, 9, 61, 14}, {sizeLabel, 150, 9, 15, 14},
        {m_editSize, 169, 9, 61, 14},   {endianLabel, 243, 9, 22, 14},   {m_comboEndian, 268, 9, 54, 14},
        {m_iconAbout, 332, 6, 20, 20},
    };
    int shift = 0;
    for (const Place& p : places) {
        QRect r = du.Rect(p.x, p.y, p.width, p.height);
        r.translate(shift, 0);
        if (qobject_cast<QLabel*>(p.widget) && p.widget != m_iconAbout && p.widget->sizeHint().width() > r.width()) {
            shift += p.widget->sizeHint().width() - r.width();
            r.setWidth(p.widget->sizeHint().width());
        }
        p.widget->setGeometry(r);
    }
    setMinimumWidth(du.X(357) + shift);
}
