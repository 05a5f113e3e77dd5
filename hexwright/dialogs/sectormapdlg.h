#pragma once
// The Sector Map dialog: the flash ROM device, picked in Modsmith's own "Select FlashROM"
// dialog (makers as a tree, their devices as a list), and its Bus Size from the entries
// Modsmith offers for the device's access widths. It reads the catalogue, which must be loaded.

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CSectorMapDlg : public QDialog {
    Q_OBJECT
public:
    // The controls carry the numbers of the same controls in Modsmith's main dialog.
    static constexpr int kIdFlash = 3037;
    static constexpr int kIdPick = 3036;
    static constexpr int kIdBus = 3032;
    static constexpr int kIdSummary = 3070;

    // The device and Bus Size offered first; a Bus Size the device does not offer gives its first.
    CSectorMapDlg(QWidget* parent, int32_t nFlash, const QString& busText);

    int32_t Device() const { return m_nFlash; }
    QString BusText() const;

private:
    void OnPick();
    void ShowDevice(const QString& busWanted);
    void ShowSummary();

    int32_t m_nFlash;
    QLineEdit* m_edFlash;
    QPushButton* m_btnPick;
    QComboBox* m_comboBus;
    QLabel* m_summary;
    QPushButton* m_btnOk = nullptr;
};
