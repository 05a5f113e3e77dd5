#pragma once
// Dialog 102, Modsmith's only window: CPU, byte order, flash ROM device, bus arrangement,
// flash ROM base and module base addresses and the sectors to erase; Edit builds the module,
// Exit saves the settings.

#include "modsmith/core/builder.h"
#include "modsmith/core/modsmithsettings.h"
#include "modsmith/core/sectors.h"

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class CModsmithApp;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace zx {
class CHexField;
class CIconLabel;
}

class CModsmithDlg : public QDialog {
    Q_OBJECT
public:
    explicit CModsmithDlg(CModsmithApp* app, QWidget* parent = nullptr);
    ~CModsmithDlg() override;

    // The starting state from the settings; refreshes the controls when already shown.
    void ApplyState(const zx::ModsmithDlgState& state);
    // What Exit saves.
    zx::ModsmithDlgState State() const;

    // What Edit hands the module builder: the state, the bus text and the erase runs of the
    // selected sectors. The one view of the dialog's derived state that tests read besides
    // its widgets and the files it writes.
    zx::MODULE_CONFIG ModuleConfig() const;

public slots:
    // The device chosen in dialog 509 arrives here, queued behind that dialog's end.
    void OnFlashChosen(int nFlash);

private slots:
    void OnAbout();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void accept() override;   // Exit

private:
    void SetCpu(int32_t nCpu);
    void SetFlash(int32_t nFlash);
    int32_t FillBusSizes(int32_t nFlash, int32_t nPrevious);
    void UpdateChipCount();
    void FillEraseSectors(bool bKeepSelection);
    void CollectEraseSectors(std::vector<zx::ERASE_SECTOR>& runs) const;
    void UpdateEditButton();
    void CreateControls();
    void OnInitDialog();
    void RefillForDevice();
    void OnSelectFlash();
    void OnChangeBaseAddr();
    void OnKillFocusBaseAddr();
    void OnChangeModuleAddr();
    void OnKillFocusModuleAddr();
    void OnSelChangeCpu(int index);
    void OnSelChangeBus(int index);
    void OnSelChangeEndian(int index);
    void OnSelChangeSectors();
    void OnAllSelect();
    void OnEdit();
    bool AcceptAddressText(zx::CHexField* edit, std::string& strMember, uint32_t& dwMember);

    CModsmithApp* m_app;
    bool m_bInitialised = false;

    zx::ModsmithDlgState m_state;          // what the settings start and Exit saves
    std::string m_strBusText;              // the chosen Bus Size entry
    int32_t m_nChips = 1;                  // devices side by side on the bus
    std::vector<uint32_t> m_sectorOffsets; // of the listed sectors, chips counted
    uint32_t m_dwFlashEnd = 0;             // end of the flash, chips counted

    QComboBox* m_comboCpu = nullptr;
    QLabel* m_labelEndian = nullptr;
    QComboBox* m_comboEndian = nullptr;
    QLineEdit* m_editFlash = nullptr;
    QPushButton* m_btnSelectFlash = nullptr;
    QLabel* m_labelBus = nullptr;
    QComboBox* m_comboBus = nullptr;
    QLabel* m_labelBase = nullptr;
    zx::CHexField* m_editBaseAddr = nullptr;
    zx::CHexField* m_editModuleAddr = nullptr;
    QLineEdit* m_editOutput = nullptr;
    QPushButton* m_btnBrowse = nullptr;
    QListWidget* m_listSectors = nullptr;
    QPushButton* m_btnAllSelect = nullptr;
    QPushButton* m_btnEdit = nullptr;
    QPushButton* m_btnExit = nullptr;
    zx::CIconLabel* m_icon = nullptr;
};
