#pragma once

#include "include/INameValMap.h"

// Holds the host's map (not owned, may be null) and forwards to it; without a map no name
// is known and entered values go nowhere.
class CNameValHolder : public INameValMap {
public:
    void SetMap(INameValMap* map) { m_map = map; }
    INameValMap* map() const { return m_map; }

    bool IsVarExist(const QString& name) const override;
    QString GetVarVal(const QString& name) const override;
    void SetVarVal(const QString& name, const QString& value) override;

private:
    INameValMap* m_map = nullptr;
};

// The map that knows no names; asking it for a value is a caller's error and throws
// std::overflow_error.
class CEmptyNameValMap : public INameValMap {
public:
    static CEmptyNameValMap& instance();

    bool IsVarExist(const QString& name) const override;
    QString GetVarVal(const QString& name) const override;
    void SetVarVal(const QString& name, const QString& value) override;
};
