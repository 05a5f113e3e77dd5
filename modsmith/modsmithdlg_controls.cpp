// The controls of dialog 102 at their places, in dialog units of the dialog font.
#include "modsmith/modsmithdlg.h"

#include "common/qt/controlid.h"
#include "modsmith/core/cpunames.h"
#include "common/qt/dialogunits.h"
#include "common/qt/fonts.h"
#include "common/qt/hexfield.h"
#include "common/qt/iconlabel.h"
#include "common/qt/readonlyfield.h"
#include "modsmith/modsmithicons.h"
#include "modsmith/resource.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Left edge of the controls that the labels of the left column stand before.
constexpr int kFieldColumn = 88;

// The substitute font sets Latin text wider than the dialog font it stands in for, so a
// label may widen towards the field beside it rather than cut its text, keeping a gap of a
// few dialog units so that its text never touches the field; a text still too wide for that
// room has its letters set a little closer.
constexpr int kLabelGap = 3;
constexpr int kClosestSpacing = 85;   // percent of the normal letter spacing

QLabel* Label(QWidget* parent, const zx::CDialogUnits& du, const char* text, int x, int y, int w, int h)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    du.Place(label, x, y, w, h);
    const int room = qMax(du.X(kFieldColumn - kLabelGap) - du.X(x), label->width());
    QFont font = label->font();
    for (int spacing = 100; spacing > kClosestSpacing; --spacing) {
        if (QFontMetrics(font).horizontalAdvance(label->text()) <= room)
            break;
        font.setLetterSpacing(QFont::PercentageSpacing, spacing - 1);
    }
    label->setFont(font);
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    if (needed > label->width())
        label->resize(qMin(needed, room), label->height());
    return label;
}

// A drop-down list: the given height is that of the open list, the closed box keeps its own.
QComboBox* DropList(QWidget* parent, const zx::CDialogUnits& du, int id, const char* name, int x, int y, int w)
{
    auto* combo = new QComboBox(parent);
    zx::SetControlId(combo, id, name);
    combo->setMaxVisibleItems(8);
    const int h = qBound(du.Y(12), combo->sizeHint().height(), du.Y(14));
    combo->setGeometry(du.X(x), du.Y(y), du.X(w), h);
    return combo;
}

// Buttons never press on Enter: the dialog gives Enter to no button.
QPushButton* Button(QWidget* parent, const zx::CDialogUnits& du, int id, const char* name, const char* text,
                    int x, int y, int w, int h)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    zx::SetControlId(button, id, name);
    button->setAutoDefault(false);
    du.Place(button, x, y, w, h);
    return button;
}

} // namespace

void CModsmithDlg::CreateControls()
{
    setFont(zx::DialogFont());
    const zx::CDialogUnits du(font());
    du.FixSize(this, 330, 221);

    // Group boxes first, so that the controls inside lie above them.
    du.Place(new QGroupBox(QStringLiteral("Setting Parameter"), this), 9, 10, 195, 176);
    du.Place(new QGroupBox(QStringLiteral("Erase Sector Addr."), this), 212, 10, 108, 176);

    Label(this, du, "CPU", 18, 28, 20, 12);
    m_comboCpu = DropList(this, du, IDC_CPU, "IDC_CPU", 88, 28, 98);
    for (const char* name : zx::theCpuNames)
        m_comboCpu->addItem(QString::fromLatin1(name));

    m_labelEndian = Label(this, du, "Endian", 18, 43, 26, 12);
    zx::SetControlId(m_labelEndian, IDC_ENDIAN_LABEL, "IDC_ENDIAN_LABEL");
    m_comboEndian = DropList(this, du, IDC_ENDIAN, "IDC_ENDIAN", 88, 43, 98);
    m_comboEndian->addItems({QStringLiteral("Big"), QStringLiteral("Little")});

    Label(this, du, "FlashROM", 18, 71, 38, 14);
    m_editFlash = new QLineEdit(this);
    zx::SetControlId(m_editFlash, IDC_FLASH, "IDC_FLASH");
    zx::MakeReadOnly(m_editFlash);
    du.Place(m_editFlash, 88, 71, 98, 14);
    m_btnSelectFlash = Button(this, du, IDC_SELECT_FLASH, "IDC_SELECT_FLASH", "", 187, 71, 10, 14);
    m_btnSelectFlash->setIcon(SelectFlashBitmap());
    m_btnSelectFlash->setIconSize(QSize(12, 12));
    m_btnSelectFlash->setToolTip(QStringLiteral("Select FlashROM"));

    m_labelBus = Label(this, du, "Bus Size", 18, 88, 34, 12);
    zx::SetControlId(m_labelBus, IDC_BUS_LABEL, "IDC_BUS_LABEL");
    m_comboBus = DropList(this, du, IDC_BUS, "IDC_BUS", 88, 88, 98);

    m_labelBase = Label(this, du, "FlashROM Base Addr.", 18, 103, 66, 14);
    zx::SetControlId(m_labelBase, IDC_BASE_LABEL, "IDC_BASE_LABEL");
    m_editBaseAddr = new zx::CHexField(this, zx::CHexField::FocusOut::EightDigits);
    zx::SetControlId(m_editBaseAddr, IDC_BASE_ADDR, "IDC_BASE_ADDR");
    du.Place(m_editBaseAddr, 88, 103, 98, 14);

    Label(this, du, "Module Base Addr.", 18, 132, 66, 14);
    m_editModuleAddr = new zx::CHexField(this, zx::CHexField::FocusOut::EightDigits);
    zx::SetControlId(m_editModuleAddr, IDC_MODULE_ADDR, "IDC_MODULE_ADDR");
    du.Place(m_editModuleAddr, 88, 132, 98, 14);

    Label(this, du, "Output File Name", 18, 161, 54, 14);
    m_editOutput = new QLineEdit(this);
    zx::SetControlId(m_editOutput, IDC_OUTPUT, "IDC_OUTPUT");
    zx::MakeReadOnly(m_editOutput);
    du.Place(m_editOutput, 88, 161, 98, 14);
    m_btnBrowse = Button(this, du, IDC_BROWSE, "IDC_BROWSE", "...", 187, 161, 10, 14);

    m_listSectors = new QListWidget(this);
    zx::SetControlId(m_listSectors, IDC_SECTORS, "IDC_SECTORS");
    m_listSectors->setSelectionMode(QAbstractItemView::MultiSelection);   // a click toggles one item
    m_listSectors->setSortingEnabled(false);
    m_listSectors->setUniformItemSizes(true);
    m_listSectors->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    du.Place(m_listSectors, 223, 28, 86, 124);
    m_btnAllSelect = Button(this, du, IDC_ALL_SELECT, "IDC_ALL_SELECT", "All Select", 223, 161, 86, 14);

    m_btnEdit = Button(this, du, IDC_EDIT, "IDC_EDIT", "Edit", 200, 196, 50, 16);
    m_btnExit = Button(this, du, IDOK, "IDOK", "Exit", 259, 196, 50, 16);

    m_icon = new zx::CIconLabel(ModsmithIcon(), this);
    zx::SetControlId(m_icon, IDC_ICON, "IDC_ICON");
    m_icon->setToolTip(QStringLiteral("About ZNTX E10A Generator"));
    du.Place(m_icon, 10, 192, 20, 20);
}
