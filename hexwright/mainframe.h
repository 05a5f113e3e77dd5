#pragma once
// Hexwright's main window: the parameter bar with the image's base address, Size and byte
// order, the hex view below it, a status bar (the indicator, what a find tells, the data
// range), menu 128 and accelerator table 128.
// It keeps the texts of the parameter bar and the Size as typed, hands the document every
// base address, byte order and accepted Size, and runs the close sequence (check the Size,
// have the settings written, ask before quitting). The application's commands and the close go
// up as signals; other window parts add their commands to its menus and learn of base and Size
// changes from its signals.

#include "hexwright/core/imagedocument.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <map>

class CChildView;
class CParamDlgBar;
class QAction;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;

// The menus of the frame's menu bar.
enum class FrameMenu { File, Edit, View, Tools, Help };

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

    // Base address, Size as typed so far (the document has the one last accepted) and byte
    // order.
    zx::CImageParams Params() const;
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
    // Adds a command of another window part at the end of a menu, after a separator; its
    // shortcut works in the whole window, and the menu shows a grey item's tooltip. beforeShow,
    // when given, runs each time the menu is about to open.
    void AddMenuCommand(FrameMenu menu, QAction* action, std::function<void()> beforeShow = {})
    {
        AddMenuCommands(menu, {action}, 0, std::move(beforeShow));
    }
    // The same for several commands as one group, set apart by separators: at the end of the
    // menu, or before the frame's command of number beforeId.
    void AddMenuCommands(FrameMenu menu, const QList<QAction*>& actions, int beforeId = 0,
                         std::function<void()> beforeShow = {});

signals:
    // A command the application carries out: ID_FILE_OPEN, ID_FILE_MERGE, ID_FILE_SAVE or
    // ID_APP_ABOUT.
    void commandRequested(int id);
    // The user closes the window and its Size is accepted: the settings are to be written now,
    // before the question whether to quit.
    void closing();
    // The document took a new base address; a Size was accepted (the same one again too).
    void baseChanged();
    void sizeChanged();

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
    // The data range as flash addresses at the status bar's right end.
    void ShowDataRange();
    void OnDocumentChanged(const zx::DocumentChange& change);

    zx::CImageDocument& m_doc;
    CChildView* m_pView = nullptr;
    CParamDlgBar* m_wndParamBar = nullptr;
    QString m_strBaseAddr;
    QString m_strSize;
    uint32_t m_dwTypedSize = 0;
    bool m_bValidating = false;
    QString m_strLastSize;
    QStatusBar* m_wndStatusBar = nullptr;
    QLabel* m_wndFindMessage = nullptr;
    QLabel* m_wndDataRange = nullptr;
    std::map<int, QAction*> m_commands;
    std::map<FrameMenu, QMenu*> m_menus;
};
