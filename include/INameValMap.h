#pragma once

#include <QString>

// How a drawing asks its host for the values of its variables and hands entered values
// back. Hosts implement it; the drawing never deletes it, and the host keeps it alive
// while a drawing may call it. IsVarExist is always asked before GetVarVal.
class INameValMap {
public:
    virtual ~INameValMap() = default;
    virtual bool IsVarExist(const QString& name) const = 0;
    virtual QString GetVarVal(const QString& name) const = 0;
    virtual void SetVarVal(const QString& name, const QString& value) = 0;
};
