#pragma once
// Hexwright's main window: the parameter bar with the image's base address, Size and byte
// order, the hex view below it, a one-pane status bar, menu 128 and accelerator table 128.
// It keeps the document's parameters, checks every new Size, grows the image store and
// resizes the view when one is accepted, and runs the close sequence (check the Size, have the
// settings written, ask before quitting). The application's commands and the close go up as
// signals.

#include "hexwright/core/imagedocument.h"

#include <QMainWindow>
#include <QString>
#include <map>

class CChildView;
class CParamDlgBar;
class QAction;
class QKeySequence;
class QLineEdit;
class QStatusBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(zx::CImageDocument& doc);
    ~CMainFrame() override;

    // The parameters the application hands in before the window is created.
    void SetBaseAddrText(const QString& text);
    // Takes a Size text without any check: it becomes the last accepted one.
    void SetSizeText(const QString& text);
    void SetEndian(zx::Endian endian);

    // Window creation: status bar, icon, parameter bar, view, menu and accelerators; the view
    // then takes the Size. False when any part cannot be made.
    bool Create();

    // Base address, Size (as typed so far) and byte order.
    const zx::CImageParams& Params() const { return m_doc.Params(); }
    // The Size text as the field shows it; the settings keep this.
    const QString& SizeText() const { return m_strSize; }
    CChildView* View() const { return m_pView; }

    // Checks the typed Size: out of 0x400..0x08000000 it warns and brings back the last
    // accepted text, else applies it. Runs on leaving the field, on Enter in it and at close.
    bool ValidateSize();

    // Enables and checks the commands from the present state; called whenever it changed.
    void UpdateCommandUI();
    // The menu's or accelerators' command of a number, null when there is none.
    QAction* Command(int id) const;

signals:
    // A command the application carries out: ID_FILE_OPEN, ID_FILE_MERGE, ID_FILE_SAVE or
    // ID_APP_ABOUT.
    void commandRequested(int id);
    // The user closes the window and its Size is accepted: the settings are to be written now,
    // before the question whether to quit.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateCommands();
    QAction* AddCommand(int id, const QString& text, const QList<QKeySequence>& keys);
    void ApplySize();
    // The frame's Size text goes down to the view, whose fill dialog offers it.
    void ShowSizeText();
    // A field's text into its member text and value, or the member text back into the field.
    bool FilterHexField(QLineEdit* field, QString& member, uint32_t& value);
    void OnBaseAddrChange();
    void OnSizeChange();
    void OnKillFocusSize();
    void OnEndianChange(int index);

    zx::CImageDocument& m_doc;
    CChildView* m_pView = nullptr;
    CParamDlgBar* m_wndParamBar = nullptr;
    QString m_strBaseAddr;
    QString m_strSize;
    bool m_bValidating = false;
    QString m_strLastSize;
    QStatusBar* m_wndStatusBar = nullptr;
    std::map<int, QAction*> m_commands;
};
