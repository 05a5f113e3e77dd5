#pragma once
// Compare (File > Compare with...): a file read beside the edited image as Open reads it, its
// differences marked in the view, listed in the "Differences" window with what a NOR flash
// makes of each (needs erase, not programmed, other), stepped through with F8 and Shift+F8.
// With a device laid over the image in the sector map, the window names each range's sectors
// and offers the sectors that need erase as a list to copy, in the form `zntx module --erase`
// takes. The view passes every change of the document on to the compare, so the marks, the
// list and the summary follow typing, Undo, fills and a new Open. Closing the compare (its
// command, or closing the window) takes it all away.

#include "hexwright/core/imagecomparison.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <optional>

class CChildView;
class CMainFrame;
class CSectorMapCtl;
class QAction;
class QDockWidget;
class QKeySequence;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;

namespace zx {
class CImageDocument;
}

class CDifferenceModel;

class CCompareCtl : public QObject {
    Q_OBJECT
public:
    // Adds Compare with... and Close compare to the File menu, Next and Previous difference to
    // the Edit menu. pSectorMap, when given, names the sectors.
    CCompareCtl(CMainFrame& frame, zx::CImageDocument& doc, CSectorMapCtl* pSectorMap);
    // The view, should it outlive the controller, no longer marks differences.
    ~CCompareCtl() override;

    // Reads the file and compares the image with it. The outcome of the read, which tells why
    // it failed (nothing changes then); nullopt when there is no memory for a second image.
    std::optional<zx::CLoadOutcome> CompareWith(const zx::CLoadRequest& request);
    void CloseCompare();
    bool IsComparing() const { return m_cmp.IsOpen(); }
    const zx::CImageComparison& Comparison() const { return m_cmp; }

    // F8 and Shift+F8: the caret to the first difference after its unit, or to the last one
    // before it; at the ends the status bar says there is none.
    void OnNextDifference();
    void OnPreviousDifference();

    QString SummaryText() const;
    // The sectors that hold a range needing erase, as `zntx module --erase` takes them; empty
    // without a device.
    QString EraseList() const;
    QDockWidget* Window() const { return m_dock; }
    QTableView* List() const { return m_list; }
    QAction* Command(int id) const;

signals:
    // Compare with... was chosen: the application runs the open dialog and calls CompareWith.
    void compareRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateWindow();
    QAction* MakeCommand(int id, const char* name, const char* text, const QKeySequence& key);
    // The list, the summary and the erase list again; the commands' states.
    void Refresh();
    void UpdateCommands();
    void StepTo(size_t index);
    void OnActivated(const QModelIndex& index);
    void OnCopyEraseList();
    bool HasMap() const;

    CMainFrame& m_frame;
    CChildView& m_view;
    QPointer<CChildView> m_pViewAlive;
    zx::CImageDocument& m_doc;
    QPointer<CSectorMapCtl> m_pSectorMap;
    zx::CImageComparison m_cmp;
    std::map<int, QAction*> m_commands;

    QDockWidget* m_dock = nullptr;
    QLabel* m_summary = nullptr;
    QTableView* m_list = nullptr;
    CDifferenceModel* m_model = nullptr;
    QLabel* m_eraseLabel = nullptr;
    QLineEdit* m_eraseList = nullptr;
    QPushButton* m_btnCopy = nullptr;
};

// Gives the application's frame its compare, a child of the frame.
CCompareCtl* InstallCompare(CMainFrame& frame, zx::CImageDocument& doc, CSectorMapCtl* pSectorMap);
