#pragma once
// The registration dialog (dialog 102): HEW's folder and the toolkit's folder, each with a
// browse button, and "登録" to register the tools in HEW's database.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace zx {
class CWinePrefix;
class IRegistryReader;
} // namespace zx

class CEnlisterDlg : public QDialog {
    Q_OBJECT
public:
    // The prefix maps folders between Windows form and this machine; the registry gives the
    // uninstall entries; codePage is the one HEW reads its database in (0 when unknown).
    CEnlisterDlg(const zx::CWinePrefix& prefix, const zx::IRegistryReader& registry, unsigned codePage,
                 QWidget* parent = nullptr);

    QString m_strHewDir;    // edit 1000
    QString m_strToolDir;   // edit 1001

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateControls();
    void OnInitDialog();
    void FindInstallDirs();
    // Runs the folder browser on the folder of the edit's text; true with the chosen host
    // folder in folder, false when the user cancelled.
    bool BrowseForFolder(const QString& title, QString& folder);
    QString StartFolder(const QString& text) const;
    void OnBrowseHew();
    void OnBrowseTool();
    // Browses from the member's folder; a chosen folder becomes the member and is shown.
    void BrowseInto(const QString& title, QString& member);
    void OnEditChange();
    void OnRegister();
    void OnAbout();
    // Members to edits, or edits to members.
    void UpdateData(bool bSaveAndValidate);
    void UpdateRegisterButton();

    const zx::CWinePrefix& m_prefix;
    const zx::IRegistryReader& m_registry;
    unsigned m_nCodePage;
    bool m_bUpdating = false;

    QLineEdit* m_editHewDir = nullptr;
    QLineEdit* m_editToolDir = nullptr;
    QPushButton* m_btnBrowseHew = nullptr;
    QPushButton* m_btnBrowseTool = nullptr;
    QPushButton* m_btnRegister = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
