/*
 * Looks up texts by number in a map filled by the constructor; of two entries with the same number
 * the first stays.
 */
#include "common/qt/stringtable.h"

namespace zx {

CStringTable::CStringTable(std::initializer_list<std::pair<unsigned, const char*>> entries)
{
    for (const auto& [id, text] : entries)
        m_texts.emplace(id, QString::fromUtf8(text));
}

QString CStringTable::Load(unsigned id) const
{
    auto it = m_texts.find(id);
    return it == m_texts.end() ? QString() : it->second;
}

bool CStringTable::Has(unsigned id) const
{
    return m_texts.count(id) != 0;
}

} // namespace zx
