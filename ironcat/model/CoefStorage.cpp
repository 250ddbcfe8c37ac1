/*
 * Holds the coefficients of a section type by calculation kind and moves them between an in-memory
 * set, dialog controls and archived arrays. A CCoefAry owns one CCoefSingle per kind present. To
 * store a set, SaveTo has each single call Put on a CCoefStorage, which Serialize then writes.
 * Loading runs the other way: Serialize fills the arrays and the CCoefAry constructor turns
 * flagged entries back into singles. The set keeps the order of adding while the arrays go by kind
 * number, so a round trip sorts the set by kind.
 */
#include "ironcat/model/CoefStorage.h"

#include "ironcat/model/DlgControls.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/text/NumberText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Names as the coefficient dialogs show them; the count kind reads "计数" here.
constexpr const char16_t* kCoefNames[ICoefStorage::KindCount] = {u"质量", u"面积", u"体积", u"计数", u"长度"};

// Three decimals for lists and edits alike: 7.8506 shows as 7.851.
QString valueText(double value)
{
    return platform::formatText(u"%.3f", value);
}

} // namespace

ICoefStorage::type ICoefStorage::ToType(int kind)
{
    if (!IsValidKind(kind))
        throw platform::CInvalidArgException(u"calculation kind %1 outside 0 to 4"_s.arg(kind));
    return static_cast<type>(kind);
}

ICoefStorage::~ICoefStorage() = default;
ICoefReceiver::~ICoefReceiver() = default;

// Ignores the caller's default; CCoefSingle and CCoefAry both override it.
double ICoefStorage::GetVal(type, double) const
{
    return 0.0;
}

void ICoefStorage::GetNames(QStringList*) const {}
void ICoefStorage::GetValTexts(QStringList*) const {}
void ICoefStorage::GetTypes(std::vector<int>*) const {}

int ICoefStorage::Find(type) const
{
    return -1;
}

// CCoefSingle inherits these two empty bodies, so a dialog exchange with a lone coefficient
// changes nothing on either side.
void ICoefStorage::ExchangeCheck(type, VL_MAT::IDlgControl*, bool) {}
void ICoefStorage::ExchangeVal(type, VL_MAT::IDlgControl*, bool) {}

std::unique_ptr<CCoefSingle> CCoefSingle::Create(int kind, double value)
{
    // ToType throws for a bad number before any case is tried, so the length return after the
    // switch cannot catch an invalid kind.
    switch (ToType(kind)) {
    case mass:
        return std::make_unique<CCoefMass>(value);
    case area:
        return std::make_unique<CCoefArea>(value);
    case volume:
        return std::make_unique<CCoefVolume>(value);
    case count:
        return std::make_unique<CCoefCount>(value);
    case length:
        break;
    }
    return std::make_unique<CCoefLength>(value);
}

// Gives the default back whatever the kind, as SetVal below stores nothing. CCoefAry reaches the
// held number through Value and SetValue instead.
double CCoefSingle::GetVal(type, double defaultValue) const
{
    return defaultValue;
}

void CCoefSingle::SetVal(type, double) {}

void CCoefSingle::SaveTo(ICoefReceiver* receiver) const
{
    receiver->Put(m_kind, m_value);
}

// The area ratio is the coefficient of the area kind, and the proportion that of the mass kind;
// the setters and getters below follow the same pairing.
bool CCoefSingle::HasAreaRatio() const
{
    return m_kind == area;
}

bool CCoefSingle::HasProportion() const
{
    return m_kind == mass;
}

// Ignored for other kinds, so a caller may set both ratios without asking which kind this is.
void CCoefSingle::SetAreaRatio(double value)
{
    if (m_kind == area)
        m_value = value;
}

void CCoefSingle::SetProportion(double value)
{
    if (m_kind == mass)
        m_value = value;
}

double CCoefSingle::GetAreaRatio(double defaultValue) const
{
    return m_kind == area ? m_value : defaultValue;
}

double CCoefSingle::GetProportion(double defaultValue) const
{
    return m_kind == mass ? m_value : defaultValue;
}

void CCoefSingle::GetNames(QStringList* names) const
{
    names->append(QString::fromUtf16(kCoefNames[m_kind]));
}

void CCoefSingle::GetValTexts(QStringList* texts) const
{
    texts->append(valueText(m_value));
}

void CCoefSingle::GetTypes(std::vector<int>* kinds) const
{
    kinds->push_back(m_kind);
}

// Returns the kind number, not a position: a length coefficient answers 4, whereas CCoefAry::Find
// gives an index into its list.
int CCoefSingle::Find(type kind) const
{
    return kind == m_kind ? kind : -1;
}

CCoefAry::CCoefAry(const CCoefStorage& stored)
{
    const auto& flags = stored.flags();
    const auto& coefs = stored.coefs();
    for (std::size_t kind = 0; kind < flags.size(); ++kind) {
        // Exactly 1 marks a kind as present; another value, even a non-zero one, is skipped.
        if (flags[kind] != 1)
            continue;
        // Serialize reads the two array lengths independently and does not compare them, so a flag
        // can lack its coefficient here.
        if (kind >= coefs.size())
            throw platform::CInvalidArgException(u"coefficient of kind %1 missing"_s.arg(kind));
        Add(ToType(static_cast<int>(kind)), coefs[kind]);
    }
}

CCoefAry::CCoefAry(const CCoefAry& other) : ICoefStorage(other)
{
    *this = other;
}

CCoefAry& CCoefAry::operator=(const CCoefAry& other)
{
    if (this == &other)
        return *this;
    // Singles are held by unique_ptr, so each is made anew from its kind and value. Filling a
    // separate vector first leaves this set unchanged if an allocation throws.
    std::vector<std::unique_ptr<CCoefSingle>> copies;
    copies.reserve(other.m_coefs.size());
    for (const auto& coef : other.m_coefs)
        copies.push_back(CCoefSingle::Create(coef->GetType(), coef->Value()));
    m_coefs = std::move(copies);
    return *this;
}

CCoefAry::~CCoefAry() = default;

double CCoefAry::GetVal(type kind, double defaultValue) const
{
    const int index = Find(kind);
    return index < 0 ? defaultValue : m_coefs[static_cast<std::size_t>(index)]->Value();
}

void CCoefAry::SetVal(type kind, double value)
{
    // Makes sure the kind exists, so the Find below cannot return -1. On an empty set,
    // SetVal(volume, 2.5) appends volume with 0.0 and then stores 2.5 at index 0.
    Add(kind, 0.0);
    m_coefs[static_cast<std::size_t>(Find(kind))]->SetValue(value);
}

void CCoefAry::SaveTo(ICoefReceiver* receiver) const
{
    for (const auto& coef : m_coefs)
        coef->SaveTo(receiver);
}

bool CCoefAry::HasAreaRatio() const
{
    return Find(area) >= 0;
}

bool CCoefAry::HasProportion() const
{
    return Find(mass) >= 0;
}

void CCoefAry::SetAreaRatio(double value)
{
    if (HasAreaRatio())
        SetVal(area, value);
}

void CCoefAry::SetProportion(double value)
{
    if (HasProportion())
        SetVal(mass, value);
}

double CCoefAry::GetAreaRatio(double defaultValue) const
{
    return GetVal(area, defaultValue);
}

double CCoefAry::GetProportion(double defaultValue) const
{
    return GetVal(mass, defaultValue);
}

// GetNames, GetValTexts and GetTypes walk the same vector and append one item per coefficient, so
// their results line up by position.
void CCoefAry::GetNames(QStringList* names) const
{
    for (const auto& coef : m_coefs)
        coef->GetNames(names);
}

void CCoefAry::GetValTexts(QStringList* texts) const
{
    for (const auto& coef : m_coefs)
        coef->GetValTexts(texts);
}

void CCoefAry::GetTypes(std::vector<int>* kinds) const
{
    for (const auto& coef : m_coefs)
        coef->GetTypes(kinds);
}

int CCoefAry::Find(type kind) const
{
    for (std::size_t i = 0; i < m_coefs.size(); ++i) {
        if (m_coefs[i]->GetType() == kind)
            return static_cast<int>(i);
    }
    return -1;
}

void CCoefAry::Add(type kind, double value)
{
    if (Find(kind) < 0)
        m_coefs.push_back(CCoefSingle::Create(kind, value));
}

// Later coefficients move down one place, so an index obtained from Find before this call may no
// longer fit. Removing an absent kind does nothing.
void CCoefAry::Remove(type kind)
{
    const int index = Find(kind);
    if (index >= 0)
        m_coefs.erase(m_coefs.begin() + index);
}

// Towards the dialog, a check box shows whether the kind is present and another control is enabled
// or disabled by it. On the way back, a check box alone can change the set.
void CCoefAry::ExchangeCheck(type kind, VL_MAT::IDlgControl* control, bool toDialog)
{
    const bool isCheckBox = control->GetKind() == VL_MAT::IDlgControl::Kind::CheckBox;
    if (toDialog) {
        if (isCheckBox)
            control->SetCheck(Find(kind) >= 0);
        else
            control->Enable(Find(kind) >= 0);
        return;
    }
    if (!isCheckBox)
        return;
    // A newly ticked kind starts at 0.0, while one already present keeps its value because Add
    // leaves it alone. Unticking drops the coefficient with its value.
    if (control->GetCheck())
        Add(kind, 0.0);
    else
        Remove(kind);
}

void CCoefAry::ExchangeVal(type kind, VL_MAT::IDlgControl* edit, bool toDialog)
{
    // A disabled edit is skipped both ways. Without this, reading back the edit of an absent kind
    // would reach the Add below and create it. ExchangeCheck sets the enabled state, so towards
    // the dialog it has to run first.
    if (!edit->IsEnabled())
        return;
    const int index = Find(kind);
    if (index >= 0) {
        CCoefSingle& coef = *m_coefs[static_cast<std::size_t>(index)];
        if (toDialog)
            edit->SetWindowText(valueText(coef.Value()));
        else
            coef.SetValue(platform::wtof(edit->GetWindowText()));
        return;
    }
    // An enabled edit for an absent kind shows zero, and reading it back adds the kind with the
    // number typed.
    if (toDialog)
        edit->SetWindowText(u"0.000"_s);
    else
        Add(kind, platform::wtof(edit->GetWindowText()));
}

PLATFORM_IMPLEMENT_SERIAL(CCoefStorage, platform::CObject, platform::VERSIONABLE_SCHEMA | 0)

CCoefStorage::CCoefStorage(const ICoefStorage* coefs)
{
    // A null set leaves both arrays empty, which reads back as a set without coefficients.
    if (coefs)
        coefs->SaveTo(this);
}

// Grows the arrays just far enough for the kind and fills gaps with flag 0. Put(volume, 2.5) on an
// empty object gives flags 0, 0, 1 and coefficients 0.0, 0.0, 2.5. A second Put of the same kind
// overwrites the first.
void CCoefStorage::Put(ICoefStorage::type kind, double value)
{
    const auto index = static_cast<std::size_t>(ICoefStorage::ToType(kind));
    if (m_flags.size() < index + 1)
        m_flags.resize(index + 1, 0);
    if (m_coefs.size() < index + 1)
        m_coefs.resize(index + 1, 0.0);
    m_coefs[index] = value;
    m_flags[index] = 1;
}

void CCoefStorage::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        // The stored order is flag count, flags, coefficient count, coefficients; the reading half
        // below must match it step by step.
        ar.WriteCount(m_flags.size());
        for (std::uint32_t flag : m_flags)
            ar << flag;
        ar.WriteCount(m_coefs.size());
        for (double coef : m_coefs)
            ar << coef;
        return;
    }
    const std::uint64_t flagCount = ar.ReadCount();
    // Tested before the vector is sized, so a damaged count cannot request a huge allocation or
    // lead to a kind above 4.
    if (flagCount > static_cast<std::uint64_t>(ICoefStorage::KindCount))
        throw platform::CArchiveException(platform::CArchiveException::genericException, ar.m_strFileName,
                                          u"coefficient set with %1 kind flags"_s.arg(flagCount));
    std::vector<std::uint32_t> flags(static_cast<std::size_t>(flagCount));
    for (std::uint32_t& flag : flags)
        ar >> flag;
    const std::uint64_t coefCount = ar.ReadCount();
    ar.CheckAvailable(coefCount * 8);
    std::vector<double> coefs(static_cast<std::size_t>(coefCount));
    for (double& coef : coefs)
        ar >> coef;
    // The members change after both arrays have been read in full, so an exception while reading
    // leaves the earlier contents in place.
    m_flags = std::move(flags);
    m_coefs = std::move(coefs);
}
