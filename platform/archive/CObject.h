#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <cstdint>

namespace platform {

class CArchive;
class CObject;

// Set in a schema number: the class reads older schemas itself (through
// CArchive::GetObjectSchema) instead of having the archive refuse them.
inline constexpr unsigned VERSIONABLE_SCHEMA = 0x80000000u;
// The schema of a class that is not serialisable.
inline constexpr unsigned NOT_SERIAL_SCHEMA = 0xFFFFu;

// A run-time class record: the class name as stored in archives, its schema, how to
// create an empty object, and its base class.
struct PLATFORM_EXPORT CRuntimeClass {
    const char* m_lpszClassName;
    unsigned m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    bool IsDerivedFrom(const CRuntimeClass* base) const;
    bool IsSerializable() const { return (m_wSchema & 0xFFFFu) != NOT_SERIAL_SCHEMA; }
    bool IsVersionable() const { return (m_wSchema & VERSIONABLE_SCHEMA) != 0; }
    // The schema as an archive stores it (16 bits, without the versionable flag).
    std::uint16_t StoredSchema() const { return static_cast<std::uint16_t>(m_wSchema & 0xFFFFu); }
    // A new object of the class, or null when the class cannot be created by name.
    CObject* CreateObject() const;

    // The registry of classes that archives may create by name. Each library registers
    // its own classes when it is loaded (see PLATFORM_IMPLEMENT_SERIAL); the first class
    // registered under a name keeps it.
    static void Register(const CRuntimeClass* cls);
    static void Unregister(const CRuntimeClass* cls);
    static const CRuntimeClass* FromName(const QByteArray& className);
};

class PLATFORM_EXPORT CObject {
public:
    virtual ~CObject();
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const;
    bool IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

    static const CRuntimeClass classCObject;
    static const CRuntimeClass& class_record() { return classCObject; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Registers a run-time class while its library is loaded.
class PLATFORM_EXPORT RuntimeClassRegistration {
public:
    explicit RuntimeClassRegistration(const CRuntimeClass* cls);
    ~RuntimeClassRegistration();
    RuntimeClassRegistration(const RuntimeClassRegistration&) = delete;
    RuntimeClassRegistration& operator=(const RuntimeClassRegistration&) = delete;

private:
    const CRuntimeClass* m_class;
};

template<class T>
const CRuntimeClass* RuntimeClassOf()
{
    return &T::class_record();
}

} // namespace platform

// In a class declaration: the run-time class of a class created by name.
#define PLATFORM_DECLARE_SERIAL(ClassName)                                  \
public:                                                                     \
    static const ::platform::CRuntimeClass& class_record();                 \
    const ::platform::CRuntimeClass* GetRuntimeClass() const override;      \
    static ::platform::CObject* CreateObject();

// In the class's source file: the record, registered under the name `ClassName`.
// `schema` may carry VERSIONABLE_SCHEMA.
#define PLATFORM_IMPLEMENT_SERIAL_NAMED(ClassName, NameText, BaseClass, schema)                         \
    const ::platform::CRuntimeClass& ClassName::class_record()                                          \
    {                                                                                                   \
        static const ::platform::CRuntimeClass record {                                                 \
            NameText, (schema), &ClassName::CreateObject, ::platform::RuntimeClassOf<BaseClass>()};     \
        return record;                                                                                  \
    }                                                                                                   \
    const ::platform::CRuntimeClass* ClassName::GetRuntimeClass() const { return &class_record(); }    \
    ::platform::CObject* ClassName::CreateObject() { return new ClassName; }                            \
    static const ::platform::RuntimeClassRegistration registration_##ClassName(&ClassName::class_record());

#define PLATFORM_IMPLEMENT_SERIAL(ClassName, BaseClass, schema) \
    PLATFORM_IMPLEMENT_SERIAL_NAMED(ClassName, #ClassName, BaseClass, schema)

// A class with a run-time class but no creation by name (an abstract base).
#define PLATFORM_DECLARE_DYNAMIC(ClassName)                            \
public:                                                                \
    static const ::platform::CRuntimeClass& class_record();            \
    const ::platform::CRuntimeClass* GetRuntimeClass() const override;

#define PLATFORM_IMPLEMENT_DYNAMIC(ClassName, BaseClass)                                                \
    const ::platform::CRuntimeClass& ClassName::class_record()                                          \
    {                                                                                                   \
        static const ::platform::CRuntimeClass record {                                                 \
            #ClassName, ::platform::NOT_SERIAL_SCHEMA, nullptr, ::platform::RuntimeClassOf<BaseClass>()}; \
        return record;                                                                                  \
    }                                                                                                   \
    const ::platform::CRuntimeClass* ClassName::GetRuntimeClass() const { return &class_record(); }
