/*
 * Keeps an ordered list of section specifications and answers from it the mass, area and length
 * ratios of a named one. Lookups by name go through FindSpecIndex and those by position through
 * GetSpecAt, so names have to be unique and positions shift when an entry is deleted. The first
 * specification's unit serves as the mass unit of the whole type. Areas are not stored in a
 * specification but asked from the virtual GetAreaRatio. The Exchange methods only write to the
 * dialog and read nothing back.
 */
#include "ironcat/types/StlMatShpType.h"

#include "ironcat/model/DlgControls.h"
#include "ironcat/model/Unit.h"
#include "ironcat/types/IroncatUI.h"
#include "ironcat/types/OwnedObjects.h"
#include "ironcat/types/SpecList.h"
#include "ironcat/types/UnknownMaterial.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/DecimalText.h"
#include "platform/text/NumberText.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

PLATFORM_IMPLEMENT_SERIAL(CSpecStlMatShpType, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

CSpecStlMatShpType::CSpecStlMatShpType(const QString& name, const QString& code, const QString& unit, double value)
{
    Set(name, code, unit, value, QString(), 0.0);
}

// The two area arguments are ignored, since the area is worked out by CStlMatShpType::GetAreaRatio
// from the name.
void CSpecStlMatShpType::Set(const QString& name, const QString& code, const QString& unit, double value,
                             const QString&, double)
{
    m_name = name;
    setCode(code);
    // An empty unit text keeps the unit set before; on a new object that is null, which
    // GetUnitText shows as an empty text.
    if (!unit.isEmpty())
        m_unit = UNIT::CUnitFactory::GetObj().GetPtrUnit(unit);
    // Narrowing to float means that GetValue can differ slightly from the value given: 0.1 comes
    // back as about 0.1000000015.
    m_value = static_cast<float>(value);
}

// Every code enters through here, on loading too, so stored codes contain no spaces: "10 2"
// becomes "102".
void CSpecStlMatShpType::setCode(const QString& code)
{
    m_code = code;
    m_code.remove(u' ');
}

QString CSpecStlMatShpType::GetValueText() const
{
    return platform::shownNumberText(static_cast<double>(m_value));
}

QString CSpecStlMatShpType::GetUnitText() const
{
    return m_unit ? m_unit->GetString() : QString();
}

void CSpecStlMatShpType::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_name << m_code << GetUnitText() << m_value;
        return;
    }
    // All four fields are read into locals before a member changes, so a read that throws leaves
    // the object as it was. The order must match the storing branch: name, code, unit text, value.
    QString name, code;
    float value = 0.0f;
    ar >> name >> code;
    const UNIT::CUnit* unit = UNIT::CUnit::Load(ar);
    ar >> value;
    m_name = name;
    setCode(code);
    m_unit = unit;
    m_value = value;
}

PLATFORM_IMPLEMENT_SERIAL(CStlMatShpType, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

CStlMatShpType::CStlMatShpType() = default;
CStlMatShpType::~CStlMatShpType() = default;

QString CStlMatShpType::GetLengthUnit() const
{
    return u"m/m"_s;
}

QString CStlMatShpType::GetAreaRatio(const QString&) const
{
    return u"0"_s;
}

std::unique_ptr<VL_MAT::IStlMatShpType> CStlMatShpType::Clone() const
{
    // The copy is a CUnknownMaterial built through the interface, so it does not have the run-time
    // class of this object. CloneObject does the same.
    return std::make_unique<CUnknownMaterial>(static_cast<const VL_MAT::IStlMatShpType&>(*this));
}

std::unique_ptr<platform::CObject> CStlMatShpType::CloneObject() const
{
    return std::make_unique<CUnknownMaterial>(static_cast<const VL_MAT::IStlMatShpType&>(*this));
}

// Index -1 adds a specification and other indexes edit an existing one. The result is the code
// from the dialog; cancelling or a refused name gives an empty text and leaves the list unchanged.
QString CStlMatShpType::EditSpecDlg(VL_MAT2::CMatLibBase*, int index, QWidget* parent)
{
    VL_MAT::CSpecEditValues values;
    if (index == -1) {
        values.name = u"规格"_s;
        values.unit = GetProportionUnit();
        values.areaUnit = GetAreaUnit();
        if (!VL_MAT::IroncatUI().EditStandardSpec(values, parent))
            return QString();
        if (values.name.isEmpty() || values.unit.isEmpty()) {
            platform::messageBox(u"规格名或单位名不能为空!"_s, QString(), platform::MB_OK, parent);
            return QString();
        }
        // Checked before AddSpec, which would throw for a duplicate name; here the user gets a
        // message instead.
        if (IsSpecExist(values.name)) {
            platform::messageBox(u"规格名重复,增加失败!"_s, QString(), platform::MB_OK, parent);
            return QString();
        }
        AddSpec(values.name, values.code, values.value, values.areaValue);
        return values.code;
    }
    // Throws for an index outside the list, so a negative index other than -1 does not count as a
    // request to add.
    CSpecStlMatShpType* spec = GetSpecAt(index);
    values.name = spec->GetName();
    values.code = spec->GetCode();
    values.value = spec->GetValue();
    values.unit = spec->GetUnitText();
    values.areaValue = platform::wtof(GetAreaRatio(spec->GetName()));
    values.areaUnit = GetAreaUnit();
    if (!VL_MAT::IroncatUI().EditStandardSpec(values, parent))
        return QString();
    // The specification is edited where it stands, also under a new name, as long as
    // the name stays unique.
    const int holder = FindSpecIndex(values.name);
    // Finding the edited entry itself is no conflict. When entry 2 keeps its name, holder is 2 and
    // the edit goes on; when it takes the name of entry 0, holder is 0 and the edit is refused.
    if (holder >= 0 && holder != index) {
        platform::messageBox(u"规格名重复,修改失败!"_s, QString(), platform::MB_OK, parent);
        return QString();
    }
    spec->Set(values.name, values.code, GetProportionUnit(), values.value, GetAreaUnit(), values.areaValue);
    return values.code;
}

QString CStlMatShpType::GetName() const
{
    return u"NONAME"_s;
}

QString CStlMatShpType::GetSymbol() const
{
    return u"NOSymbol"_s;
}

// The filter is a prefix of the code, not of the name: "10" finds "10" and "102" but not "210".
// Matches are added as code and name to what the caller's list already holds.
void CStlMatShpType::GetSpecs(const QString& filter, VL_MAT::SpecPairs* specs) const
{
    for (const auto& spec : m_specs) {
        if (filter.isEmpty() || spec->GetCode().startsWith(filter))
            specs->emplace_back(spec->GetCode(), spec->GetName());
    }
}

// Names are compared exactly, including case and spaces, and the first match wins.
int CStlMatShpType::FindSpecIndex(const QString& name) const
{
    for (std::size_t i = 0; i < m_specs.size(); ++i) {
        if (m_specs[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The list keeps ownership. The pointer survives AddSpec, because a growing vector moves the
// unique_ptrs and not the objects, but it dangles once the entry is deleted.
const CSpecStlMatShpType* CStlMatShpType::FindSpec(const QString& name) const
{
    const int index = FindSpecIndex(name);
    return index < 0 ? nullptr : m_specs[static_cast<std::size_t>(index)].get();
}

bool CStlMatShpType::IsSpecExist(const QString& name) const
{
    return FindSpecIndex(name) >= 0;
}

bool CStlMatShpType::GetAllProportions(const QString& name, double* mass, QString* massUnit, double* area,
                                       QString* areaUnit, double* volume, QString*, double* count, QString*,
                                       double* length, QString* lengthUnit) const
{
    // The length ratio is shown with its unit but items of a section count mass and area
    // only, and an item counts a kind that has a unit, whatever its text: the length goes
    // without one.
    if (const CSpecStlMatShpType* spec = FindSpec(name)) {
        *mass = spec->GetValue();
        *massUnit = spec->GetUnitText();
        *area = platform::wtof(GetAreaRatio(name));
        *areaUnit = GetAreaUnit();
        *volume = 0.0;
        *count = 0.0;
        *length = 1.0;
        lengthUnit->clear();
        return true;
    }
    // An empty name that no specification bears asks for the type's units alone, with ratios of 1
    // and without touching volume and count. An unknown name returns false with no output written.
    if (!name.isEmpty())
        return false;
    *massUnit = GetProportionUnit();
    *areaUnit = GetAreaUnit();
    lengthUnit->clear();
    *mass = 1.0;
    *area = 1.0;
    *length = 1.0;
    return true;
}

bool CStlMatShpType::GetProportionAndAreaRatio(const QString& name, double* mass, QString* massUnit, double* area,
                                               QString* areaUnit) const
{
    // An empty name has no special meaning here, unlike in GetAllProportions: without a matching
    // specification the outputs stay untouched.
    const CSpecStlMatShpType* spec = FindSpec(name);
    if (!spec)
        return false;
    *mass = spec->GetValue();
    *massUnit = spec->GetUnitText();
    *area = platform::wtof(GetAreaRatio(name));
    *areaUnit = GetAreaUnit();
    return true;
}

// The six lists run in parallel, one entry per specification in each. They are appended to, not
// cleared, so they must start with equal lengths for an index to mean the same specification in
// all of them.
void CStlMatShpType::GetSpecTable(QStringList* codes, QStringList* names, QStringList* massValues,
                                  QStringList* massUnits, QStringList* areaValues, QStringList* areaUnits) const
{
    for (const auto& spec : m_specs) {
        codes->append(spec->GetCode());
        names->append(spec->GetName());
        massValues->append(spec->GetValueText());
        massUnits->append(spec->GetUnitText());
        areaValues->append(GetAreaRatio(spec->GetName()));
        areaUnits->append(GetAreaUnit());
    }
}

QStringList CStlMatShpType::SpecListTitles() const
{
    // Needs at least one specification, because front() on an empty vector is undefined;
    // FillSpecList checks this first. The three titles must stay in the order of SpecRowTexts.
    return {platform::formatText(u"质量(%s)", m_specs.front()->GetUnitText()),
            platform::formatText(u"面积(%s)", GetAreaUnit()), platform::formatText(u"长度(%s)", GetLengthUnit())};
}

QStringList CStlMatShpType::SpecRowTexts(const CSpecStlMatShpType& spec) const
{
    return {spec.GetValueText(), GetAreaRatio(spec.GetName()), u"1"_s};
}

void CStlMatShpType::FillSpecList(VL_MAT::ISpecListCtrl* list) const
{
    if (m_specs.empty())
        return;
    VL_MAT::LayoutSpecListColumns(list, SpecListTitles());
    for (const auto& spec : m_specs)
        VL_MAT::AppendSpecRow(list, spec->GetCode(), spec->GetName(), SpecRowTexts(*spec));
}

// The index serves both as list row and as position in m_specs, so the rows must stand in the
// order of the specifications. Only mass and area are rewritten; the length column keeps its text.
void CStlMatShpType::RefreshSpecRow(int index, VL_MAT::ISpecListCtrl* list) const
{
    const CSpecStlMatShpType* spec = GetSpecAt(index);
    VL_MAT::FillSpecRow(list, index, spec->GetCode(), spec->GetName(),
                        {spec->GetValueText(), GetAreaRatio(spec->GetName())});
}

// The new entry takes the unit of the first specification, or "kg/m" when it is the first itself.
// The area value is ignored.
void CStlMatShpType::AddSpec(const QString& name, const QString& code, double value, double)
{
    if (IsSpecExist(name))
        throw std::overflow_error("增加规格失败.");
    m_specs.push_back(std::make_unique<CSpecStlMatShpType>(name, code, GetProportionUnit(), value));
}

// The name is the search key, so this cannot rename an entry, and an unknown name changes nothing.
// EditSpecDlg renames by calling Set on the entry directly.
void CStlMatShpType::ModifySpec(const QString& name, const QString& code, double value, double areaValue)
{
    const int index = FindSpecIndex(name);
    if (index >= 0)
        m_specs[static_cast<std::size_t>(index)]->Set(name, code, GetProportionUnit(), value, GetAreaUnit(), areaValue);
}

VL_MAT::IStlMatSpec* CStlMatShpType::GetFirstSpec()
{
    return m_specs.empty() ? nullptr : m_specs.front().get();
}

bool CStlMatShpType::DeleteSpec(const QString& name)
{
    const int index = FindSpecIndex(name);
    if (index < 0)
        return false;
    // Destroys the specification, so pointers to it become invalid, and moves later ones down:
    // after deleting index 1, the former index 2 is found at 1.
    m_specs.erase(m_specs.begin() + index);
    return true;
}

// Although the method is const, the caller gets a modifiable object; EditSpecDlg relies on this.
// Ownership stays with the list.
CSpecStlMatShpType* CStlMatShpType::GetSpecAt(int index) const
{
    if (index < 0 || index >= GetSpecCount())
        throw platform::CInvalidArgException(u"specification %1 of %2"_s.arg(index).arg(GetSpecCount()));
    return m_specs[static_cast<std::size_t>(index)].get();
}

QString CStlMatShpType::GetProportionUnit() const
{
    return m_specs.empty() ? u"kg/m"_s : m_specs.front()->GetUnitText();
}

QString CStlMatShpType::GetAreaUnit() const
{
    return u"m2/m"_s;
}

void CStlMatShpType::Serialize(platform::CArchive& ar)
{
    // Only the specifications are stored; name, symbol and the fixed units come from methods.
    if (ar.IsStoring())
        VL_MAT::StoreObjects(ar, m_specs);
    else
        VL_MAT::LoadObjects(ar, m_specs);
}

void CStlMatShpType::ExchangePriceUnit(VL_MAT::IDlgControl* combo, bool toDialog)
{
    if (!toDialog)
        return;
    combo->SelectString(u"元/吨"_s);
    combo->Enable(false);
}

void CStlMatShpType::RefreshDefPriceUnit(int row, VL_MAT::IGrid4IroncatSingle* grid)
{
    grid->SetDefPriceUnit(row, u"元/吨"_s);
}

void CStlMatShpType::ExchangeName(VL_MAT::IDlgControl* window, bool toDialog)
{
    if (!toDialog)
        return;
    window->SetWindowText(GetName());
    window->Enable(false);
}

void CStlMatShpType::ExchangeSymbol(VL_MAT::IDlgControl* window, bool toDialog)
{
    if (!toDialog)
        return;
    window->SetWindowText(GetSymbol());
    window->Enable(false);
}

// Kinds 0, 1 and 4 are mass, area and length. An override that changes the set must be matched in
// ExchangeKindUnit and GetKindUnit, which choose the unit by the same numbers.
bool CStlMatShpType::ShowsKind(int kind) const
{
    return kind == 0 || kind == 1 || kind == 4;
}

void CStlMatShpType::ExchangeKindCheck(int kind, VL_MAT::IDlgControl* window, bool toDialog)
{
    if (!toDialog)
        return;
    // One kind can be tied to two sorts of control: a check box shows whether the kind applies and
    // is locked, while an edit field is enabled only if it applies. Kind 2 thus gives a cleared
    // box and a disabled field.
    switch (window->GetKind()) {
    case VL_MAT::IDlgControl::Kind::CheckBox:
        window->SetCheck(ShowsKind(kind));
        window->Enable(false);
        break;
    case VL_MAT::IDlgControl::Kind::Edit:
        window->Enable(ShowsKind(kind));
        break;
    default:
        break;
    }
}

void CStlMatShpType::ExchangeKindUnit(int kind, VL_MAT::IDlgControl* combo, bool toDialog)
{
    if (!toDialog)
        return;
    if (ShowsKind(kind)) {
        // A shown kind other than 0 and 1 gets the length unit, which is right for kind 4 alone.
        const QString unit = kind == 0 ? GetProportionUnit() : (kind == 1 ? GetAreaUnit() : GetLengthUnit());
        combo->SelectString(unit);
    }
    // Disabled for hidden kinds too, whose selection is left as it was.
    combo->Enable(false);
}

void CStlMatShpType::ExchangeOther(int, VL_MAT::IDlgControl* window, bool toDialog)
{
    if (toDialog)
        window->Enable(false);
}

std::pair<bool, QString> CStlMatShpType::GetKindUnit(int kind) const
{
    switch (kind) {
    case 0:
        return {true, GetProportionUnit()};
    case 1:
        return {true, GetAreaUnit()};
    case 4:
        return {true, GetLengthUnit()};
    default:
        return {false, QString()};
    }
}
