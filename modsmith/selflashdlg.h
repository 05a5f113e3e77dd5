#pragma once
// Dialog 509, "Select FlashROM": the makers of the catalogue's flash ROM devices as a tree
// (the on-chip devices under "On-Chip"), the devices of the selected maker as a sorted list.
// The caller names the device to preselect with SetDevice and reads the choice with Device after OK.

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

class CSelFlashDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSelFlashDlg(QWidget* parent = nullptr);

    void SetDevice(int32_t nDevice) { m_nDevice = nDevice; }
    int32_t Device() const { return m_nDevice; }

    // Serial of the "On-Chip" node when no maker record of that name exists: the on-chip
    // devices have no serial of their own.
    static constexpr uint32_t kOnChipSerial = 0xFFFFFFFF;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A new maker node at the end of the tree; returns its slot.
    size_t MakerSlot(uint32_t serial, const std::string& name);
    // Appends a device to a slot, noting the slot and position of the device to preselect.
    void AddDevice(size_t slot, int32_t device, const std::string& title);
    void OnInitDialog();
    void OnSelChangedMaker();
    void OnItemChangedDevice();
    void OnDblClkMaker();
    void OnDblClkDevice();

    int32_t m_nMakerSel = 0;    // slot selected when the dialog opens
    int32_t m_nDevicePos = 0;   // position of the chosen device in its slot
    int32_t m_nDevice = 0;      // in: device to preselect; out: chosen device

    // Filled when the dialog is first shown, one slot per maker node.
    std::vector<uint32_t> m_makerSerials;
    std::vector<std::string> m_makerNames;
    std::vector<std::vector<std::string>> m_makerDevices;
    std::vector<std::vector<int32_t>> m_makerIndexes;

    QTreeWidget* m_treeMaker;
    QListWidget* m_listDevice;
    bool m_bInitialised = false;
    bool m_bFilling = false;
};
