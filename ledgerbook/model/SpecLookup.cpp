/*
 * Finds the coefficients of a material specification as five pairs of value and unit. Callers get
 * the installed lookup from Get and must test it for null, as there is no fallback. One
 * implementation searches section types handed to it, the other asks the program-wide material
 * library.
 */
#include "ledgerbook/model/SpecLookup.h"

#include "ironcat/library/IroncatSingle.h"
#include "ironcat/library/MatLib.h"
#include "ironcat/types/IStlMatShpType.h"

namespace VL_RESULT {
namespace {

ISpecLookup*& installed()
{
    static ISpecLookup* lookup = nullptr;
    return lookup;
}

} // namespace

ISpecLookup::~ISpecLookup() = default;

void ISpecLookup::Install(ISpecLookup* lookup)
{
    installed() = lookup;
}

ISpecLookup* ISpecLookup::Get()
{
    return installed();
}

bool ProportionsOf(const VL_MAT::IStlMatShpType& type, const QString& spec, SpecPairs* pairs)
{
    // Filled apart from `*pairs`, so a failed call leaves the caller's values untouched. The
    // preset 0 and empty unit remain for a kind the type does not fill in.
    SpecPairs found {};
    for (auto& pair : found)
        pair = {0.0, QString()};
    if (!type.GetAllProportions(spec, &found[0].value, &found[0].unit, &found[1].value, &found[1].unit,
                                &found[2].value, &found[2].unit, &found[3].value, &found[3].unit, &found[4].value,
                                &found[4].unit))
        return false;
    *pairs = found;
    return true;
}

CShpTypeSpecLookup::CShpTypeSpecLookup() = default;
CShpTypeSpecLookup::~CShpTypeSpecLookup() = default;

void CShpTypeSpecLookup::Add(std::shared_ptr<const VL_MAT::IStlMatShpType> type)
{
    // Null is dropped here because Find uses each entry without a test.
    if (type)
        m_types.push_back(std::move(type));
}

// The pointer is borrowed from m_types, which keeps the type alive as long as this lookup exists.
const VL_MAT::IStlMatShpType* CShpTypeSpecLookup::Find(const QString& type) const
{
    for (const auto& candidate : m_types) {
        if (candidate->GetName() == type)
            return candidate.get();
    }
    return nullptr;
}

bool CShpTypeSpecLookup::HasType(const QString& type) const
{
    return Find(type) != nullptr;
}

bool CShpTypeSpecLookup::GetAllProportions(const QString& type, const QString& spec, SpecPairs* pairs) const
{
    const VL_MAT::IStlMatShpType* found = Find(type);
    // An unknown type ends here with false, before `pairs` is used.
    return found && ProportionsOf(*found, spec, pairs);
}

bool CIroncatSpecLookup::HasType(const QString& type) const
{
    const CAllMatTypes& types = CAllMatTypes::GetObj();
    for (int i = 0; i < types.GetSize(); ++i) {
        if (types.GetTypeAt(i) == type)
            return true;
    }
    return false;
}

bool CIroncatSpecLookup::GetAllProportions(const QString& type, const QString& spec, SpecPairs* pairs) const
{
    // As in ProportionsOf, the caller's pairs are written only after the library has succeeded.
    SpecPairs found {};
    for (auto& pair : found)
        pair = {0.0, QString()};
    VL_MAT::IStlMatTypeLib* library = CIroncatSingle::GetObj().GetPtrStlMatTypeLib();
    if (!library->GetAllProportions(type, spec, &found[0].value, &found[0].unit, &found[1].value, &found[1].unit,
                                    &found[2].value, &found[2].unit, &found[3].value, &found[3].unit,
                                    &found[4].value, &found[4].unit))
        return false;
    *pairs = found;
    return true;
}

} // namespace VL_RESULT
