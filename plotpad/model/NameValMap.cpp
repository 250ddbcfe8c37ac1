/*
 * Answers name lookups either through a host map that may be null or as a map that knows no names,
 * whose GetVarVal throws, so callers ask IsVarExist first.
 */
#include "plotpad/model/NameValMap.h"

#include <stdexcept>

bool CNameValHolder::IsVarExist(const QString& name) const { return m_map && m_map->IsVarExist(name); }
// With no map set the answer is an empty string, not an exception.
QString CNameValHolder::GetVarVal(const QString& name) const { return m_map ? m_map->GetVarVal(name) : QString(); }

void CNameValHolder::SetVarVal(const QString& name, const QString& value)
{
    if (m_map)
        m_map->SetVarVal(name, value);
}

CEmptyNameValMap& CEmptyNameValMap::instance()
{
    static CEmptyNameValMap map;
    return map;
}

bool CEmptyNameValMap::IsVarExist(const QString&) const { return false; }

QString CEmptyNameValMap::GetVarVal(const QString&) const
{
    throw std::overflow_error("error:CEmptyNameValMap::GetVarVal.");
}

void CEmptyNameValMap::SetVarVal(const QString&, const QString&) {}
