#pragma once

#include "formwell/FormwellExport.h"
#include "formwell/model/Formu.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace formu {

// One group of common formulas (typically one shape of part with one drawing): its formulas
// in the order of the file, no two equal.
class FORMWELL_EXPORT CEntity {
public:
    explicit CEntity(const QString& name);
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;

    const QString& GetName() const { return m_name; }
    std::size_t GetCount() const { return m_formulas.size(); }
    CFormu* GetAt(std::size_t index) const { return m_formulas[index].get(); }

    // Appends the formula unless an equal one is there; false when it was dropped.
    bool Add(const CFormu& formula);
    // The group's formula equal to `formula`, or null.
    CFormu* Find(const CFormu& formula) const;

private:
    QString m_name;
    std::vector<std::unique_ptr<CFormu>> m_formulas;
    // The formulas by (expression, name), so that adding a line is not a walk of the group.
    std::map<std::pair<QString, QString>, CFormu*> m_keys;
};

// The common-formula library, read once from "常用公式.txt" of the system data folder at the
// first call of Singleton and kept for the process; groups in ordinal order of their names.
// Lines hold group, name, expression and text, separated by commas.
class FORMWELL_EXPORT CFormulaMng {
public:
    static CFormulaMng& Singleton();
    // Drops the library and the current group and formula; the next Singleton reads the file
    // again. For tests: every pointer into the old library is gone.
    static void Reset();

    ~CFormulaMng();
    CFormulaMng(const CFormulaMng&) = delete;
    CFormulaMng& operator=(const CFormulaMng&) = delete;

    // Every group with a name, in order, with the group as item data.
    void FillCbx(IFormuComboBox& comboBox) const;
    // Makes the group and formula of a save text current. A group the library lacks is added,
    // in memory only, with this formula; a known group without the formula leaves no formula
    // current. An empty save text leaves nothing current.
    void SetCur(const QString& saveText);

    // The formula dialog for the quantity cell of one sub-row of a result row, which is typed
    // directly, or holds the formula of `saveText` with `values`; true when closed with OK.
    // The decision goes to registry slot 6 after the dialog has closed, so an empty slot
    // throws the registry's exception from here. Built by the window side of the library.
    bool ShowFormuEditDialog(int itemRow, int subRow);
    bool ShowFormuEditDialog(int itemRow, int subRow, const QString& saveText, const ValueMap& values);

    std::size_t GetEntityCount() const { return m_entities.size(); }
    // The group of that exact name, or null.
    CEntity* FindEntity(const QString& name) const;
    // The group names in order, the empty one included.
    QStringList GetEntityNames() const;

private:
    CFormulaMng();

    void Load();
    // Adds one line's formula; the line's group is made when missing.
    CEntity* AddLine(const QString& line);

    std::map<QString, std::unique_ptr<CEntity>> m_entities;
};

// The formula the formula dialog or the document model chose last; it points into the
// library and owns nothing.
class FORMWELL_EXPORT CCurFormu {
public:
    static CCurFormu& Singleton();

    void Init(CFormu* formula) { m_formula = formula; }
    // `itemData` is a combo entry's item data (see CFormu::AddFomulaStr).
    void SetCur(quintptr itemData) { m_formula = reinterpret_cast<CFormu*>(itemData); }
    CFormu* GetCur() const { return m_formula; }

    // 0 when there is no current formula.
    double GetCalResult(const ValueMap& values) const;
    // Empty when there is no current formula.
    QString GetStringByParam(const ValueMap& values) const;
    QString GetSaveFmt(const QString& groupName) const;
    // Nothing when there is no current formula.
    void FillGrid(IFormuParamGrid* grid, const ValueMap& values) const;

private:
    CCurFormu() = default;

    CFormu* m_formula = nullptr;
};

// The group chosen last; it points into the library and owns nothing.
class FORMWELL_EXPORT CCurEntity {
public:
    static CCurEntity& Singleton();

    void Init(CEntity* entity) { m_entity = entity; }
    void SetCur(quintptr itemData) { m_entity = reinterpret_cast<CEntity*>(itemData); }
    CEntity* GetCur() const { return m_entity; }

    // The save text of the current formula in this group; empty without either.
    QString GetSaveFmt() const;
    // Adds every formula of the group, in order; nothing without a current group.
    void FillCbx2(IFormuComboBox& comboBox) const;

private:
    CCurEntity() = default;

    CEntity* m_entity = nullptr;
};

} // namespace formu
