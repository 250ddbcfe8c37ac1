#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform {
class CArchive;
}

namespace db {

class IStorgeObj;

// A basic value of a storage object: one of a double, float, int or text, or a vector of
// doubles, floats, ints, texts or storage objects. Each kind answers its own getter; the
// others give empty answers. Empty vectors are valid values.
class CORESTONE_EXPORT IStorgeBasType {
public:
    IStorgeBasType(const IStorgeBasType&) = default;
    IStorgeBasType& operator=(const IStorgeBasType&) = default;
    virtual ~IStorgeBasType();

    virtual double double_Get() const;
    virtual float float_Get() const;
    virtual int int_Get() const;
    virtual QString string_Get() const;
    // The objects stay the value's.
    virtual std::vector<IStorgeObj*> vector_Get() const;
    virtual std::vector<double> vdouble_Get() const;
    virtual std::vector<float> vfloat_Get() const;
    virtual std::vector<int> vint_Get() const;
    virtual std::vector<QString> vstrw_Get() const;
    virtual void Serialize(platform::CArchive& ar);

    static std::unique_ptr<IStorgeBasType> CreateObj(double value);
    static std::unique_ptr<IStorgeBasType> CreateObj(float value);
    static std::unique_ptr<IStorgeBasType> CreateObj(int value);
    static std::unique_ptr<IStorgeBasType> CreateObj(const QString& value);
    // Takes over the objects, which must come from IStorgeObj::CreateObj (or be null).
    static std::unique_ptr<IStorgeBasType> CreateObj(std::vector<std::unique_ptr<IStorgeObj>> objects);
    static std::unique_ptr<IStorgeBasType> CreateObj(const std::vector<double>& values);
    static std::unique_ptr<IStorgeBasType> CreateObj(const std::vector<float>& values);
    static std::unique_ptr<IStorgeBasType> CreateObj(const std::vector<int>& values);
    static std::unique_ptr<IStorgeBasType> CreateObj(const std::vector<QString>& values);

protected:
    IStorgeBasType() = default;
};

} // namespace db
