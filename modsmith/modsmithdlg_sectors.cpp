// The Bus Size list, the erase sector list and the Edit button's rule of dialog 102.
#include "modsmith/modsmithdlg.h"

#include "common/numparse.h"
#include "modsmith/core/pdatactl.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

// Returns the index actually selected, which the callers store in m_nBusIndex before they refresh
// the bus text, the chip count and the sectors. Setting the index here does not run
// OnSelChangeBus, since that slot listens to activated, which Qt emits for user choices.
int32_t CModsmithDlg::FillBusSizes(int32_t nFlash, int32_t nPrevious)
{
    m_comboBus->clear();
    const std::vector<std::string> entries = zx::BusSizeEntries(zx::thePDataCtl.GetFlashAccess(nFlash));
    for (const std::string& e : entries)
        m_comboBus->addItem(QString::fromStdString(e));
    // A negative index (saved while a device without access widths was chosen) would leave
    // no bus arrangement chosen although the device offers some.
    if (nPrevious < 0 && !entries.empty())
        nPrevious = 0;
    const int32_t index = zx::ClampBusIndex(nPrevious, entries.size());
    m_comboBus->setCurrentIndex(index);
    return index;
}

// Works from m_strBusText, so that text must be refreshed first, and FillEraseSectors must come
// after, as it scales the layout by m_nChips.
void CModsmithDlg::UpdateChipCount()
{
    m_nChips = zx::ParseChipCount(m_strBusText);
}

void CModsmithDlg::FillEraseSectors(bool bKeepSelection)
{
    // Rows are remembered by number because a new base address or bus size changes the texts and
    // offsets of the sectors.
    std::vector<int> keep;
    if (bKeepSelection) {
        for (int row = 0; row < m_listSectors->count(); ++row)
            if (m_listSectors->item(row)->isSelected())
                keep.push_back(row);
    }

    // The vector holds one entry more than there are sectors, the last being the end of the flash.
    // Offsets 0, 10000 and 20000 (hex) give two rows and an m_dwFlashEnd of 20000.
    zx::ParseSectorLayout(zx::thePDataCtl.GetSectorBlock(m_state.m_nFlash), m_nChips, m_sectorOffsets);

    const QSignalBlocker quiet(m_listSectors);
    m_listSectors->clear();
    // Written as i + 1 < size because size() - 1 would wrap to a huge number for an empty layout.
    for (size_t i = 0; i + 1 < m_sectorOffsets.size(); ++i) {
        // The text shows the base added in, the item data keeps the bare offset: offset 10000 at
        // base A0000000 reads A0010000. CollectEraseSectors uses the data, so the runs do not
        // depend on the base.
        auto* item = new QListWidgetItem(QString::fromStdString(zx::FormatHex8(m_sectorOffsets[i] + m_state.m_dwBaseAddr)));
        item->setData(Qt::UserRole, m_sectorOffsets[i]);
        m_listSectors->addItem(item);
    }
    m_dwFlashEnd = m_sectorOffsets.empty() ? 0 : m_sectorOffsets.back();
    m_listSectors->setEnabled(true);
    m_btnAllSelect->setEnabled(true);

    // Rows beyond a shorter new list are dropped. The signals are still blocked here, so callers
    // must run UpdateEditButton themselves.
    for (int row : keep)
        if (row < m_listSectors->count())
            m_listSectors->item(row)->setSelected(true);
}

// Passes the offsets of all rows, not just the selected ones, plus the flash end, because the last
// row has no following offset to mark where it stops.
void CModsmithDlg::CollectEraseSectors(std::vector<zx::ERASE_SECTOR>& runs) const
{
    std::vector<uint32_t> itemOffsets;
    std::vector<int> selected;
    itemOffsets.reserve(static_cast<size_t>(m_listSectors->count()));
    for (int row = 0; row < m_listSectors->count(); ++row) {
        const QListWidgetItem* item = m_listSectors->item(row);
        itemOffsets.push_back(item->data(Qt::UserRole).toUInt());
        if (item->isSelected())
            selected.push_back(row);
    }
    zx::CollectEraseSectors(itemOffsets, m_dwFlashEnd, selected, runs);
}

void CModsmithDlg::UpdateEditButton()
{
    // A module needs a bus arrangement too: without one no routine fits the device.
    const bool ready = !m_state.m_strBaseAddr.empty() && !m_state.m_strModuleAddr.empty() && !m_listSectors->selectedItems().isEmpty() &&
                       !m_state.m_strOutputPath.empty() && m_state.m_nBusIndex >= 0;
    m_btnEdit->setEnabled(ready);
}

void CModsmithDlg::OnAllSelect()
{
    const int count = m_listSectors->count();
    // The count test keeps an empty list, where 0 equals 0, from passing as fully selected.
    const bool all = count > 0 && m_listSectors->selectedItems().size() == count;
    {
        // Blocked so that the button rule is applied once, below.
        const QSignalBlocker quiet(m_listSectors);
        if (all)
            m_listSectors->clearSelection();
        else
            m_listSectors->selectAll();
    }
    m_listSectors->viewport()->update();
    UpdateEditButton();
}
