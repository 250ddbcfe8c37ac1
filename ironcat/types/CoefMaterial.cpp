/*
 * Implements a material whose specifications carry coefficients of up to five kinds: mass, area,
 * volume, count and length. CUnitDefCoef holds the unit and default value of each kind for the
 * whole material, and a kind counts as used when it has a default. CMatSpec holds the values of
 * one specification; a lookup takes the specification's value first, then the material's default,
 * then 1. Specifications are found by name, and the same name search serves editing, adding and
 * deleting. Loading reads into temporaries and replaces the members only at the end, and copying a
 * material goes through the same archive code.
 */
#include "ironcat/types/CoefMaterial.h"

#include "ironcat/model/DlgControls.h"
#include "ironcat/model/Unit.h"
#include "ironcat/types/FormulaTypes.h"
#include "ironcat/types/IroncatUI.h"
#include "ironcat/types/OwnedObjects.h"
#include "ironcat/types/PricedCoefMaterial.h"
#include "ironcat/types/SpecList.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/DecimalText.h"
#include "platform/text/NumberText.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// Indexed by kind, so the order has to stay that of ICoefStorage: 0 is mass, 1 is area, and so on.
const char16_t* const kCoefNames[ICoefStorage::KindCount] = {u"质量", u"面积", u"体积", u"计数", u"长度"};

} // namespace

PLATFORM_IMPLEMENT_SERIAL(CMatSpec, platform::CObject, platform::VERSIONABLE_SCHEMA | 0)

CMatSpec::CMatSpec() : m_coefs(std::make_shared<CCoefAry>()) {}

// Sets only the mass. The area stays absent rather than 0, so ValueOf asks for it with the
// material's default as fallback.
CMatSpec::CMatSpec(const QString& name, const QString& code, double mass) : CMatSpec()
{
    m_name = name;
    m_code = code;
    m_coefs->SetVal(ICoefStorage::mass, mass);
}

CMatSpec::CMatSpec(const QString& name, const QString& code, double mass, double area) : CMatSpec()
{
    m_name = name;
    m_code = code;
    m_coefs->SetVal(ICoefStorage::area, area);
    m_coefs->SetVal(ICoefStorage::mass, mass);
}

// The coefficients sit behind a shared pointer, so they are copied into a new array. Sharing the
// pointer would let an edit of the copy change the original, which EditSpecDlgAs relies on not
// happening.
CMatSpec::CMatSpec(const CMatSpec& other)
    : platform::CObject(other), m_name(other.m_name), m_code(other.m_code),
      m_coefs(std::make_shared<CCoefAry>(*other.m_coefs))
{
}

CMatSpec::~CMatSpec() = default;

void CMatSpec::ExchangeName(VL_MAT::IDlgControl* edit, bool toDialog)
{
    VL_MAT::ExchangeText(edit, m_name, toDialog);
}

void CMatSpec::ExchangeCode(VL_MAT::IDlgControl* edit, bool toDialog)
{
    VL_MAT::ExchangeText(edit, m_code, toDialog);
}

// Loading reads in the order of storing: name, code, coefficients. The members change only after
// the last read, so an exception on the way leaves the specification as it was.
void CMatSpec::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_name << m_code;
        CCoefStorage(m_coefs.get()).Serialize(ar);
        return;
    }
    QString name, code;
    ar >> name >> code;
    CCoefStorage stored;
    stored.Serialize(ar);
    auto coefs = std::make_shared<CCoefAry>(stored);
    m_name = name;
    m_code = code;
    m_coefs = std::move(coefs);
}

PLATFORM_IMPLEMENT_SERIAL(CUnitDefCoef, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

CUnitDefCoef::CUnitDefCoef()
    : m_units(std::make_shared<UNIT::CUnitArray>()), m_defaults(std::make_shared<CCoefAry>())
{
}

// Takes over the kinds that the other type reports as used.
CUnitDefCoef::CUnitDefCoef(const VL_MAT::IStlMatShpType& type) : CUnitDefCoef()
{
    for (int kind = 0; kind < ICoefStorage::KindCount; ++kind) {
        const auto [used, unit] = type.GetKindUnit(kind);
        if (!used)
            continue;
        // The entry itself marks the kind as used; its value 0 becomes the default for
        // specifications without a value of their own. Kinds skipped above have no entry, and
        // ValueOf ends at 1 for them.
        m_defaults->Add(ICoefStorage::ToType(kind), 0.0);
        m_units->SetAt(kind, unit);
    }
}

CUnitDefCoef::~CUnitDefCoef() = default;

// The range test comes first, so ToType and Find are not reached with an invalid kind.
bool CUnitDefCoef::IsUsed(int kind) const
{
    return ICoefStorage::IsValidKind(kind) && m_defaults->Find(ICoefStorage::ToType(kind)) >= 0;
}

// A kind that is not used gives an empty text even if m_units still holds a unit for it.
// GetKindUnit builds on this.
QString CUnitDefCoef::GetUnitText(int kind) const
{
    return IsUsed(kind) ? m_units->GetStringAt(kind) : QString();
}

// Setting a unit does not make the kind used; that depends on m_defaults alone.
void CUnitDefCoef::SetUnit(int kind, const QString& unitText)
{
    m_units->SetAt(ICoefStorage::ToType(kind), UNIT::CUnitFactory::GetObj().GetPtrStoredUnit(unitText));
}

void CUnitDefCoef::SetUnit(int kind, const UNIT::CUnit* unit)
{
    m_units->SetAt(ICoefStorage::ToType(kind), unit);
}

// Units come before defaults in the archive. Both are read completely before either member is
// replaced.
void CUnitDefCoef::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        m_units->Save(ar);
        CCoefStorage(m_defaults.get()).Serialize(ar);
        return;
    }
    auto units = std::make_shared<UNIT::CUnitArray>();
    units->Load(ar);
    CCoefStorage stored;
    stored.Serialize(ar);
    m_defaults = std::make_shared<CCoefAry>(stored);
    m_units = std::move(units);
}

CCoefMaterial::CCoefMaterial() : m_unitDefCoef(std::make_unique<CUnitDefCoef>()) {}

CCoefMaterial::CCoefMaterial(const QString& name, const QString& symbol) : CCoefMaterial()
{
    m_name = name;
    m_symbol = symbol;
}

CCoefMaterial::CCoefMaterial(const VL_MAT::IStlMatShpType& type)
    : m_name(type.GetName()), m_symbol(type.GetSymbol()), m_unitDefCoef(std::make_unique<CUnitDefCoef>(type))
{
}

// Copies by storing the other material to memory and loading it back, which gives this one its own
// specifications and coefficients. A field missing from Store and Serialize would be missing from
// every copy. The delegated constructor runs first, so m_unitDefCoef is never null.
CCoefMaterial::CCoefMaterial(const CCoefMaterial& other) : CCoefMaterial()
{
    platform::CMemFile file;
    {
        platform::CArchive ar(&file, platform::CArchive::store);
        other.Store(ar);
        // Closed before GetData reads the file, so that nothing written is still held back in the
        // archive.
        ar.Close();
    }
    platform::CMemFile copy(file.GetData());
    platform::CArchive ar(&copy, platform::CArchive::load);
    Serialize(ar);
}

CCoefMaterial::~CCoefMaterial() = default;

// Exchanges the four members by pointer or handle and copies no specification. A new member has to
// be added here too.
void CCoefMaterial::Swap(CCoefMaterial& other) noexcept
{
    m_name.swap(other.m_name);
    m_symbol.swap(other.m_symbol);
    m_unitDefCoef.swap(other.m_unitDefCoef);
    m_specs.swap(other.m_specs);
}

std::unique_ptr<VL_MAT::IStlMatShpType> CCoefMaterial::Clone() const
{
    return std::make_unique<CCoefMaterial>(*this);
}

QString CCoefMaterial::EditSpecDlg(VL_MAT2::CMatLibBase* library, int index, QWidget* parent)
{
    return EditSpecDlgAs(this, library, index, parent);
}

// Index -1 adds a specification, another index edits that one. shownType is what the dialog
// displays, while the change is made in this object's own list. Returns the code of the stored
// specification, or an empty text when the dialog was cancelled or the name is taken.
QString CCoefMaterial::EditSpecDlgAs(VL_MAT::IStlMatShpType* shownType, VL_MAT2::CMatLibBase* library, int index,
                                     QWidget* parent)
{
    if (index == -1) {
        auto spec = std::make_unique<CMatSpec>();
        if (!VL_MAT::IroncatUI().EditMaterialSpec(library, shownType, spec.get(), parent))
            return QString();
        if (IsSpecExist(spec->GetName())) {
            platform::messageBox(u"规格名重复,增加失败!"_s, QString(), platform::MB_OK, parent);
            return QString();
        }
        // Read before the move, after which spec is null.
        const QString code = spec->GetCode();
        m_specs.push_back(std::move(spec));
        return code;
    }
    // An index out of range throws here, before the dialog opens.
    const CMatSpec* held = GetSpecAt(index);
    // The dialog works on a copy, so a refused edit leaves the specification as it was.
    auto edited = std::make_unique<CMatSpec>(*held);
    if (!VL_MAT::IroncatUI().EditMaterialSpec(library, shownType, edited.get(), parent))
        return QString();
    // Keeping the old name finds the edited entry itself, so only a holder at another index is a
    // conflict.
    const int holder = FindSpecIndex(edited->GetName());
    if (holder >= 0 && holder != index) {
        platform::messageBox(u"规格名重复,修改失败!"_s, QString(), platform::MB_OK, parent);
        return QString();
    }
    const QString code = edited->GetCode();
    // Destroys the previous specification; a pointer obtained earlier from GetSpecAt for this
    // index is no longer valid.
    m_specs[static_cast<std::size_t>(index)] = std::move(edited);
    return code;
}

// Searches from the end, so of several equal names the last one is found. PutSpec and the dialog
// keep names unique, but loading takes the list as it is stored.
int CCoefMaterial::FindSpecIndex(const QString& name) const
{
    for (int i = GetSpecCount() - 1; i >= 0; --i) {
        if (m_specs[static_cast<std::size_t>(i)]->GetName() == name)
            return i;
    }
    return -1;
}

// The material keeps the ownership. The pointer is valid until the specification is replaced or
// deleted.
CMatSpec* CCoefMaterial::GetSpecAt(int index) const
{
    if (index < 0 || index >= GetSpecCount())
        throw platform::CInvalidArgException(u"specification %1 of %2"_s.arg(index).arg(GetSpecCount()));
    return m_specs[static_cast<std::size_t>(index)].get();
}

// The filter is a prefix of the code, not of the name: "12" takes "1201" but not "312". Pairs are
// appended, so earlier contents of the list stay.
void CCoefMaterial::GetSpecs(const QString& filter, VL_MAT::SpecPairs* specs) const
{
    for (const auto& spec : m_specs) {
        if (filter.isEmpty() || spec->GetCode().startsWith(filter))
            specs->emplace_back(spec->GetCode(), spec->GetName());
    }
}

bool CCoefMaterial::IsSpecExist(const QString& name) const
{
    return FindSpecIndex(name) >= 0;
}

// With a mass of 7.85 in the specification the result is 7.85. Without one it is the material's
// default, for example 0, and 1 when the material does not use the kind.
double CCoefMaterial::ValueOf(const CMatSpec& spec, int kind) const
{
    const auto type = ICoefStorage::ToType(kind);
    return spec.Coefs().GetVal(type, m_unitDefCoef->Defaults().GetVal(type, 1.0));
}

bool CCoefMaterial::GetAllProportions(const QString& name, double* mass, QString* massUnit, double* area,
                                      QString* areaUnit, double* volume, QString* volumeUnit, double* count,
                                      QString* countUnit, double* length, QString* lengthUnit) const
{
    // Both arrays follow the kind order, so one index serves value and unit. The units are written
    // in all cases, and none of the ten pointers may be null.
    double* values[] = {mass, area, volume, count, length};
    QString* units[] = {massUnit, areaUnit, volumeUnit, countUnit, lengthUnit};
    for (int kind = 0; kind < ICoefStorage::KindCount; ++kind)
        *units[kind] = m_unitDefCoef->GetUnitText(kind);
    // Without a name the factor is 1 for every kind, used or not.
    if (name.isEmpty()) {
        for (double* value : values)
            *value = 1.0;
        return true;
    }
    // A name no specification has still gets the material's defaults, so a caller that
    // goes on with the outputs computes with them rather than with what it held before.
    const int index = FindSpecIndex(name);
    const CMatSpec* spec = index < 0 ? nullptr : m_specs[static_cast<std::size_t>(index)].get();
    for (int kind = 0; kind < ICoefStorage::KindCount; ++kind)
        *values[kind] = spec ? ValueOf(*spec, kind) : m_unitDefCoef->Defaults().GetVal(ICoefStorage::ToType(kind), 1.0);
    return spec != nullptr;
}

// Stricter than GetAllProportions: an empty or unknown name returns false and leaves mass and area
// untouched. The units are already set by then.
bool CCoefMaterial::GetProportionAndAreaRatio(const QString& name, double* mass, QString* massUnit, double* area,
                                              QString* areaUnit) const
{
    *massUnit = m_unitDefCoef->GetUnitText(0);
    *areaUnit = m_unitDefCoef->GetUnitText(1);
    const int index = name.isEmpty() ? -1 : FindSpecIndex(name);
    if (index < 0)
        return false;
    const CMatSpec& spec = *m_specs[static_cast<std::size_t>(index)];
    *mass = ValueOf(spec, 0);
    *area = ValueOf(spec, 1);
    return true;
}

void CCoefMaterial::GetSpecTable(QStringList* codes, QStringList* names, QStringList* massValues,
                                 QStringList* massUnits, QStringList* areaValues, QStringList* areaUnits) const
{
    // One unit per specification of this material, so the six lists stay parallel also
    // when other types have filled them before.
    const QString massUnit = m_unitDefCoef->GetUnitText(0);
    const QString areaUnit = m_unitDefCoef->GetUnitText(1);
    for (const auto& spec : m_specs) {
        codes->append(spec->GetCode());
        names->append(spec->GetName());
        massValues->append(platform::shownNumberText(ValueOf(*spec, 0)));
        areaValues->append(platform::shownNumberText(ValueOf(*spec, 1)));
        massUnits->append(massUnit);
        areaUnits->append(areaUnit);
    }
}

// Uses the kinds that have a default, the same list from which FillSpecList makes its headings, so
// values and columns stay aligned. Values show three decimals: 0.0588897 becomes 0.059.
QStringList CCoefMaterial::RowTexts(const CMatSpec& spec) const
{
    // One value under each kind heading, in the headings' order.
    std::vector<int> kinds;
    m_unitDefCoef->Defaults().GetTypes(&kinds);
    QStringList texts;
    for (int kind : kinds)
        texts.append(platform::formatText(u"%.3f", ValueOf(spec, kind)));
    return texts;
}

void CCoefMaterial::FillSpecList(VL_MAT::ISpecListCtrl* list) const
{
    std::vector<int> kinds;
    m_unitDefCoef->Defaults().GetTypes(&kinds);
    QStringList titles;
    for (int kind : kinds)
        titles.append(platform::formatText(u"%s(%s)", kCoefNames[kind], m_unitDefCoef->GetUnitText(kind)));
    // The columns have to exist before rows are appended to them.
    VL_MAT::LayoutSpecListColumns(list, titles);
    for (const auto& spec : m_specs)
        VL_MAT::AppendSpecRow(list, spec->GetCode(), spec->GetName(), RowTexts(*spec));
}

// The index serves both the material and the list, which holds only while the rows stand in the
// order in which FillSpecList appended them.
void CCoefMaterial::RefreshSpecRow(int index, VL_MAT::ISpecListCtrl* list) const
{
    const CMatSpec* spec = GetSpecAt(index);
    VL_MAT::FillSpecRow(list, index, spec->GetCode(), spec->GetName(), RowTexts(*spec));
}

// Adding and modifying are the same operation: a name already present is replaced in place, a new
// one goes to the end. Modifying under a changed name therefore adds a specification and keeps the
// old one.
void CCoefMaterial::AddSpec(const QString& name, const QString& code, double mass, double area)
{
    PutSpec(std::make_unique<CMatSpec>(name, code, mass, area));
}

void CCoefMaterial::ModifySpec(const QString& name, const QString& code, double mass, double area)
{
    PutSpec(std::make_unique<CMatSpec>(name, code, mass, area));
}

// Replaces the whole object. The ones built by AddSpec and ModifySpec carry only mass and area, so
// volume, count and length fall back on the material's defaults.
void CCoefMaterial::PutSpec(std::unique_ptr<CMatSpec> spec)
{
    const int index = FindSpecIndex(spec->GetName());
    if (index >= 0)
        m_specs[static_cast<std::size_t>(index)] = std::move(spec);
    else
        m_specs.push_back(std::move(spec));
}

// Later specifications move down by one, so indexes held by a caller have to be looked up again.
// An unknown name changes nothing.
bool CCoefMaterial::DeleteSpec(const QString& name)
{
    const int index = FindSpecIndex(name);
    if (index < 0)
        return false;
    m_specs.erase(m_specs.begin() + index);
    return true;
}

void CCoefMaterial::Store(platform::CArchive& ar) const
{
    ar << m_name << m_symbol;
    // Serialize is not const because it also loads. With a storing archive it only reads the
    // object, so Store must not be given a loading one.
    const_cast<CUnitDefCoef&>(*m_unitDefCoef).Serialize(ar);
    VL_MAT::StoreObjects(ar, m_specs);
}

// The archive order is name, symbol, units with defaults, then specifications, as Store writes
// them. All four are read into locals first, so a failed load keeps the old material whole.
void CCoefMaterial::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    QString name, symbol;
    ar >> name >> symbol;
    auto unitDefCoef = std::make_unique<CUnitDefCoef>();
    unitDefCoef->Serialize(ar);
    std::vector<std::unique_ptr<CMatSpec>> specs;
    VL_MAT::LoadObjects(ar, specs);
    m_name = name;
    m_symbol = symbol;
    m_unitDefCoef = std::move(unitDefCoef);
    m_specs = std::move(specs);
}

void CCoefMaterial::ExchangeName(VL_MAT::IDlgControl* window, bool toDialog)
{
    VL_MAT::ExchangeText(window, m_name, toDialog);
}

void CCoefMaterial::ExchangeSymbol(VL_MAT::IDlgControl* window, bool toDialog)
{
    VL_MAT::ExchangeText(window, m_symbol, toDialog);
}

// Works on the defaults, which decide whether a kind is used. When the dialog is read back, this
// belongs before ExchangeKindUnit, which skips unused kinds.
void CCoefMaterial::ExchangeKindCheck(int kind, VL_MAT::IDlgControl* window, bool toDialog)
{
    m_unitDefCoef->Defaults().ExchangeCheck(ICoefStorage::ToType(kind), window, toDialog);
}

// An unused kind shows no selection, and on the way back its combo text is ignored, so the unit
// held for it does not change.
void CCoefMaterial::ExchangeKindUnit(int kind, VL_MAT::IDlgControl* combo, bool toDialog)
{
    const bool used = m_unitDefCoef->IsUsed(kind);
    if (toDialog) {
        if (used)
            combo->SelectString(m_unitDefCoef->GetUnitText(kind));
        else
            combo->SetCurSel(-1);
        return;
    }
    if (used)
        m_unitDefCoef->SetUnit(kind, combo->GetWindowText());
}

// Reports a kind as used only if it also has a unit text; a used kind with an empty unit gives
// false.
std::pair<bool, QString> CCoefMaterial::GetKindUnit(int kind) const
{
    const QString unit = m_unitDefCoef->GetUnitText(kind);
    return {!unit.isEmpty(), unit};
}

std::shared_ptr<VL_MAT::IStlMatShpType> CCoefMaterial::Upgrade()
{
    return std::make_shared<CPricedCoefMaterial>(*this);
}

// The formula is looked up by name and symbol, not through the specifications, so changing either
// one changes which formula is found here and in HasCalculator.
std::pair<bool, double> CCoefMaterial::Calculator(int kind, const QString& userFolder, const QString& systemFolder)
{
    return VL_MAT::CFormulaTypeLib::GetObj().Calculator(m_name, m_symbol, kind, userFolder, systemFolder);
}

bool CCoefMaterial::HasCalculator(int kind) const
{
    return VL_MAT::CFormulaTypeLib::GetObj().HasCalculator(m_name, m_symbol, kind);
}
