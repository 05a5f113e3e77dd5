/*
 * Offers a list of symbols that shrinks as the filter is typed and reports the one taken.
 * ShowFiltered keeps a table from list rows to indices in the caller's symbols, and accept() uses
 * it to turn the current row into the result. Focus stays in the filter while the event filter
 * passes navigation keys to the list. The result stays empty if the dialog is cancelled.
 */
#include "hexwright/dialogs/symboldlg.h"

#include "common/numparse.h"
#include "common/qt/controlid.h"
#include "common/qt/fonts.h"
#include "hexwright/dialogs/hexwrighttexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Only a reference to the symbols is kept, so the caller's vector must outlive the dialog and stay
// unchanged while it is open.
CSymbolDlg::CSymbolDlg(QWidget* parent, const std::vector<zx::ImageSymbol>& symbols)
    : QDialog(parent), m_symbols(symbols)
{
    setObjectName(QStringLiteral("IDD_GOTOSYMBOL"));
    setWindowTitle(QString::fromLatin1(kTextSymbolTitle));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(zx::DialogFont());

    m_edFilter = new QLineEdit(this);
    zx::SetControlId(m_edFilter, kIdFilter, "IDC_SYMBOLFILTER");
    m_list = new QListWidget(this);
    zx::SetControlId(m_list, kIdList, "IDC_SYMBOLLIST");
    // Addresses line up in a fixed-pitch font.
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setMinimumSize(360, 240);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_btnOk = buttons->button(QDialogButtonBox::Ok);
    zx::SetControlId(m_btnOk, 1, "IDOK");
    zx::SetControlId(buttons->button(QDialogButtonBox::Cancel), 2, "IDCANCEL");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromLatin1(kTextSymbolFilter), this));
    layout->addWidget(m_edFilter);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);

    connect(m_edFilter, &QLineEdit::textChanged, this, &CSymbolDlg::ShowFiltered);
    connect(m_list, &QListWidget::itemActivated, this, &CSymbolDlg::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSymbolDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_edFilter->installEventFilter(this);
    // Shows the list for the empty filter; it sets the OK button's state, so the button must exist
    // by now.
    ShowFiltered();
    m_edFilter->setFocus();
}

bool CSymbolDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edFilter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The list handles the key itself, and returning true keeps it from the filter field.
            // Other keys, such as Home and End, still reach the text.
            QApplication::sendEvent(m_list, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CSymbolDlg::ShowFiltered()
{
    // Row n of the list stands for m_shown[n], so both are rebuilt together. If the filter leaves
    // symbols 4 and 9, row 1 means symbol 9.
    m_shown = zx::FilterSymbols(m_symbols, m_edFilter->text().toStdString());
    m_list->clear();
    for (size_t i : m_shown) {
        const zx::ImageSymbol& y = m_symbols[i];
        m_list->addItem(QString::fromStdString(zx::FormatHex8(y.address, zx::HexCase::Upper) + "  " + y.name));
    }
    // Clearing the list drops the current row, so the first match is selected again for Enter to
    // take.
    if (!m_shown.empty())
        m_list->setCurrentRow(0);
    m_btnOk->setEnabled(!m_shown.empty());
}

void CSymbolDlg::accept()
{
    const int row = m_list->currentRow();
    // With no current row the index is -1, and the dialog stays open without a result.
    if (row < 0 || static_cast<size_t>(row) >= m_shown.size())
        return;
    m_chosen = m_shown[static_cast<size_t>(row)];
    QDialog::accept();
}
