#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "platform/archive/CObject.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform {
class CArchive;
}

// A cell of a result row that follows a formula over the component's parameters instead of
// holding typed text. The kind names the cell: 1 type, 2 specification, 3 grade (0 is kept
// but applies to no cell).
class LEDGERBOOK_EXPORT CRstPropVarStr : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CRstPropVarStr)
public:
    CRstPropVarStr() = default;
    explicit CRstPropVarStr(const QString& formula) : m_formula(formula) {}

    virtual std::unique_ptr<CRstPropVarStr> Clone() const;
    virtual int GetKind() const { return 0; }
    const QString& GetFormula() const { return m_formula; }

    void Serialize(platform::CArchive& ar) override;

private:
    QString m_formula;
};

#define LEDGERBOOK_DECLARE_VARSTR(ClassName)                                \
    class LEDGERBOOK_EXPORT ClassName final : public CRstPropVarStr {       \
        PLATFORM_DECLARE_SERIAL(ClassName)                                  \
    public:                                                                 \
        using CRstPropVarStr::CRstPropVarStr;                               \
        ClassName() = default;                                              \
        std::unique_ptr<CRstPropVarStr> Clone() const override;             \
        int GetKind() const override;                                       \
    };

LEDGERBOOK_DECLARE_VARSTR(CRstPropVarStr_Type)
LEDGERBOOK_DECLARE_VARSTR(CRstPropVarStr_Spec)
LEDGERBOOK_DECLARE_VARSTR(CRstPropVarStr_Grade)

#undef LEDGERBOOK_DECLARE_VARSTR

// The class for the kind (1 to 3; any other kind gives the base class).
LEDGERBOOK_EXPORT std::unique_ptr<CRstPropVarStr> CreateVarStr(int kind, const QString& formula);

class CRstPropVarStrSet;
using VarStrSetPtr = std::shared_ptr<const CRstPropVarStrSet>;

// The bindings of a result row, at most one per kind. Rows share a set until one of them
// changes its bindings; a change makes a new set, so copies kept for undo stay as they were.
class LEDGERBOOK_EXPORT CRstPropVarStrSet {
public:
    CRstPropVarStrSet() = default;
    CRstPropVarStrSet(const CRstPropVarStrSet&) = delete;
    CRstPropVarStrSet& operator=(const CRstPropVarStrSet&) = delete;

    // The set every row without bindings shares.
    static const VarStrSetPtr& EmptySet();

    int GetSize() const { return static_cast<int>(m_items.size()); }
    const CRstPropVarStr& GetAt(int index) const { return *m_items[static_cast<std::size_t>(index)]; }
    // Searched from the last element; -1 when none.
    int FindKind(int kind) const;
    QString GetFormula(int kind) const;
    // The set with the kind bound to the formula (unbound for an empty one); null when
    // that is what the set already holds.
    VarStrSetPtr With(int kind, const QString& formula) const;
    // The kind's binding as the user edits it in the cell dialog; null when cancelled or
    // unchanged.
    VarStrSetPtr EditByDialog(int kind) const;

    // An object array of the bindings; a set read empty is the shared empty set.
    static VarStrSetPtr Load(platform::CArchive& ar);
    void Store(platform::CArchive& ar) const;

private:
    std::vector<std::unique_ptr<CRstPropVarStr>> m_items;
};
