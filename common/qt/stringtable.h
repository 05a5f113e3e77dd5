#pragma once
// User-visible texts are kept by number, one table per program, so the texts live in one place
// and keep the numbers the programs have always used.

#include <QString>
#include <initializer_list>
#include <map>
#include <utility>

namespace zx {

class CStringTable {
public:
    CStringTable(std::initializer_list<std::pair<unsigned, const char*>> entries);

    // The text of a number, empty when the table has none (as an absent resource string loads).
    QString Load(unsigned id) const;
    bool Has(unsigned id) const;

private:
    std::map<unsigned, QString> m_texts;
};

} // namespace zx
