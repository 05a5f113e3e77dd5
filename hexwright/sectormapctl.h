#pragma once
// The sector map (View > Sector map...): a flash device from Modsmith's catalogue in the
// program folder and its Bus Size laid over the image. The view draws the sector boundaries
// between the rows, a status-bar pane names the sector under the caret, and the "Sectors"
// window lists the sectors that hold data with a button that copies their start addresses
// as `zntx module --erase` takes them. Closing that window takes the map away.
//
// Only the catalogue's list and routine files are read; Modsmith's settings file is never
// created, read or written. Without a catalogue the command is grey and says why.

#include "modsmith/core/sectorlayout.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <string>

class CChildView;
class CMainFrame;
class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zx {
class CImageDocument;
}

class CSectorMapCtl : public QObject {
    Q_OBJECT
public:
    // appDir: the program folder, ending in '/'. Adds the command to the frame's View menu.
    // The map follows the document through the view's and the frame's signals.
    CSectorMapCtl(CMainFrame& frame, zx::CImageDocument& doc, std::string appDir);
    // The view, should it outlive the controller, no longer draws the map.
    ~CSectorMapCtl() override;

    // Loads the catalogue unless it is loaded; the command is enabled only then, and otherwise
    // tells why in its text and tooltip. Runs at start and whenever the View menu opens.
    bool CheckCatalogue();
    QAction* Command() const { return m_action; }

    // The command: the Sector Map dialog, then the map for the chosen device.
    void OnSectorMap();
    // Lays the map of a device (flash device index) on a Bus Size over the image.
    void ShowMap(int32_t nFlash, const QString& busText);
    // Takes the map away: no lines, no pane, no list.
    void HideMap();
    bool IsShown() const { return m_bShown; }

    const zx::CSectorLayout& Map() const { return m_map; }
    const zx::SectorUse& Use() const { return m_use; }
    // The text "Copy erase list" puts on the clipboard.
    QString EraseList() const;
    QDockWidget* Window() const { return m_dock; }
    QLabel* Pane() const { return m_pane; }
    // The device laid over the image (a flash device index) and its Bus Size.
    int32_t Device() const { return m_nFlash; }
    const QString& BusText() const { return m_strBus; }

signals:
    // The map was laid over the image, or taken away.
    void mapChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateWindow();
    // The data may have moved: the list and the pane again, soon (several changes, one pass).
    void ScheduleRecount();
    void Recount();
    void ShowCaretSector();
    void OnCopyEraseList();
    void OnSectorActivated(QTreeWidgetItem* item);
    uint32_t Base() const;

    CMainFrame& m_frame;
    CChildView& m_view;
    QPointer<CChildView> m_pViewAlive;
    zx::CImageDocument& m_doc;
    std::string m_strAppDir;
    QAction* m_action = nullptr;
    bool m_bCatalogue = false;
    bool m_bShown = false;
    bool m_bRecountDue = false;
    int32_t m_nFlash = 0;
    QString m_strBus;
    zx::CSectorLayout m_map;
    zx::SectorUse m_use;

    QDockWidget* m_dock = nullptr;
    QLabel* m_header = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_outside = nullptr;
    QLineEdit* m_eraseList = nullptr;
    QPushButton* m_btnCopy = nullptr;
    QLabel* m_pane = nullptr;
};

// Gives the application's frame its sector map, a child of the frame; appDir is the program
// folder.
CSectorMapCtl* InstallSectorMap(CMainFrame& frame, zx::CImageDocument& doc, const std::string& appDir);
