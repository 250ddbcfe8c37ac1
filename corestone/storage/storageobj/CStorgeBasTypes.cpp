// The value classes of storage objects, each a serial run-time class of schema 1 that
// answers one getter.
#include "corestone/storage/storageobj/CStorgeObj.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

#include <type_traits>

namespace {

// Stores or loads a number vector as its count followed by the elements. Loading fills a separate
// vector and moves it over at the end, so a read that throws halfway leaves the old values in
// place.
template<class T>
void serializeNumbers(platform::CArchive& ar, std::vector<T>& values)
{
    if (ar.IsStoring()) {
        ar.WriteCount(values.size());
        for (T value : values)
            ar << value;
        return;
    }
    const std::uint64_t count = ar.ReadCount();
    // The count comes from the archive, so this has to run before a vector of that size is made;
    // three doubles ask for 24 bytes.
    ar.CheckAvailable(count * sizeof(T));
    std::vector<T> loaded(static_cast<std::size_t>(count));
    for (T& value : loaded)
        ar >> value;
    values = std::move(loaded);
}

class CStorgeObj_double : public CStorgeBasType {
    PLATFORM_DECLARE_SERIAL(CStorgeObj_double)
public:
    double m_value = 0;
    double double_Get() const override { return m_value; }
    void Serialize(platform::CArchive& ar) override { ar.IsStoring() ? ar << m_value : ar >> m_value; }
};

class CStorgeObj_float : public CStorgeBasType {
    PLATFORM_DECLARE_SERIAL(CStorgeObj_float)
public:
    float m_value = 0;
    float float_Get() const override { return m_value; }
    void Serialize(platform::CArchive& ar) override { ar.IsStoring() ? ar << m_value : ar >> m_value; }
};

class CStorgeObj_int : public CStorgeBasType {
    PLATFORM_DECLARE_SERIAL(CStorgeObj_int)
public:
    std::int32_t m_value = 0;
    int int_Get() const override { return m_value; }
    void Serialize(platform::CArchive& ar) override { ar.IsStoring() ? ar << m_value : ar >> m_value; }
};

class CStorgeObj_string : public CStorgeBasType {
    PLATFORM_DECLARE_SERIAL(CStorgeObj_string)
public:
    QString m_value;
    QString string_Get() const override { return m_value; }
    void Serialize(platform::CArchive& ar) override { ar.IsStoring() ? ar << m_value : ar >> m_value; }
};

class CStorgeObj_vector : public CStorgeBasType {
    PLATFORM_DECLARE_SERIAL(CStorgeObj_vector)
public:
    ~CStorgeObj_vector() override
    {
        // Destroys the objects from last to first; the standard leaves the order open for a vector
        // destroying its own elements.
        while (!m_objects.empty())
            m_objects.pop_back();
    }
    std::vector<std::unique_ptr<db::IStorgeObj>> m_objects;
    // Lends plain pointers that hold until this value is destroyed or loaded again. A null object
    // keeps its place as a null pointer, so positions match m_objects and callers must test each
    // one.
    std::vector<db::IStorgeObj*> vector_Get() const override
    {
        std::vector<db::IStorgeObj*> objects;
        for (const auto& object : m_objects)
            objects.push_back(object.get());
        return objects;
    }
    void Serialize(platform::CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(m_objects.size());
            // IStorgeObj is no archive object itself, so each one is converted first;
            // asArchiveObject passes null through and throws for a foreign implementation.
            for (const auto& object : m_objects)
                ar.WriteObject(CStorgeObj::asArchiveObject(object.get()));
            return;
        }
        const std::uint64_t count = ar.ReadCount();
        // Two bytes is the least an object takes, its tag, so ten objects ask for 20 bytes before
        // the first is read.
        ar.CheckAvailable(count * 2);
        std::vector<std::unique_ptr<db::IStorgeObj>> loaded;
        for (std::uint64_t i = 0; i < count; ++i)
            loaded.push_back(ar.ReadOwned<CStorgeObj>());
        m_objects = std::move(loaded);
    }
};

class CStorgeVctDouble : public CStorgeBasType {
    PLATFORM_DECLARE_SERIAL(CStorgeVctDouble)
public:
    std::vector<double> m_values;
    std::vector<double> vdouble_Get() const override { return m_values; }
    void Serialize(platform::CArchive& ar) override { serializeNumbers(ar, m_values); }
};

class CStorgeVctFloat : public CStorgeBasType {
    PLATFORM_DECLARE_SERIAL(CStorgeVctFloat)
public:
    std::vector<float> m_values;
    std::vector<float> vfloat_Get() const override { return m_values; }
    void Serialize(platform::CArchive& ar) override { serializeNumbers(ar, m_values); }
};

class CStorgeVctInt : public CStorgeBasType {
    PLATFORM_DECLARE_SERIAL(CStorgeVctInt)
public:
    std::vector<std::int32_t> m_values;
    // Returning m_values as a std::vector<int> compiles only where std::int32_t is int.
    std::vector<int> vint_Get() const override { return m_values; }
    void Serialize(platform::CArchive& ar) override { serializeNumbers(ar, m_values); }
};

class CStorgeVctStrW : public CStorgeBasType {
    PLATFORM_DECLARE_SERIAL(CStorgeVctStrW)
public:
    std::vector<QString> m_values;
    std::vector<QString> vstrw_Get() const override { return m_values; }
    void Serialize(platform::CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(m_values.size());
            for (const QString& value : m_values)
                ar << value;
            return;
        }
        const std::uint64_t count = ar.ReadCount();
        // Texts vary in length, so they are read one at a time into a separate vector; a failed
        // read leaves m_values as it was.
        std::vector<QString> loaded;
        for (std::uint64_t i = 0; i < count; ++i)
            loaded.push_back(ar.ReadString());
        m_values = std::move(loaded);
    }
};

// CStorgeObj::Serialize reads values back as CStorgeBasType, so a new value class needs that base
// and a line here as well as its declaration.
PLATFORM_IMPLEMENT_SERIAL(CStorgeObj_double, CStorgeBasType, 1)
PLATFORM_IMPLEMENT_SERIAL(CStorgeObj_float, CStorgeBasType, 1)
PLATFORM_IMPLEMENT_SERIAL(CStorgeObj_int, CStorgeBasType, 1)
PLATFORM_IMPLEMENT_SERIAL(CStorgeObj_string, CStorgeBasType, 1)
PLATFORM_IMPLEMENT_SERIAL(CStorgeObj_vector, CStorgeBasType, 1)
PLATFORM_IMPLEMENT_SERIAL(CStorgeVctDouble, CStorgeBasType, 1)
PLATFORM_IMPLEMENT_SERIAL(CStorgeVctFloat, CStorgeBasType, 1)
PLATFORM_IMPLEMENT_SERIAL(CStorgeVctInt, CStorgeBasType, 1)
PLATFORM_IMPLEMENT_SERIAL(CStorgeVctStrW, CStorgeBasType, 1)

template<class Value, class T>
std::unique_ptr<db::IStorgeBasType> make(T value)
{
    auto made = std::make_unique<Value>();
    // Chosen at compile time, so the branch naming a member that Value lacks is never compiled. A
    // new class holding a single m_value must join this list, or the else branch fails to compile
    // for it.
    if constexpr (std::is_same_v<Value, CStorgeObj_double> || std::is_same_v<Value, CStorgeObj_float>
                  || std::is_same_v<Value, CStorgeObj_int> || std::is_same_v<Value, CStorgeObj_string>)
        made->m_value = std::move(value);
    else
        made->m_values = std::move(value);
    return made;
}

} // namespace

namespace db {

IStorgeBasType::~IStorgeBasType() = default;

// The getters here answer for every kind that does not override them, and nothing is converted:
// int_Get on a value made from 2.5 gives 0, not 2. A zero therefore does not tell a stored 0 from
// a value of another kind.
double IStorgeBasType::double_Get() const
{
    return 0.0;
}

float IStorgeBasType::float_Get() const
{
    return 0.0f;
}

int IStorgeBasType::int_Get() const
{
    return 0;
}

QString IStorgeBasType::string_Get() const
{
    return QString();
}

std::vector<IStorgeObj*> IStorgeBasType::vector_Get() const
{
    return {};
}

std::vector<double> IStorgeBasType::vdouble_Get() const
{
    return {};
}

std::vector<float> IStorgeBasType::vfloat_Get() const
{
    return {};
}

std::vector<int> IStorgeBasType::vint_Get() const
{
    return {};
}

std::vector<QString> IStorgeBasType::vstrw_Get() const
{
    return {};
}

void IStorgeBasType::Serialize(platform::CArchive&)
{
}

// The argument's type alone picks the stored kind: 1.0 makes a double, 1.0f a float and 1 an int.
// A long converts equally well to all three, so it needs a cast to compile.
std::unique_ptr<IStorgeBasType> IStorgeBasType::CreateObj(double value)
{
    return make<CStorgeObj_double>(value);
}

std::unique_ptr<IStorgeBasType> IStorgeBasType::CreateObj(float value)
{
    return make<CStorgeObj_float>(value);
}

std::unique_ptr<IStorgeBasType> IStorgeBasType::CreateObj(int value)
{
    return make<CStorgeObj_int>(static_cast<std::int32_t>(value));
}

std::unique_ptr<IStorgeBasType> IStorgeBasType::CreateObj(const QString& value)
{
    return make<CStorgeObj_string>(value);
}

// Fills m_objects directly because make only knows m_value and m_values. Foreign objects are
// accepted here and show up only when stored, where asArchiveObject throws.
std::unique_ptr<IStorgeBasType> IStorgeBasType::CreateObj(std::vector<std::unique_ptr<IStorgeObj>> objects)
{
    auto made = std::make_unique<CStorgeObj_vector>();
    made->m_objects = std::move(objects);
    return made;
}

std::unique_ptr<IStorgeBasType> IStorgeBasType::CreateObj(const std::vector<double>& values)
{
    return make<CStorgeVctDouble>(values);
}

std::unique_ptr<IStorgeBasType> IStorgeBasType::CreateObj(const std::vector<float>& values)
{
    return make<CStorgeVctFloat>(values);
}

std::unique_ptr<IStorgeBasType> IStorgeBasType::CreateObj(const std::vector<int>& values)
{
    // Copies by range, so it does not depend on int and std::int32_t being one type.
    return make<CStorgeVctInt>(std::vector<std::int32_t>(values.begin(), values.end()));
}

std::unique_ptr<IStorgeBasType> IStorgeBasType::CreateObj(const std::vector<QString>& values)
{
    return make<CStorgeVctStrW>(values);
}

} // namespace db
