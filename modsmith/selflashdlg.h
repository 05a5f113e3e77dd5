#pragma once
// Dialog 509, "Select FlashROM": the makers of the catalogue's flash ROM devices as a tree,
// the devices of the selected maker as a sorted list. The caller sets m_nDevice to the device
// to preselect and reads it back after OK.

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

    int32_t m_nMakerSel = 0;    // slot selected when the dialog opens
    int32_t m_nDevicePos = 0;   // position of the chosen device in its slot
    int32_t m_nDevice = 0;      // in: device to preselect; out: chosen device

    // Filled when the dialog is first shown; public for inspection.
    std::vector<uint32_t> m_makerSerials;
    std::vector<std::string> m_makerNames;
    std::vector<std::vector<std::string>> m_makerDevices;
    std::vector<std::vector<int32_t>> m_makerIndexes;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnSelChangedMaker();
    void OnItemChangedDevice();
    void OnDblClkMaker();
    void OnDblClkDevice();

    QTreeWidget* m_treeMaker;
    QListWidget* m_listDevice;
    bool m_bInitialised = false;
    bool m_bFilling = false;
};
