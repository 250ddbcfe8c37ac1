/*
 * Finds the receivers that a total pass has put in the shared vlSingleton slots, and falls back to
 * objects that do nothing where a slot is empty. Walking code can therefore call the current sinks
 * without a null test; NotifySink is the exception and returns null. The slots hold untyped
 * pointers, so whoever fills one must store exactly the interface type it is cast to here.
 */
#include "ledgerbook/model/tree/TotalSinks.h"

#include "formwell/model/vlSingleton.h"
#include "include/IChangeUIShowFrmDoc.h"

#include <stdexcept>

IItemSink::~IItemSink() = default;
INamePath::~INamePath() = default;
ICategorySink::~ICategorySink() = default;
IElementSink::~IElementSink() = default;
IFolderSink::~IFolderSink() = default;

namespace {

class SilentNamePath final : public INamePath {
public:
    void Push(const QString&) override {}
    void Pop() override {}
    QString GetPath(wchar_t) const override { return {}; }
};

class SilentCategorySink final : public ICategorySink {
public:
    void SetCategory(const QString&) override {}
};

class SilentItemSink : public IItemSink {
public:
    void SetType(const QString&) override {}
    void SetSpec(const QString&) override {}
    void SetGrade(const QString&) override {}
    void SetAmount(const CStatTypeAmount&) override {}
    void Commit() override {}
};

// The registry throws for an empty slot; a walk outside a pass must still work.
void* slotOrNull(vlSingleton::TYPE type)
{
    // Only the overflow_error of an empty slot becomes null; other exceptions go on to the caller.
    try {
        return vlSingleton::Singleton().Get(type);
    } catch (const std::overflow_error&) {
        return nullptr;
    }
}

} // namespace

namespace ELEMENT {

INamePath& SilentNamePath()
{
    // The leading :: is needed: inside ELEMENT the plain name means this function, not the class.
    static ::SilentNamePath silent;
    return silent;
}

ICategorySink& SilentCategorySink()
{
    static ::SilentCategorySink silent;
    return silent;
}

INamePath& CurrentNamePath()
{
    void* path = slotOrNull(vlSingleton::TYPE_TOTAL_A);
    return path ? *static_cast<INamePath*>(path) : SilentNamePath();
}

ICategorySink& CurrentCategorySink()
{
    void* sink = slotOrNull(vlSingleton::TYPE_TOTAL_B);
    return sink ? *static_cast<ICategorySink*>(sink) : SilentCategorySink();
}

IItemSink& CurrentItemSink()
{
    static SilentItemSink silent;
    void* sink = slotOrNull(vlSingleton::TYPE_TOTAL_VISITOR);
    return sink ? *static_cast<IItemSink*>(sink) : silent;
}

IChangeUIShowFrmDoc* NotifySink()
{
    return static_cast<IChangeUIShowFrmDoc*>(slotOrNull(vlSingleton::TYPE_DOC_NOTIFY));
}

} // namespace ELEMENT
