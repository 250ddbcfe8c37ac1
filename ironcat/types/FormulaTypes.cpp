/*
 * Gives certain user materials a calculator: the material's name and symbol select a type, the
 * kind selects its formula, and the formula text goes with a drawing path to the installed
 * dialogs. The table of types is filled once, when GetObj is first called. A missing type or
 * formula ends the request before a dialog is reached, and formulas are passed on as text, not
 * evaluated here.
 */
#include "ironcat/types/FormulaTypes.h"

#include "ironcat/types/IroncatUI.h"
#include "platform/archive/CArchive.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

PLATFORM_IMPLEMENT_SERIAL(CFormula, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

void CFormula::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_kind << m_formula;
    else
        ar >> m_kind >> m_formula;
}

namespace VL_MAT {

const CFormula* CFormulaType::Find(int kind) const
{
    for (auto it = m_formulas->rbegin(); it != m_formulas->rend(); ++it) {
        if ((*it)->m_kind == kind)
            return it->get();
    }
    return nullptr;
}

void CFormulaType::Set(int kind, const QString& formula)
{
    // Scans from the back like Find, so among duplicates of a kind the entry replaced is the one
    // Find returns. The old CFormula is destroyed here, so a pointer Find gave out for it dangles
    // afterwards.
    for (auto it = m_formulas->rbegin(); it != m_formulas->rend(); ++it) {
        if ((*it)->m_kind == kind) {
            *it = std::make_unique<CFormula>(kind, formula);
            return;
        }
    }
    m_formulas->push_back(std::make_unique<CFormula>(kind, formula));
}

CFormulaTypeLib& CFormulaTypeLib::GetObj()
{
    static CFormulaTypeLib lib;
    return lib;
}

CFormulaTypeLib::CFormulaTypeLib()
{
    const struct {
        const char16_t* key;
        const char16_t* name;
        const char16_t* mass;
        const char16_t* area;
    } builtins[] = {
        {u"C型钢$10", u"C型钢", u"0.00785*t*(3*t*PI+H+2*c+2*B-16*t)", u"0.001*(2*(H+2*B+2*c+t)+6*t*PI)"},
        {u"焊接H型钢$30", u"焊接H型钢", u"0.00785*(t*(b1+b2)+(h-2*t)*tw)", u"0.002*(b1+b2+h-tw)"},
        {u"钢管$5", u"钢管", u"0.00785*t*(PI*(D-t))", u"0.001*PI*D"},
        {u"Z型钢$31", u"Z型钢", u"0.00785*t*(h+2*b+2*c-3*t)", u"0.002*(h+2*(b+c+t))"},
        {u"钢板$4", u"钢板", u"7.85*t", u"2"},
    };
    for (const auto& builtin : builtins) {
        // Copies of a CFormulaType share one formula list, so each row needs a type of its own.
        CFormulaType type(QString::fromUtf16(builtin.name));
        // Kind 0 takes the mass formula and kind 1 the area formula; "0.001*PI*D" is stored as
        // "0.001*π*D". The other kinds get none, so HasCalculator is false for them.
        type.Set(0, QString::fromUtf16(builtin.mass).replace(u"PI"_s, u"π"_s));
        type.Set(1, QString::fromUtf16(builtin.area).replace(u"PI"_s, u"π"_s));
        m_types.insert_or_assign(QString::fromUtf16(builtin.key), std::move(type));
    }
}

const CFormulaType* CFormulaTypeLib::Find(const QString& name, const QString& symbol) const
{
    // Both parts must match exactly: 钢板 with symbol 4 finds "钢板$4", but with symbol 5 it finds
    // nothing.
    const auto it = m_types.find(name + u'$' + symbol);
    return it == m_types.end() ? nullptr : &it->second;
}

bool CFormulaTypeLib::HasCalculator(const QString& name, const QString& symbol, int kind) const
{
    const CFormulaType* type = Find(name, symbol);
    return type && type->Find(kind);
}

std::pair<bool, double> CFormulaTypeLib::Calculator(const QString& name, const QString& symbol, int kind,
                                                    const QString& userFolder, const QString& systemFolder) const
{
    const CFormulaType* type = Find(name, symbol);
    const CFormula* formula = type ? type->Find(kind) : nullptr;
    if (!formula)
        return {false, 0.0};
    return IroncatUI().RunCalculator(DrawingPath(type->GetName(), userFolder, systemFolder), formula->m_formula);
}

QString CFormulaTypeLib::DrawingPath(const QString& typeName, const QString& userFolder, const QString& systemFolder)
{
    // The folder is joined as it stands, so "a/" gives "a/图形/…" while "a" would give "a图形/…". Only
    // the user's file is tested for existence; the system path may name a file that is absent.
    const QString user = userFolder + u"图形/"_s + typeName + u".pld"_s;
    if (QFileInfo::exists(user))
        return user;
    return systemFolder + u"图形/"_s + typeName + u".pld"_s;
}

} // namespace VL_MAT
