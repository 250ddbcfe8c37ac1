#pragma once

#include "ironcat/IroncatExport.h"

#include <QStringList>
#include <cstdint>
#include <vector>

namespace VL_MAT {
class IDlgControl;
}

class ICoefReceiver;

// A set of coefficients, at most one per calculation kind.
class IRONCAT_EXPORT ICoefStorage {
public:
    // The five calculation kinds; their numbers index every per-kind table and stored array.
    enum type : std::int32_t { mass = 0, area = 1, volume = 2, count = 3, length = 4 };
    static constexpr int KindCount = 5;

    static bool IsValidKind(int kind) { return kind >= 0 && kind < KindCount; }
    // The kind of a number; throws platform::CInvalidArgException outside 0 to 4, so no
    // per-kind table is ever indexed past its end.
    static type ToType(int kind);

    virtual ~ICoefStorage();
    virtual double GetVal(type kind, double defaultValue) const;
    virtual void SetVal(type kind, double value) = 0;
    virtual void SaveTo(ICoefReceiver* receiver) const = 0;
    virtual bool HasAreaRatio() const = 0;
    virtual bool HasProportion() const = 0;
    virtual void SetAreaRatio(double value) = 0;
    virtual void SetProportion(double value) = 0;
    virtual double GetAreaRatio(double defaultValue) const = 0;
    virtual double GetProportion(double defaultValue) const = 0;
    virtual void GetNames(QStringList* names) const;
    // "%.3f" of each coefficient.
    virtual void GetValTexts(QStringList* texts) const;
    virtual void GetTypes(std::vector<int>* kinds) const;
    virtual int Find(type kind) const;
    virtual void ExchangeCheck(type kind, VL_MAT::IDlgControl* control, bool toDialog);
    virtual void ExchangeVal(type kind, VL_MAT::IDlgControl* edit, bool toDialog);

protected:
    ICoefStorage() = default;
    ICoefStorage(const ICoefStorage&) = default;
    ICoefStorage& operator=(const ICoefStorage&) = default;
};

class IRONCAT_EXPORT ICoefReceiver {
public:
    virtual ~ICoefReceiver();
    virtual void Put(ICoefStorage::type kind, double value) = 0;
};
