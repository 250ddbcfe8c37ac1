/*
 * Names the calculation kinds, formats amounts in their units and does arithmetic on lists of
 * amounts. CStatType looks up its texts in one table by kind, and CStatTypeAmount adds a number to
 * it. Sums and products of CStatTypeAmountAry go through a CStatTypeAmountAryBuild, which merges
 * amounts by kind and is then copied into a new immutable list. To show several kinds, a CStatType
 * or CStatTypeArray asks the amount list for the text of each of its kinds in turn.
 */
#include "ironcat/model/StatType.h"

#include "corestone/services/NumberToText.h"
#include "platform/archive/CException.h"
#include "platform/text/NumberText.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row per kind; decimals is the digit count handed to do_fraction.
struct KindTexts {
    const char16_t* name;
    const char16_t* unit;
    int decimals;
};

// Indexed by kind; the count kind's unit is one blank, which the texts below test for.
constexpr KindTexts kKinds[ICoefStorage::KindCount] = {
    {u"质量", u"kg", 0}, {u"面积", u"m2", 2}, {u"体积", u"m3", 2}, {u"个数", u" ", 0}, {u"长度", u"m", 2},
};

// Amounts this small print as nothing, although they are not zero.
constexpr double kTextThreshold = 0.001;

} // namespace

// ToType rejects a bad number here, which keeps the later kKinds[m_kind] look-ups inside the
// table.
CStatType::CStatType(int kind) : m_kind(ICoefStorage::ToType(kind)) {}

CStatType::~CStatType() = default;

int CStatType::Find(int kind) const
{
    return kind == m_kind ? 0 : -1;
}

// The index is ignored, as a single kind is its own sole element; CStatTypeArray checks it and
// throws.
const CStatType& CStatType::GetAt(int) const
{
    return *this;
}

int CStatType::GetCount() const
{
    return 1;
}

// A kind without an amount still appends an empty text, so the texts stay in step with the kinds.
QStringList* CStatType::GetVal(QStringList* texts, const CStatTypeAmountAry& amounts) const
{
    texts->append(amounts.GetVal(*this));
    return texts;
}

QString CStatType::GetName() const
{
    return QString::fromUtf16(kKinds[m_kind].name);
}

QString CStatType::GetDefaultUnit() const
{
    return QString::fromUtf16(kKinds[m_kind].unit);
}

QString CStatType::GetNameAndUnit() const
{
    const QString unit = GetDefaultUnit();
    // The count kind has a blank for a unit and gets no brackets: area gives 面积(m2), count just
    // 个数.
    if (unit == u" "_s)
        return GetName();
    return platform::formatText(u"%s(%s)", GetName(), unit);
}

QString CStatType::GetRatioName() const
{
    return platform::formatText(u"单位%s", GetName());
}

QString CStatType::DoFraction(double value) const
{
    return do_fraction(value, GetInvalCount());
}

int CStatType::GetInvalCount() const
{
    return kKinds[m_kind].decimals;
}

CStatTypeAmount::CStatTypeAmount(const CStatType& kind, double amount)
    : CStatType(kind.GetCoefStorageVal()), m_amount(amount)
{
}

// A finer limit than the one for texts: 0.0005 is not zero here, yet GetValStr prints nothing for
// it.
bool CStatTypeAmount::IsZero() const
{
    return std::fabs(m_amount) < 1e-6;
}

CStatTypeAmount CStatTypeAmount::operator*=(double factor) const
{
    return CStatTypeAmount(*this, m_amount * factor);
}

QString CStatTypeAmount::GetValStr() const
{
    // Compares the size without the sign, so -0.0005 is left blank while -5 is printed.
    if (std::fabs(m_amount) < kTextThreshold)
        return QString();
    return DoFraction(m_amount);
}

QString CStatTypeAmount::GetMemo() const
{
    if (std::fabs(m_amount) < kTextThreshold)
        return QString();
    return platform::formatText(u"%s:%s%s", GetName(), DoFraction(m_amount), GetDefaultUnit());
}

// The vector is created even for an empty list, so the other methods can dereference it untested.
// The base part keeps the default kind, mass, whatever the list holds.
CStatTypeArray::CStatTypeArray() : m_kinds(std::make_shared<std::vector<CStatType>>()) {}

CStatTypeArray::CStatTypeArray(const std::vector<int>& flags) : CStatTypeArray()
{
    for (std::size_t kind = 0; kind < flags.size(); ++kind) {
        // Flags 1, 0, 1 give mass at position 0 and volume at position 1. A non-zero flag at index
        // 5 or beyond throws from the CStatType constructor.
        if (flags[kind] != 0)
            m_kinds->emplace_back(static_cast<int>(kind));
    }
}

int CStatTypeArray::Find(int kind) const
{
    for (std::size_t i = 0; i < m_kinds->size(); ++i) {
        if ((*m_kinds)[i].GetCoefStorageVal() == kind)
            return static_cast<int>(i);
    }
    return -1;
}

const CStatType& CStatTypeArray::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        throw platform::CInvalidArgException(u"CStatTypeArray index %1 of %2"_s.arg(index).arg(GetCount()));
    return (*m_kinds)[static_cast<std::size_t>(index)];
}

int CStatTypeArray::GetCount() const
{
    return static_cast<int>(m_kinds->size());
}

QStringList* CStatTypeArray::GetVal(QStringList* texts, const CStatTypeAmountAry& amounts) const
{
    for (const CStatType& kind : *m_kinds)
        texts->append(amounts.GetVal(kind));
    return texts;
}

CStatTypeAmountAry::CStatTypeAmountAry() : m_amounts(GetEmptyObj()) {}

// Takes the amounts as given without merging repeated kinds; GetVal would show the first of them.
// CStatTypeAmountAryBuild does the merging.
CStatTypeAmountAry::CStatTypeAmountAry(const std::vector<CStatTypeAmount>& amounts)
    : m_amounts(std::make_shared<const std::vector<CStatTypeAmount>>(amounts))
{
}

// Default-made lists share this one vector, so they cost no allocation each and SharesWith holds
// between them.
const std::shared_ptr<const std::vector<CStatTypeAmount>>& CStatTypeAmountAry::GetEmptyObj()
{
    static const std::shared_ptr<const std::vector<CStatTypeAmount>> empty =
        std::make_shared<const std::vector<CStatTypeAmount>>();
    return empty;
}

QString CStatTypeAmountAry::GetMemo() const
{
    QString memo;
    for (const CStatTypeAmount& amount : *m_amounts) {
        const QString one = amount.GetMemo();
        if (!one.isEmpty())
            memo += one + u',';
    }
    // Drops the comma after the last entry; on an empty memo chop does nothing.
    memo.chop(1);
    return memo;
}

// An empty text means either that the kind is absent or that its amount is too small to print.
QString CStatTypeAmountAry::GetVal(const CStatType& kind) const
{
    for (const CStatTypeAmount& amount : *m_amounts) {
        if (amount.IsStatTypeEqual(kind))
            return amount.GetValStr();
    }
    return QString();
}

CStatTypeAmountAry CStatTypeAmountAry::operator*(double factor) const
{
    CStatTypeAmountAryBuild build;
    // This *= returns a scaled copy, so the shared amounts stay as they are.
    for (const CStatTypeAmount& amount : *m_amounts)
        build.Add(amount *= factor);
    return build.GetStatTypeAmountAry();
}

// Left-hand kinds keep their places and new ones follow: mass 2, area 3 plus area 4, length 1
// gives mass 2, area 7, length 1.
CStatTypeAmountAry CStatTypeAmountAry::operator+(const CStatTypeAmountAry& other) const
{
    CStatTypeAmountAryBuild build(*m_amounts);
    for (const CStatTypeAmount& amount : *other.m_amounts)
        build.Add(amount);
    return build.GetStatTypeAmountAry();
}

CStatTypeAmountAry CStatTypeAmountAry::operator+(const CStatTypeAmount& amount) const
{
    CStatTypeAmountAryBuild build(*m_amounts);
    build.Add(amount);
    return build.GetStatTypeAmountAry();
}

void CStatTypeAmountAryBuild::Add(const CStatTypeAmount& amount)
{
    const int index = Find(amount);
    if (index < 0) {
        m_amounts.push_back(amount);
        return;
    }
    CStatTypeAmount& held = m_amounts[static_cast<std::size_t>(index)];
    // An amount has no setter, so the sum replaces the whole entry. A sum of zero keeps its entry.
    held = CStatTypeAmount(held, held.GetVal() + amount.GetVal());
}

int CStatTypeAmountAryBuild::Find(const CStatType& kind) const
{
    for (std::size_t i = 0; i < m_amounts.size(); ++i) {
        if (m_amounts[i].IsStatTypeEqual(kind))
            return static_cast<int>(i);
    }
    return -1;
}
