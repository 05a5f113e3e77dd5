#pragma once
// "Go to Symbol": the symbols of the ELF files loaded, each with the flash address where its
// bytes lie in the image, narrowed by a filter as it is typed. Enter, OK or a double click
// takes the symbol chosen in the list (the first one shown when none is chosen).

#include "hexwright/core/imagesymbols.h"

#include <QDialog>
#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

class CSymbolDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdFilter = 1100;
    static constexpr int kIdList = 1101;

    CSymbolDlg(QWidget* parent, const std::vector<zx::ImageSymbol>& symbols);

    // The symbol taken, by its index in the list given; none when the filter left none.
    std::optional<size_t> Chosen() const { return m_chosen; }

    void accept() override;

protected:
    // The arrow and page keys typed in the filter move the choice in the list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFiltered();

    const std::vector<zx::ImageSymbol>& m_symbols;
    std::vector<size_t> m_shown;
    std::optional<size_t> m_chosen;
    QLineEdit* m_edFilter;
    QListWidget* m_list;
    QPushButton* m_btnOk;
};
