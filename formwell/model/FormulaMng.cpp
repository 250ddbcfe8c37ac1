/*
 * Reads the common-formula file into named groups on first use and keeps which group and formula
 * are current. A save text has the same comma-separated form as a line of the file, so both go
 * through splitFields, and AddLine can take either. Each group owns its formulas; the two
 * current-selection singletons hold only raw pointers into them, so Reset clears those before it
 * destroys the library. Group entries in a combo box carry the same kind of pointer as item data,
 * good only until Reset.
 */
#include "formwell/model/FormulaMng.h"

#include "corestone/mylog/WriteLog.h"
#include "corestone/services/SplitStr.h"
#include "formwell/model/FormuTargets.h"
#include "formwell/model/FormulaFile.h"
#include "formwell/model/MerovastSysDir.h"
#include "formwell/model/vlSingleton.h"
#include "platform/archive/CFile.h"

#include <stdexcept>

namespace formu {
namespace {

const QString kFileName = QStringLiteral("常用公式.txt");

// A static pointer and not a static object, so that Reset can destroy the library and the next
// Singleton can build a new one.
std::unique_ptr<CFormulaMng>& instance()
{
    static std::unique_ptr<CFormulaMng> library;
    return library;
}

struct Fields {
    QString group;
    QString name;
    QString expression;
    QString text;
};

// A line without a group gives no name, expression or text either.
Fields splitFields(const QString& line)
{
    const misc::CSplitStr parts(line, u',');
    Fields fields;
    fields.group = parts[0];
    if (!fields.group.isEmpty()) {
        fields.name = parts[1];
        fields.expression = parts[2];
        fields.text = parts[3];
    }
    return fields;
}

} // namespace

CEntity::CEntity(const QString& name)
    : m_name(name)
{
}

bool CEntity::Add(const CFormu& formula)
{
    // The key is expression and name; the text plays no part. A second line with the same two but
    // another text is dropped, and the first text stays.
    const auto [place, added] = m_keys.try_emplace({formula.GetExpression(), formula.GetName()}, nullptr);
    if (!added)
        return false;
    m_formulas.push_back(std::make_unique<CFormu>(formula));
    // Each formula has its own allocation, so this pointer stays good when the vector grows.
    place->second = m_formulas.back().get();
    return true;
}

CFormu* CEntity::Find(const CFormu& formula) const
{
    const auto found = m_keys.find({formula.GetExpression(), formula.GetName()});
    return found != m_keys.end() ? found->second : nullptr;
}

CFormulaMng::CFormulaMng() = default;
CFormulaMng::~CFormulaMng() = default;

CFormulaMng& CFormulaMng::Singleton()
{
    auto& library = instance();
    if (!library) {
        // make_unique cannot reach the private constructor.
        library.reset(new CFormulaMng);
        library->Load();
    }
    return *library;
}

void CFormulaMng::Reset()
{
    CCurEntity::Singleton().Init(nullptr);
    CCurFormu::Singleton().Init(nullptr);
    instance().reset();
}

void CFormulaMng::Load()
{
    platform::CFile file;
    // Without the file the library stays empty and is not read again until Reset, but SetCur can
    // still add groups to it.
    if (!CMerovastSysDir::Singleton().OpenFile(kFileName, file, platform::CFile::modeRead)) {
        singleton::LogLine(QStringLiteral("CFormulaMng: 打不开常用公式文件 ") + CMerovastSysDir::Singleton().GetDir() + kFileName);
        return;
    }
    QString error;
    const QStringList lines = ReadFormulaFileLines(file, &error);
    for (const QString& line : lines)
        AddLine(line);
    // The lines read before the error are in the library by now. The count is of lines read, so
    // dropped duplicates are in it too.
    if (!error.isEmpty())
        singleton::LogLine(QStringLiteral("CFormulaMng: 读常用公式文件出错，只读了%1行: %2").arg(lines.size()).arg(error));
}

CEntity* CFormulaMng::AddLine(const QString& line)
{
    const Fields fields = splitFields(line);
    // A line with an empty group field goes to the group with the empty name, which FillCbx leaves
    // out and GetEntityNames lists.
    auto found = m_entities.find(fields.group);
    if (found == m_entities.end())
        found = m_entities.emplace(fields.group, std::make_unique<CEntity>(fields.group)).first;
    found->second->Add(CFormu(fields.name, fields.expression, fields.text));
    return found->second.get();
}

void CFormulaMng::FillCbx(IFormuComboBox& comboBox) const
{
    for (const auto& [name, entity] : m_entities) {
        if (!name.isEmpty())
            comboBox.AddEntry(name, reinterpret_cast<quintptr>(entity.get()));
    }
}

void CFormulaMng::SetCur(const QString& saveText)
{
    // Without this return an empty text would go on to the lookup and could add a group through
    // AddLine.
    if (saveText.isEmpty()) {
        CCurEntity::Singleton().Init(nullptr);
        CCurFormu::Singleton().Init(nullptr);
        return;
    }
    const Fields fields = splitFields(saveText);
    CEntity* entity = FindEntity(fields.group);
    if (!entity)
        entity = AddLine(saveText);
    CCurEntity::Singleton().Init(entity);
    // Find compares expression and name only, so the text can stay empty here. Its null for an
    // unknown formula replaces the formula that was current before.
    CCurFormu::Singleton().Init(entity->Find(CFormu(fields.name, fields.expression, QString())));
}

CEntity* CFormulaMng::FindEntity(const QString& name) const
{
    const auto found = m_entities.find(name);
    return found != m_entities.end() ? found->second.get() : nullptr;
}

QStringList CFormulaMng::GetEntityNames() const
{
    QStringList names;
    for (const auto& entry : m_entities)
        names << entry.first;
    return names;
}

CCurFormu& CCurFormu::Singleton()
{
    static CCurFormu current;
    return current;
}

double CCurFormu::GetCalResult(const ValueMap& values) const
{
    return m_formula ? m_formula->GetCalResult(values) : 0.0;
}

QString CCurFormu::GetStringByParam(const ValueMap& values) const
{
    return m_formula ? m_formula->GetStringByParam(values) : QString();
}

QString CCurFormu::GetSaveFmt(const QString& groupName) const
{
    return m_formula ? m_formula->GetSaveFmt(groupName) : QString();
}

void CCurFormu::FillGrid(IFormuParamGrid* grid, const ValueMap& values) const
{
    if (m_formula)
        m_formula->FillGrid(grid, values);
}

CCurEntity& CCurEntity::Singleton()
{
    static CCurEntity current;
    return current;
}

QString CCurEntity::GetSaveFmt() const
{
    // Only the group is checked here, since CCurFormu itself gives an empty text without a
    // formula.
    return m_entity ? CCurFormu::Singleton().GetSaveFmt(m_entity->GetName()) : QString();
}

void CCurEntity::FillCbx2(IFormuComboBox& comboBox) const
{
    if (!m_entity)
        return;
    for (std::size_t i = 0; i < m_entity->GetCount(); ++i)
        m_entity->GetAt(i)->AddFomulaStr(comboBox);
}

} // namespace formu
