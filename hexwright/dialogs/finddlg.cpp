/*
 * Turns what the user typed into a search pattern, and keeps the dialog open until that works. The
 * constructor restores the last request into the controls, Request() reads them back, and accept()
 * passes that through ParseFindRequest. A fault becomes words in PatternFaultText and goes to the
 * message label; a good pattern is stored in m_pattern before the dialog closes, so that Pattern()
 * can hand it out.
 */
#include "hexwright/dialogs/finddlg.h"

#include "common/qt/controlid.h"
#include "hexwright/dialogs/editdialog.h"
#include "hexwright/dialogs/hexwrighttexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The encoding counts for a text only; a request for hex bytes ignores whatever it holds.
zx::PatternParse ParseFindRequest(const CFindRequest& request)
{
    const std::string utf8 = request.text.toStdString();
    return request.bText ? zx::ParseTextPattern(utf8, request.encoding) : zx::ParseHexPattern(utf8);
}

// The column goes into the text as the parser counted it, from 1. An empty pattern has no
// character to point at, so its text takes no number.
QString PatternFaultText(const zx::PatternParse& parse)
{
    const QString column = QString::number(parse.column);
    switch (parse.fault) {
    case zx::PatternFault::None: return QString();
    case zx::PatternFault::Empty: return Text(kTextPatternEmpty);
    case zx::PatternFault::NotHexDigit: return Text(kTextPatternNotHex).arg(column);
    case zx::PatternFault::HalfByte: return Text(kTextPatternHalfByte).arg(column);
    case zx::PatternFault::NotAscii: return Text(kTextPatternNotAscii).arg(column);
    case zx::PatternFault::NotInCodePage932: return Text(kTextPatternNotCp932).arg(column);
    case zx::PatternFault::NotUtf8: return Text(kTextPatternNotText).arg(column);
    }
    return QString();
}

CFindDlg::CFindDlg(QWidget* parent, const CFindRequest& last)
    : QDialog(parent)
{
    const zx::CDialogUnits du = SetUpEditDialog(*this, "IDD_FIND", kTextFindCaption, 220, 104);

    du.Place(new QLabel(QStringLiteral("Find what :"), this), 7, 9, 40, 8);
    m_edPattern = new QLineEdit(this);
    zx::SetControlId(m_edPattern, kIdPattern, "IDC_FINDWHAT");
    m_edPattern->setText(last.text);
    du.Place(m_edPattern, 50, 7, 163, 14);

    // A control with its number, placed in dialog units.
    const auto place = [&du](auto* control, int id, const char* name, int x, int y, int w) {
        zx::SetControlId(control, id, name);
        du.Place(control, x, y, w, 10);
        return control;
    };
    // Two choices of one group, side by side on a row.
    const auto pair = [this](QRadioButton* first, QRadioButton* second) {
        // Qt treats radio buttons with the same parent as one exclusive set. All four belong to
        // the dialog, so without a group for each pair choosing Backward would uncheck Text.
        auto* group = new QButtonGroup(this);
        group->addButton(first);
        group->addButton(second);
    };
    m_rbHex = place(new QRadioButton(QStringLiteral("&Hex bytes"), this), kIdHex, "IDC_FINDHEX", 50, 26, 50);
    m_rbText = place(new QRadioButton(QStringLiteral("&Text"), this), kIdText, "IDC_FINDTEXT", 104, 26, 34);
    m_chkCp932 = place(new QCheckBox(QStringLiteral("Code page &932"), this), kIdCp932, "IDC_FINDCP932", 142, 26, 71);
    pair(m_rbHex, m_rbText);

    du.Place(new QLabel(QStringLiteral("Direction :"), this), 7, 41, 40, 8);
    m_rbForward = place(new QRadioButton(QStringLiteral("&Forward"), this), kIdForward, "IDC_FINDFORWARD", 50, 40, 50);
    m_rbBackward =
        place(new QRadioButton(QStringLiteral("&Backward"), this), kIdBackward, "IDC_FINDBACKWARD", 104, 40, 60);
    pair(m_rbForward, m_rbBackward);

    // Faults are told here, so that nothing has to be closed before the pattern is mended.
    m_lblMessage = new QLabel(this);
    zx::SetControlId(m_lblMessage, kIdMessage, "IDC_FINDMESSAGE");
    m_lblMessage->setWordWrap(true);
    m_lblMessage->setStyleSheet(QStringLiteral("color: #b00000;"));
    du.Place(m_lblMessage, 7, 55, 206, 24);

    AddOkCancel(*this, du, 108, 163, 83);
    // Control 1 is the OK button that AddOkCancel has just made, so this lookup has to follow that
    // call.
    zx::FindControl<QPushButton>(this, 1)->setText(QStringLiteral("Find"));

    (last.bText ? m_rbText : m_rbHex)->setChecked(true);
    m_chkCp932->setChecked(last.encoding == zx::TextEncoding::CodePage932);
    (last.direction == zx::FindDirection::Backward ? m_rbBackward : m_rbForward)->setChecked(true);
    // One button is enough: its toggled signal comes both when Text is chosen and when Hex takes
    // over. The direct call after it sets up the first state, since a hex request leaves Text
    // unchecked and changes nothing that would send a signal.
    connect(m_rbText, &QRadioButton::toggled, this, &CFindDlg::OnModeChange);
    OnModeChange();
    m_edPattern->setFocus();
    m_edPattern->selectAll();
}

// The code page box is disabled for hex bytes but keeps its tick, which Request() still reports,
// so the choice survives a change to hex and back.
void CFindDlg::OnModeChange()
{
    const bool text = m_rbText->isChecked();
    m_chkCp932->setEnabled(text);
    m_edPattern->setPlaceholderText(text ? QStringLiteral("text") : QStringLiteral("12 34 ?? 56"));
    m_lblMessage->clear();
}

CFindRequest CFindDlg::Request() const
{
    CFindRequest r;
    r.text = m_edPattern->text();
    r.bText = m_rbText->isChecked();
    r.encoding = m_chkCp932->isChecked() ? zx::TextEncoding::CodePage932 : zx::TextEncoding::Ascii;
    r.direction = m_rbBackward->isChecked() ? zx::FindDirection::Backward : zx::FindDirection::Forward;
    return r;
}

// Overrides QDialog::accept, to which AddOkCancel connected the Find button. On a fault the base
// method is not called, so the dialog stays open and m_pattern keeps its old value. Columns count
// from 1 and caret positions from 0: column 4 puts the caret at position 3, just before the fourth
// character.
void CFindDlg::accept()
{
    const zx::PatternParse parse = ParseFindRequest(Request());
    if (!parse.ok()) {
        m_lblMessage->setText(PatternFaultText(parse));
        m_edPattern->setFocus(Qt::OtherFocusReason);
        // The caret goes before the character named.
        if (parse.column > 0)
            m_edPattern->setCursorPosition(static_cast<int>(parse.column) - 1);
        return;
    }
    m_pattern = parse.pattern;
    QDialog::accept();
}
