// The file commands of the application: Open, Merge, Save and Compare with their dialogs, and a
// file dropped on the window, which opens as Open would with the dialog's defaults.
#include "hexwright/hexwrightapp.h"

#include "common/imageformat.h"
#include "common/numparse.h"
#include "common/platform/oserror.h"
#include "common/qt/messagebox.h"
#include "common/recordload.h"
#include "hexwright/childview.h"
#include "hexwright/comparectl.h"
#include "hexwright/core/imageload.h"
#include "hexwright/core/imagesave.h"
#include "hexwright/dialogs/filetypes.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/dialogs/waitdlg.h"
#include "hexwright/dialogs/zxopendlg.h"
#include "hexwright/dialogs/zxsavedlg.h"
#include "hexwright/filedrop.h"
#include "hexwright/focusreturn.h"
#include "hexwright/mainframe.h"
#include "hexwright/symbolctl.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <optional>

namespace {

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

QString Hex8(uint32_t value)
{
    return QString::fromStdString(zx::FormatHex8(value));
}

// A reader's issue as a sentence: with its line, or, for a problem of the whole file (no
// record, no end record), alone.
QString IssueText(zx::ImageFormat format, const zx::RecordIssue& issue)
{
    QString what = QString::fromStdString(zx::DescribeRecordIssue(format, issue));
    if (issue.line == 0) {
        if (!what.isEmpty())
            what[0] = what[0].toUpper();
        return what + QLatin1Char('.');
    }
    return Text(kTextDetailRecordLine).arg(QString::number(issue.line), what);
}

// Why a file could not be loaded, with the line to look at: the system's reason, the stretch
// nothing fell into, or what the reader found wrong with the file. S-record files keep the
// texts they have always had; every other record format is told by the reader's issue.
QString LoadReason(const zx::CLoadRequest& request, const zx::CLoadOutcome& out)
{
    const zx::CLoadResult& result = out.result;
    switch (result.status) {
    case zx::LoadStatus::Ok:
    case zx::LoadStatus::NothingInWindow:
        break;
    case zx::LoadStatus::SystemError:
        return QString::fromStdString(zx::ErrorText(result.error));
    case zx::LoadStatus::PastEnd:
        return Text(kTextDetailPastEnd).arg(Hex8(request.dwFileStart));
    case zx::LoadStatus::Checksum:
    case zx::LoadStatus::NoRecords:
    case zx::LoadStatus::BadRecord:
        if (out.format == zx::ImageFormat::SRecord)
            return Text(result.status == zx::LoadStatus::Checksum ? kTextDetailChecksum : kTextDetailNoRecords)
                .arg(result.line);
        return IssueText(out.format, result.issue);
    }
    return Text(kTextDetailNothingInside).arg(Hex8(request.dwFileStart), Hex8(request.dwSize));
}

void TellLoadOutcome(QWidget* parent, const zx::CLoadRequest& request, const zx::CLoadOutcome& out)
{
    QString text;
    switch (out.message) {
    case zx::LoadMessage::None:
        return;
    case zx::LoadMessage::InvalidAddress:
        zx::messageBox(parent, Text(kTextInvalidAddress), QMessageBox::Critical);
        return;
    case zx::LoadMessage::BinaryFailed:
        text = Text(kTextBinaryFailed);
        break;
    case zx::LoadMessage::SRecordChecksum:
        text = Text(kTextSRecordChecksum);
        break;
    case zx::LoadMessage::SRecordFailed:
        text = Text(kTextSRecordFailed);
        break;
    case zx::LoadMessage::IntelHexFailed:
        text = Text(kTextIHexFailed);
        break;
    case zx::LoadMessage::ElfFailed:
        text = Text(kTextElfFailed);
        break;
    }
    const QString reason = LoadReason(request, out);
    // Formats newer than the original messages tell the reason at once: there is no older
    // text for them to keep to.
    if (out.format != zx::ImageFormat::SRecord && out.format != zx::ImageFormat::Binary)
        text += QLatin1Char('\n') + reason;
    zx::messageBox(parent, text, QMessageBox::Critical, QMessageBox::Ok,
                   Text(kTextDetailFile).arg(QString::fromStdString(request.path)) + reason);
}

// Open (fresh) or Merge of a chosen file, then the view and the message. The file's content
// chooses its reader when the request does not name one.
void LoadImageFile(CHexwrightApp& app, zx::CLoadRequest request, bool bMerge)
{
    if (!request.format)
        request.format = zx::DetectImageFormat(request.path);
    CMainFrame* frame = app.MainFrame();
    CChildView* view = frame->View();
    app.Settings().m_strLoadPath = FolderOf(QString::fromStdString(request.path)).toStdString();
    zx::CLoadOutcome out;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        out = bMerge ? zx::MergeImageFile(app.Document(), request) : zx::OpenImageFile(app.Document(), request);
        QApplication::restoreOverrideCursor();
    }
    // Open has emptied the history: the caret goes to the first unit. The view has followed
    // the document's change already.
    if (!bMerge)
        view->MoveCaret(0, false, false);
    app.Symbols()->Loaded(request, out, bMerge);
    TellLoadOutcome(frame, request, out);
}

// The open dialog with a title; nullopt when it is cancelled.
std::optional<zx::CLoadRequest> AskLoadRequest(CHexwrightApp& app, const char* title)
{
    CMainFrame* frame = app.MainFrame();
    // The dialogs start from the parameter bar as it reads.
    const zx::CImageParams params = frame->Params();
    CZXOpenDlg dlg(frame, Text(title), params.m_dwBaseAddr, params.m_dwSize,
                   QString::fromStdString(app.Settings().m_strLoadPath));
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.Request();
}

void RunLoadDialog(CHexwrightApp& app, bool bMerge)
{
    const CFocusReturn focus(app.MainFrame());
    if (const std::optional<zx::CLoadRequest> request = AskLoadRequest(app, bMerge ? kTextMerge : kTextOpen))
        LoadImageFile(app, *request, bMerge);
}

// Opens a file dropped on the main window.
class CFileDropFilter : public QObject {
public:
    CFileDropFilter(CHexwrightApp& app, QObject* parent) : QObject(parent), m_app(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!DroppedFile(drag->mimeData()).isEmpty() && m_app.MainFrame()->isEnabled()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = DroppedFile(drop->mimeData());
            if (!path.isEmpty()) {
                drop->acceptProposedAction();
                OpenDroppedFile(m_app, path);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The one local file of the drop; several files or other data are not taken.
    static QString DroppedFile(const QMimeData* data)
    {
        if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls()[0].isLocalFile())
            return QString();
        return data->urls()[0].toLocalFile();
    }

    CHexwrightApp& m_app;
};

} // namespace

void CHexwrightApp::OnFileOpen()
{
    RunLoadDialog(*this, false);
}

void CHexwrightApp::OnFileMerge()
{
    RunLoadDialog(*this, true);
}

void CHexwrightApp::OnFileSave()
{
    CMainFrame* frame = m_pMainWnd.get();
    const CFocusReturn focus(frame);
    const zx::CImageParams params = frame->Params();
    CZXSaveDlg dlg(frame, params.m_dwBaseAddr, params.m_dwSize, QString::fromStdString(m_settings.m_strSavePath));
    if (dlg.exec() != QDialog::Accepted)
        return;
    const CZXSaveDlg::CChoice choice = dlg.Choice();
    m_settings.m_strSavePath = FolderOf(QString::fromStdString(choice.path)).toStdString();

    uint32_t err = 0;
    if (choice.format == zx::ImageFormat::Binary) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        err = zx::SaveBinary(m_doc, choice.path, choice.dwFileStart, choice.dwSize);
        QApplication::restoreOverrideCursor();
    } else {
        err = SaveRecordsWithProgress(frame, m_doc, choice.path, choice.dwFileStart, choice.dwSize, choice.format);
    }
    // The savers write beside the file and replace it only when the new one is whole, so the
    // user is told, and whatever the file held before is still there.
    if (err != 0)
        zx::messageBox(frame,
                       Text(kTextSaveFailed)
                           .arg(QString::fromStdString(choice.path), QString::fromStdString(zx::ErrorText(err))),
                       QMessageBox::Critical);
}

void CHexwrightApp::OnFileCompare()
{
    CMainFrame* frame = m_pMainWnd.get();
    const CFocusReturn focus(frame);
    std::optional<zx::CLoadRequest> request = AskLoadRequest(*this, kTextCompareTitle);
    if (!request)
        return;
    if (!request->format)
        request->format = zx::DetectImageFormat(request->path);
    m_settings.m_strLoadPath = FolderOf(QString::fromStdString(request->path)).toStdString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<zx::CLoadOutcome> out = m_pCompare->CompareWith(*request);
    QApplication::restoreOverrideCursor();
    // The image compared so far, if any, stays when the file cannot be read; the message says why.
    if (!out)
        zx::messageBox(frame, Text(kTextNoMemory), QMessageBox::Critical);
    else if (out->result.status != zx::LoadStatus::Ok)
        TellLoadOutcome(frame, *request, *out);
}

void OpenDroppedFile(CHexwrightApp& app, const QString& path)
{
    CMainFrame* frame = app.MainFrame();
    // A file dropped while a save runs waits for no one: the window is disabled then.
    if (!frame->isEnabled())
        return;
    const CFocusReturn focus(frame);
    const zx::CImageParams params = frame->Params();
    zx::CLoadRequest request;
    request.path = path.toStdString();
    // The open dialog's defaults: a record or ELF file from the base address on, a binary one
    // from its first byte, placed at the base address, as much as the image holds.
    request.format = zx::DetectImageFormat(request.path);
    request.dwFileStart = request.format != zx::ImageFormat::Binary ? params.m_dwBaseAddr : 0;
    request.dwSize = params.m_dwSize;
    request.dwBufferStart = params.m_dwBaseAddr;
    LoadImageFile(app, request, false);
}

void InstallFileDrop(CHexwrightApp& app)
{
    CMainFrame* frame = app.MainFrame();
    frame->setAcceptDrops(true);
    frame->installEventFilter(new CFileDropFilter(app, frame));
}
