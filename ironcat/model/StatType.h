#pragma once

#include "ironcat/IroncatExport.h"
#include "ironcat/model/ICoefStorage.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CStatTypeAmountAry;

// One calculation kind. It also behaves as a list holding itself, so code that shows
// several kinds accepts a single kind or a CStatTypeArray alike.
class IRONCAT_EXPORT CStatType {
public:
    // Throws platform::CInvalidArgException for a kind outside 0 to 4.
    CStatType(int kind = ICoefStorage::mass);
    CStatType(const CStatType&) = default;
    CStatType& operator=(const CStatType&) = default;
    virtual ~CStatType();

    virtual int Find(int kind) const;
    virtual const CStatType& GetAt(int index) const;
    virtual int GetCount() const;
    // Appends the amount list's text of each kind of this list.
    virtual QStringList* GetVal(QStringList* texts, const CStatTypeAmountAry& amounts) const;

    QString GetName() const;
    QString GetDefaultUnit() const;
    QString GetNameAndUnit() const;
    QString GetRatioName() const;
    ICoefStorage::type GetCoefStorageVal() const { return m_kind; }
    QString DoFraction(double value) const;

private:
    int GetInvalCount() const;

    ICoefStorage::type m_kind;
};

class IRONCAT_EXPORT CStatTypeAmount : public CStatType {
public:
    CStatTypeAmount() = default;
    CStatTypeAmount(const CStatType& kind, double amount);
    CStatTypeAmount(const CStatTypeAmount&) = default;
    CStatTypeAmount& operator=(const CStatTypeAmount&) = default;

    double GetVal() const { return m_amount; }
    using CStatType::GetVal;
    const CStatType& GetStatType() const { return *this; }
    bool IsStatTypeEqual(const CStatType& kind) const { return GetCoefStorageVal() == kind.GetCoefStorageVal(); }
    bool IsZero() const;
    // A new amount scaled by the factor; this one is left as it is.
    CStatTypeAmount operator*=(double factor) const;
    QString GetValStr() const;
    QString GetMemo() const;

private:
    double m_amount = 0.0;
};

// A list of kinds. Copies share one vector.
class IRONCAT_EXPORT CStatTypeArray : public CStatType {
public:
    CStatTypeArray();
    // One kind per non-zero flag, the flag's index being the kind.
    explicit CStatTypeArray(const std::vector<int>& flags);
    CStatTypeArray(const CStatTypeArray&) = default;
    CStatTypeArray& operator=(const CStatTypeArray&) = default;

    int Find(int kind) const override;
    const CStatType& GetAt(int index) const override;
    int GetCount() const override;
    QStringList* GetVal(QStringList* texts, const CStatTypeAmountAry& amounts) const override;

private:
    std::shared_ptr<std::vector<CStatType>> m_kinds;
};

// An immutable list of amounts, at most one per kind. Copies share one vector, and every
// operation makes a new list.
class IRONCAT_EXPORT CStatTypeAmountAry {
public:
    CStatTypeAmountAry();
    explicit CStatTypeAmountAry(const std::vector<CStatTypeAmount>& amounts);

    QString GetMemo() const;
    QString GetVal(const CStatType& kind) const;
    CStatTypeAmountAry operator*(double factor) const;
    CStatTypeAmountAry operator+(const CStatTypeAmountAry& other) const;
    CStatTypeAmountAry operator+(const CStatTypeAmount& amount) const;

    const std::vector<CStatTypeAmount>& amounts() const { return *m_amounts; }
    bool SharesWith(const CStatTypeAmountAry& other) const { return m_amounts == other.m_amounts; }

private:
    static const std::shared_ptr<const std::vector<CStatTypeAmount>>& GetEmptyObj();

    std::shared_ptr<const std::vector<CStatTypeAmount>> m_amounts;
};

// Accumulates amounts per kind, keeping the order in which kinds first came.
class IRONCAT_EXPORT CStatTypeAmountAryBuild {
public:
    CStatTypeAmountAryBuild() = default;
    explicit CStatTypeAmountAryBuild(const std::vector<CStatTypeAmount>& amounts) : m_amounts(amounts) {}

    void Add(const CStatTypeAmount& amount);
    void Add(const CStatType& kind, double value) { Add(CStatTypeAmount(kind, value)); }
    CStatTypeAmountAry GetStatTypeAmountAry() const { return CStatTypeAmountAry(m_amounts); }

private:
    int Find(const CStatType& kind) const;

    std::vector<CStatTypeAmount> m_amounts;
};
