#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QString>

class CStatTypeAmount;
class CStatTypeArray;
class CStatTypeAmountAry;
class IChangeUIShowFrmDoc;

namespace ELEMENT {
class CEaRCps;
}

// The sinks a total pass hands the tree's items to. A pass installs its own in registry
// slots 12, 8 and 7 before it walks; the walks read them from there.

// Registry slot 12: one record per Commit (type, spec, grade, amount).
class LEDGERBOOK_EXPORT IItemSink {
public:
    virtual void SetType(const QString& type) = 0;
    virtual void SetSpec(const QString& spec) = 0;
    virtual void SetGrade(const QString& grade) = 0;
    virtual void SetAmount(const CStatTypeAmount& amount) = 0;
    virtual void Commit() = 0;
    virtual ~IItemSink();
};

// Registry slot 8: the names of the folders the pass is in.
class LEDGERBOOK_EXPORT INamePath {
public:
    virtual void Push(const QString& name) = 0;
    virtual void Pop() = 0;
    virtual QString GetPath(wchar_t separator) const = 0;
    virtual ~INamePath();
};

// Registry slot 7: the category of the component whose items come next.
class LEDGERBOOK_EXPORT ICategorySink {
public:
    virtual void SetCategory(const QString& category) = 0;
    virtual ~ICategorySink();
};

// The sheet walk's visitor: one call per component.
class LEDGERBOOK_EXPORT IElementSink {
public:
    virtual ~IElementSink();
    virtual void AddElement(ELEMENT::CEaRCps* component, const QString& name, int itemCount, double coefficient,
                            const CStatTypeArray& kinds) = 0;
};

// The folder walk's visitor: one call per folder, the starting one first.
class LEDGERBOOK_EXPORT IFolderSink {
public:
    virtual ~IFolderSink();
    virtual void AddRow(ELEMENT::CEaRCps* folder, const QString& name, const CStatTypeAmountAry& amounts,
                        bool hasSubFolders) = 0;
};

namespace ELEMENT {

// The silent defaults a pass installs in slots 8 and 7 when it has nothing to hear there.
LEDGERBOOK_EXPORT INamePath& SilentNamePath();
LEDGERBOOK_EXPORT ICategorySink& SilentCategorySink();

// What registry slots 8, 7 and 12 hold, or silent objects while they are empty.
LEDGERBOOK_EXPORT INamePath& CurrentNamePath();
LEDGERBOOK_EXPORT ICategorySink& CurrentCategorySink();
LEDGERBOOK_EXPORT IItemSink& CurrentItemSink();
// The notification sink of registry slot 3, null while it is empty.
LEDGERBOOK_EXPORT IChangeUIShowFrmDoc* NotifySink();

} // namespace ELEMENT
