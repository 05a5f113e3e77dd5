/*
 * Lets the user choose a flash device in two steps: selecting a maker refills the device list, and
 * the device selected there becomes m_nDevice. The catalogue is read when the dialog is first
 * shown, so the device to preselect must be set before that. Maker nodes carry a slot number that
 * indexes the parallel maker vectors, and list items carry their catalogue index, which keeps the
 * choice independent of the sorted order.
 */
#include "modsmith/selflashdlg.h"

#include "common/qt/controlid.h"
#include "common/qt/dialogunits.h"
#include "common/qt/fonts.h"
#include "modsmith/core/mechactl.h"
#include "modsmith/modsmithstrings.h"
#include "modsmith/core/pdatactl.h"
#include "modsmith/resource.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Device titles sort as a list control sorts them: ignoring case first, then by case.
class CDeviceItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override
    {
        int c = text().compare(other.text(), Qt::CaseInsensitive);
        // Titles that differ only in case still get a fixed order: for "Abc" and "abc" c is 0, and
        // "Abc" comes first because 'A' (65) is below 'a' (97).
        return c != 0 ? c < 0 : text() < other.text();
    }
};

// The selection stays visible while another control has the focus.
void KeepSelectionVisible(QWidget* view)
{
    QPalette pal = view->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(pal);
}

} // namespace

CSelFlashDlg::CSelFlashDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_SELFLASH"));
    setProperty("dialogId", IDD_SELFLASH);
    setWindowTitle(QStringLiteral("Select FlashROM"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(zx::DialogFont());
    // The units are built from the dialog's font, so the font has to be set before this line.
    zx::CDialogUnits du(font());
    du.FixSize(this, 335, 215);

    du.Place(new QLabel(QStringLiteral("Maker"), this), 7, 7, 20, 8);
    du.Place(new QLabel(QStringLiteral("Device"), this), 120, 7, 21, 8);

    m_treeMaker = new QTreeWidget(this);
    zx::SetControlId(m_treeMaker, IDC_MAKER, "IDC_MAKER");
    m_treeMaker->setColumnCount(1);
    m_treeMaker->setHeaderHidden(true);
    m_treeMaker->setRootIsDecorated(false);
    m_treeMaker->setItemsExpandable(false);
    m_treeMaker->setIndentation(0);
    m_treeMaker->setSelectionMode(QAbstractItemView::SingleSelection);
    KeepSelectionVisible(m_treeMaker);
    du.Place(m_treeMaker, 7, 21, 105, 160);

    m_listDevice = new QListWidget(this);
    zx::SetControlId(m_listDevice, IDC_DEVICE, "IDC_DEVICE");
    m_listDevice->setViewMode(QListView::ListMode);
    m_listDevice->setFlow(QListView::TopToBottom);
    m_listDevice->setWrapping(true);
    m_listDevice->setResizeMode(QListView::Adjust);
    m_listDevice->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listDevice->setSortingEnabled(true);
    KeepSelectionVisible(m_listDevice);
    du.Place(m_listDevice, 119, 21, 205, 160);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    zx::SetControlId(ok, IDOK, "IDOK");
    ok->setDefault(true);
    du.Place(ok, 216, 192, 50, 16);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // As in any dialog, a focused button takes Enter: Enter on Cancel cancels, elsewhere it is OK.
    zx::SetControlId(cancel, IDCANCEL, "IDCANCEL");
    du.Place(cancel, 275, 192, 50, 16);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_treeMaker, &QTreeWidget::itemSelectionChanged, this, &CSelFlashDlg::OnSelChangedMaker);
    connect(m_listDevice, &QListWidget::itemSelectionChanged, this, &CSelFlashDlg::OnItemChangedDevice);
    connect(m_treeMaker, &QTreeWidget::itemDoubleClicked, this, &CSelFlashDlg::OnDblClkMaker);
    connect(m_listDevice, &QListWidget::itemDoubleClicked, this, &CSelFlashDlg::OnDblClkDevice);
}

void CSelFlashDlg::showEvent(QShowEvent* event)
{
    // Without this guard, showing the dialog again after hiding it would add each device to its
    // slot a second time.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

// Extends the four maker vectors together, so that one slot number is valid in all of them. It
// does not look for an existing node; the caller must have searched first.
size_t CSelFlashDlg::MakerSlot(uint32_t serial, const std::string& name)
{
    m_makerSerials.push_back(serial);
    m_makerNames.push_back(name);
    const size_t slot = m_makerSerials.size() - 1;
    auto* item = new QTreeWidgetItem(m_treeMaker, {QString::fromStdString(name)});
    item->setData(0, Qt::UserRole, static_cast<int>(slot));
    m_makerDevices.emplace_back();
    m_makerIndexes.emplace_back();
    return slot;
}

void CSelFlashDlg::AddDevice(size_t slot, int32_t device, const std::string& title)
{
    m_makerDevices[slot].push_back(title);
    m_makerIndexes[slot].push_back(device);
    // If no device matches, m_nMakerSel stays 0 and the dialog opens on the first maker.
    if (device == m_nDevice) {
        m_nMakerSel = static_cast<int32_t>(slot);
        m_nDevicePos = static_cast<int32_t>(m_makerIndexes[slot].size() - 1);
    }
}

void CSelFlashDlg::OnInitDialog()
{
    // The chips of ZNTXF.LST, grouped by maker serial.
    const int32_t count = zx::thePDataCtl.GetFlashCount();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t serial = zx::thePDataCtl.GetFlashSerial(i);
        size_t slot = 0;
        // A slot equal to the vector's size means the serial is new, so makers appear in the order
        // of their first chip.
        while (slot < m_makerSerials.size() && m_makerSerials[slot] != serial)
            ++slot;
        if (slot == m_makerSerials.size())
            slot = MakerSlot(serial, zx::GetMakerName(serial));
        AddDevice(slot, i, zx::thePDataCtl.GetFlashTitle(i));
    }

    // The on-chip devices of ZNTXFI.LST under the maker "On-Chip", whose double click chooses
    // the device shown; a maker record of that name shares the node with them.
    const int32_t all = zx::thePDataCtl.GetFlashTitleCount();
    const std::string onChip = LoadModsmithString(IDS_ONCHIP).toStdString();
    size_t onChipSlot = 0;
    while (onChipSlot < m_makerNames.size() && m_makerNames[onChipSlot] != onChip)
        ++onChipSlot;
    // The on-chip devices follow the chips in one index range: with count 40 and all 45, this loop
    // takes 40 to 44.
    for (int32_t i = count; i < all; ++i) {
        // The node is made only when there is a device to put in it. With 5 makers and no match,
        // onChipSlot is 5; MakerSlot returns 5 and the size becomes 6, so later devices reuse the
        // node.
        if (onChipSlot == m_makerNames.size())
            onChipSlot = MakerSlot(kOnChipSerial, onChip);
        AddDevice(onChipSlot, i, zx::thePDataCtl.GetFlashTitle(i));
    }

    for (int row = 0; row < m_treeMaker->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_treeMaker->topLevelItem(row);
        if (item->data(0, Qt::UserRole).toInt() == m_nMakerSel) {
            m_treeMaker->setCurrentItem(item);   // runs OnSelChangedMaker
            break;
        }
    }
}

void CSelFlashDlg::OnSelChangedMaker()
{
    const QList<QTreeWidgetItem*> selected = m_treeMaker->selectedItems();
    if (selected.isEmpty())
        return;
    const size_t slot = static_cast<size_t>(selected.front()->data(0, Qt::UserRole).toInt());
    if (slot >= m_makerIndexes.size())
        return;

    // Selection changes signalled while the list is rebuilt must not alter m_nDevice, which the
    // loop below still compares against.
    m_bFilling = true;
    m_listDevice->clear();
    QListWidgetItem* match = nullptr;
    const auto& titles = m_makerDevices[slot];
    const auto& indexes = m_makerIndexes[slot];
    for (size_t k = 0; k < indexes.size(); ++k) {
        auto* item = new CDeviceItem(QString::fromStdString(titles[k]));
        item->setData(Qt::UserRole, indexes[k]);
        m_listDevice->addItem(item);   // sorted into place as it arrives
        if (indexes[k] == m_nDevice) {
            m_nDevicePos = static_cast<int32_t>(k);
            // The item is remembered by pointer, because its row can shift as later titles are
            // sorted in before it.
            match = item;
        }
    }
    // Cleared before setCurrentItem, or OnItemChangedDevice would ignore the new selection and
    // m_nDevice would keep the other maker's device.
    m_bFilling = false;

    // Changing the maker therefore changes the device at once, and going back does not restore it:
    // from device 5 to a maker whose first title is device 9, then back, 5 no longer equals
    // m_nDevice and the first title is taken.
    if (!match && !indexes.empty()) {
        m_nDevicePos = 0;
        match = m_listDevice->item(0);   // the first by title
    }
    if (match) {
        m_listDevice->setCurrentItem(match);   // runs OnItemChangedDevice
        m_listDevice->scrollToItem(match);
    }
}

void CSelFlashDlg::OnItemChangedDevice()
{
    if (m_bFilling)
        return;
    // A cleared selection keeps the device just deselected.
    const QList<QListWidgetItem*> selected = m_listDevice->selectedItems();
    if (!selected.isEmpty())
        m_nDevice = selected.front()->data(Qt::UserRole).toInt();
}

void CSelFlashDlg::OnDblClkMaker()
{
    const QList<QTreeWidgetItem*> selected = m_treeMaker->selectedItems();
    // Compares with the same string that OnInitDialog searched for, so a maker record sharing the
    // node is accepted too. The device accepted is the one already in m_nDevice.
    if (!selected.isEmpty() && selected.front()->text(0) == LoadModsmithString(IDS_ONCHIP))
        accept();
}

void CSelFlashDlg::OnDblClkDevice()
{
    if (!m_listDevice->selectedItems().isEmpty())
        accept();
}
