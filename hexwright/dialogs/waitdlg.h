#pragma once
// The small modeless window of a long S-record save: "Saving File...", a progress bar and
// Cancel. The save asks it between blocks whether to stop; it lets the program's events run
// about every 16 ms meanwhile, so both windows stay painted and Cancel can be pressed.

#include "common/progress.h"
#include "hexwright/core/imagedocument.h"

#include <cstdint>
#include <string>

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

class CWaitDlg : public QDialog, public zx::CProgress {
    Q_OBJECT
public:
    static constexpr int kIdProgress = 1017;
    static constexpr int kIdText = 1018;
    static constexpr int kIdCancel = 2;
    static constexpr int kPumpIntervalMs = 16;

    explicit CWaitDlg(QWidget* owner);

    void SetText(const QString& text);

    bool StopRequested() override;
    void Progress(uint64_t done, uint64_t total) override;

public slots:
    // Cancel, Escape and the close box: the save stops before its next block.
    void reject() override;

private:
    QLabel* m_text;
    QProgressBar* m_progress;
    QElapsedTimer m_sincePump;
    unsigned m_nCalls = 0;
    bool m_bCancel = false;
};

// Runs an S-record save with the wait window in front of the disabled main window and
// enables the window again afterwards, whatever happened. Returns the save's error code.
uint32_t SaveSRecordWithProgress(QWidget* mainWindow, const zx::CImageDocument& doc, const std::string& path,
                                 uint32_t dwFileStart, uint32_t dwSize);
