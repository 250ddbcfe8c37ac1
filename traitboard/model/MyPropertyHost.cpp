/*
 * Keeps rows in a vector, hands out copies of them, and writes an accepted value back by index.
 */
#include "traitboard/model/MyPropertyHost.h"

#include "traitboard/model/PropList.h"

CMyPropertyHost::CMyPropertyHost() = default;

CMyPropertyHost::CMyPropertyHost(std::vector<CPropInfo> rows)
    : m_rows(std::move(rows))
{
}

CMyPropertyHost::~CMyPropertyHost() = default;

void CMyPropertyHost::GetProperties(EPropList& list)
{
    for (const CPropInfo& row : m_rows)
        list.AddProperty(row);
}

bool CMyPropertyHost::PropertyChanging(std::size_t index, const QString& value)
{
    // The enabled check comes first because it also bounds the index: with three rows, index 3
    // returns false before m_rows is read.
    if (!IsPropertyEnabled(index) || m_rows[index].GetValue() == value)
        return false;
    m_rows[index].SetValue(value);
    // Copied after SetValue, so the remembered row carries the new value.
    m_lastChange = m_rows[index];
    return true;
}

bool CMyPropertyHost::IsPropertyEnabled(std::size_t index) const
{
    return index < m_rows.size() && m_rows[index].IsEditable();
}

CPropInfo CMyPropertyHost::GetLastChangeProp() const
{
    if (m_lastChange)
        return *m_lastChange;
    return CPropInfo(QString(), QString(), QString(), CPropInfo::text, nullptr, false);
}
