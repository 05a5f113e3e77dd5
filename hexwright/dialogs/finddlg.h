#pragma once
// "Find": a byte string as hex (spaces allowed, ?? for any byte) or a text (ASCII, or code
// page 932), and the direction to search from the caret. The dialog checks the pattern when
// Find is pressed: a bad one is named in the dialog itself, which stays open.

#include "hexwright/core/imagefind.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// What the user asked for; the view keeps the last one and offers it again.
struct CFindRequest {
    QString text;
    bool bText = false;                                      // hex bytes when false
    zx::TextEncoding encoding = zx::TextEncoding::Ascii;     // for a text
    zx::FindDirection direction = zx::FindDirection::Forward;
};

// The pattern a request stands for, or the fault with its column.
zx::PatternParse ParseFindRequest(const CFindRequest& request);
// A fault in words, for the dialog.
QString PatternFaultText(const zx::PatternParse& parse);

class CFindDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdPattern = 1030;
    static constexpr int kIdHex = 1031;
    static constexpr int kIdText = 1032;
    static constexpr int kIdCp932 = 1033;
    static constexpr int kIdForward = 1034;
    static constexpr int kIdBackward = 1035;
    static constexpr int kIdMessage = 1036;

    CFindDlg(QWidget* parent, const CFindRequest& last);

    // Valid once the dialog was accepted.
    CFindRequest Request() const;
    const zx::FindPattern& Pattern() const { return m_pattern; }

public slots:
    void accept() override;

private:
    void OnModeChange();

    QLineEdit* m_edPattern;
    QRadioButton* m_rbHex;
    QRadioButton* m_rbText;
    QCheckBox* m_chkCp932;
    QRadioButton* m_rbForward;
    QRadioButton* m_rbBackward;
    QLabel* m_lblMessage;
    zx::FindPattern m_pattern;
};
