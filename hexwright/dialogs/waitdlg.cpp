#include "hexwright/dialogs/waitdlg.h"

#include "common/qt/controlid.h"
#include "common/qt/dialogunits.h"
#include "common/qt/fonts.h"
#include "hexwright/core/imagesave.h"
#include "hexwright/dialogs/hexwrighttexts.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

CWaitDlg::CWaitDlg(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("IDD_WAIT"));
    setWindowTitle(QString::fromLatin1(kTextCaption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);
    setFont(zx::DialogFont());
    zx::CDialogUnits du(font());
    du.FixSize(this, 186, 62);

    m_text = new QLabel(this);
    zx::SetControlId(m_text, kIdText, "IDC_WAITTEXT");
    m_text->setAlignment(Qt::AlignCenter);
    du.Place(m_text, 7, 7, 172, 10);
    m_progress = new QProgressBar(this);
    zx::SetControlId(m_progress, kIdProgress, "IDC_PROGRESS");
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    du.Place(m_progress, 7, 21, 172, 12);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    zx::SetControlId(cancel, kIdCancel, "IDCANCEL");
    du.Place(cancel, 68, 40, 50, 14);
    connect(cancel, &QPushButton::clicked, this, &CWaitDlg::reject);
    m_sincePump.start();
}

void CWaitDlg::SetText(const QString& text)
{
    m_text->setText(text);
}

void CWaitDlg::reject()
{
    m_bCancel = true;
    QDialog::reject();
}

bool CWaitDlg::StopRequested()
{
    // Asked about two million times for a 128 MiB image: the clock is read only every 64th
    // time, and the events run only when 16 ms have passed since they last ran.
    if ((++m_nCalls & 63) == 0 && m_sincePump.elapsed() >= kPumpIntervalMs) {
        QApplication::processEvents();
        m_sincePump.restart();
    }
    return m_bCancel;
}

void CWaitDlg::Progress(uint64_t done, uint64_t total)
{
    m_progress->setValue(zx::ProgressPercent(done, total));
}

uint32_t SaveSRecordWithProgress(QWidget* mainWindow, const zx::CImageDocument& doc, const std::string& path,
                                 uint32_t dwFileStart, uint32_t dwSize)
{
    // The wait window belongs to the main window, and disabling a window disables the windows
    // it owns: it is enabled again on its own so that Cancel works.
    if (mainWindow)
        mainWindow->setEnabled(false);
    uint32_t err = 0;
    {
        CWaitDlg wait(mainWindow);
        wait.setEnabled(true);
        wait.SetText(QString::fromLatin1(kTextSaving));
        wait.show();
        QApplication::processEvents();
        err = zx::SaveSRecord(doc, path, dwFileStart, dwSize, &wait);
    }
    if (mainWindow)
        mainWindow->setEnabled(true);
    return err;
}
