#include "merovast/views/StlTipTexts.h"

#include "ironcat/library/IroncatSingle.h"
#include "ironcat/library/MatGrade.h"
#include "ironcat/library/MatLib.h"

#include <algorithm>

namespace {

// printf's "%-<width>s%s": the first text padded on the right to the width, never cut.
QString padded(const QString& first, qsizetype width, const QString& second)
{
    return first.leftJustified(width, u' ') + second;
}

// A code and name line, "%-4s%s", with at least one space between them: the list puts the
// part after the last space into the cell, and a four-digit grade code ("2350Q235") would
// otherwise put the code in with the name.
QString codeLine(const QString& code, const QString& name)
{
    return padded(code, std::max<qsizetype>(4, code.size() + 1), name);
}

} // namespace

// ---- section types

void CTypeTipText::FillTipLines(std::vector<QString>& lines)
{
    CAllMatTypes& types = CAllMatTypes::GetObj();
    for (int i = 0; i < types.GetSize(); ++i) {
        const QString symbol = types.GetSysmbolAt(i);
        if (symbol.startsWith(m_impString))
            lines.push_back(codeLine(symbol, types.GetTypeAt(i)));
    }
}

void CTypeTipText::FillTipSymbols(std::vector<QString>& lines)
{
    CAllMatTypes& types = CAllMatTypes::GetObj();
    for (int i = 0; i < types.GetSize(); ++i)
        lines.push_back(types.GetTypeAt(i));
}

QString CTypeTipText::AddByDialog(QWidget*) { return CIroncatSingle::GetObj().ShowAddTypeDlg(); }

// ---- specifications

void CSpecTipText::FillTipLines(std::vector<QString>& lines)
{
    if (m_impStringExtra.isEmpty())
        return;
    VL_MAT::SpecPairs pairs;
    CIroncatSingle::GetObj().GetPtrStlMatTypeLib()->GetSpecs(m_impStringExtra, m_impString, &pairs);
    qsizetype longest = 0;
    for (const auto& pair : pairs)
        longest = std::max(longest, pair.first.size());
    const qsizetype width = longest >= 9 ? longest + 1 : 10;
    for (const auto& [code, name] : pairs)
        lines.push_back(padded(code, width, name));
}

void CSpecTipText::FillTipSymbols(std::vector<QString>& lines)
{
    if (m_impStringExtra.isEmpty())
        return;
    VL_MAT::SpecPairs pairs;
    CIroncatSingle::GetObj().GetPtrStlMatTypeLib()->GetSpecs(m_impStringExtra, m_impString, &pairs);
    for (const auto& pair : pairs)
        lines.push_back(pair.second);
}

QString CSpecTipText::AddByDialog(QWidget* parent)
{
    return CIroncatSingle::GetObj().ShowAddSpecDlg(m_impStringExtra, m_parent ? m_parent.data() : parent);
}

// ---- grades

CGradeTipText::CGradeTipText() { Read(); }

void CGradeTipText::Read()
{
    m_symbols.clear();
    m_names.clear();
    mat_grade::F_MatGradeLib::GetObj().GetSymbols(m_symbols);
    mat_grade::F_MatGradeLib::GetObj().GetTypes(m_names);
}

void CGradeTipText::FillTipLines(std::vector<QString>& lines)
{
    // Codes of any length the user added still leave the names in one column.
    const std::size_t count = std::min(m_symbols.size(), m_names.size());
    qsizetype longest = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (m_symbols[i].startsWith(m_impString))
            longest = std::max(longest, m_symbols[i].size());
    for (std::size_t i = 0; i < count; ++i)
        if (m_symbols[i].startsWith(m_impString))
            lines.push_back(padded(m_symbols[i], std::max<qsizetype>(4, longest + 1), m_names[i]));
}

void CGradeTipText::FillTipSymbols(std::vector<QString>& lines)
{
    lines.insert(lines.end(), m_names.begin(), m_names.end());
}

QString CGradeTipText::AddByDialog(QWidget*)
{
    const QString added = mat_grade::F_MatGradeLib::GetObj().ShowAddDlg();
    if (!added.isEmpty())
        Read();
    return added;
}
