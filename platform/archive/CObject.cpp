/*
 * Keeps the process-wide table from class names to run-time class records, and gives the root
 * class its default behaviour. RuntimeClassRegistration objects add and remove records, while
 * FromName followed by CreateObject turns a stored name into a new object. One mutex guards every
 * access to the table.
 */
#include "platform/archive/CObject.h"

#include "platform/archive/CArchive.h"

#include <QHash>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

struct Registry {
    std::mutex mutex;
    QHash<QByteArray, const CRuntimeClass*> byName;
};

Registry& registry()
{
    // Created on first use, because registrations run during static initialisation in no fixed
    // order between source files. It is also complete before the first registration is, so it
    // outlives them all at exit.
    static Registry instance;
    return instance;
}

} // namespace

const CRuntimeClass CObject::classCObject {"CObject", NOT_SERIAL_SCHEMA, nullptr, nullptr};

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass) {
        if (cls == base)
            return true;
    }
    return false;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

void CRuntimeClass::Register(const CRuntimeClass* cls)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const QByteArray name(cls->m_lpszClassName);
    if (!r.byName.contains(name))
        r.byName.insert(name, cls);
}

void CRuntimeClass::Unregister(const CRuntimeClass* cls)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const QByteArray name(cls->m_lpszClassName);
    auto it = r.byName.find(name);
    // Comparing the record keeps a class that was refused a taken name from removing the first
    // owner's entry.
    if (it != r.byName.end() && it.value() == cls)
        r.byName.erase(it);
}

const CRuntimeClass* CRuntimeClass::FromName(const QByteArray& className)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.byName.value(className, nullptr);
}

CObject::~CObject()
{
    CArchive::forgetDestroyed(this);
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&)
{
}

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

RuntimeClassRegistration::RuntimeClassRegistration(const CRuntimeClass* cls)
    : m_class(cls)
{
    CRuntimeClass::Register(cls);
}

RuntimeClassRegistration::~RuntimeClassRegistration()
{
    CRuntimeClass::Unregister(m_class);
}

} // namespace platform
