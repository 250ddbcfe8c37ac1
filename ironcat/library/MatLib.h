#pragma once

#include "ironcat/IroncatExport.h"
#include "ironcat/types/IStlMatShpType.h"
#include "platform/archive/CObArray.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QWidget;

namespace platform {
class CArchive;
class CObject;
} // namespace platform

class IMatLibSaver;

namespace VL_MAT {

class IGrid4IroncatSingle;

// A material type library queried by type name and specification.
class IRONCAT_EXPORT IStlMatTypeLib {
public:
    virtual ~IStlMatTypeLib();
    virtual bool GetAllProportions(const QString& type, const QString& spec, double* mass, QString* massUnit,
                                   double* area, QString* areaUnit, double* volume, QString* volumeUnit,
                                   double* count, QString* countUnit, double* length, QString* lengthUnit) = 0;
    virtual bool GetProportionAndAreaRatio(const QString& type, const QString& spec, double* proportion,
                                           QString* proportionUnit, double* areaRatio, QString* areaUnit) = 0;
    virtual void GetSpecTable(const QString& type, QStringList* codes, QStringList* names, QStringList* massValues,
                              QStringList* massUnits, QStringList* areaValues, QStringList* areaUnits) = 0;
    virtual void GetSpecs(const QString& type, const QString& filter, SpecPairs* specs) = 0;
    virtual void GetTypesAndSymbols(std::vector<QString>* symbols, std::vector<QString>* names) = 0;
    virtual std::pair<bool, bool> EditDlg(IMatLibSaver* saver) = 0;
    virtual void Serialize(platform::CArchive& ar) = 0;
    virtual QString GetLibName() const = 0;
};

} // namespace VL_MAT

// Writes a library to its file at once; the library editor holds one.
class IRONCAT_EXPORT IMatLibSaver {
public:
    virtual ~IMatLibSaver();
    // False when the library is not in its file now (the base writes nothing).
    virtual bool Save(VL_MAT2::CMatLibBase* library);
};

namespace VL_MAT2 {

class IRONCAT_EXPORT CMatLibBase : public VL_MAT::IStlMatTypeLib {
public:
    void GetSpecTable(const QString&, QStringList*, QStringList*, QStringList*, QStringList*, QStringList*,
                      QStringList*) override {}
    void GetSpecs(const QString&, const QString&, VL_MAT::SpecPairs*) override {}
    void GetTypesAndSymbols(std::vector<QString>*, std::vector<QString>*) override {}
    std::pair<bool, bool> EditDlg(IMatLibSaver*) override { return {false, false}; }
    void Serialize(platform::CArchive&) override {}
    QString GetLibName() const override { return {}; }

    // The add-type dialog loop; the new type's symbol code, or empty.
    virtual QString ShowAddTypeDlg(CMatLibBase* other) = 0;
    virtual QString AddTypeInto(CMatLibBase* other) = 0;
    virtual bool RefreshDefPriceUnit(const QString& type, int row, VL_MAT::IGrid4IroncatSingle* grid)
    {
        return false;
    }
    virtual std::unique_ptr<platform::CObject> CloneType(const QString& type) = 0;
    // The add-spec chain (user, then system library); the new specification's code, or empty.
    virtual QString ShowAddSpecDlg(const QString& type, CMatLibBase* system, QWidget* parent) = 0;
    virtual QString AddSpecDispatch(const QString& type, CMatLibBase* system, QWidget* parent, CMatLibBase* user) = 0;
    virtual QString AddSpecDispatch2(const QString& type, CMatLibBase* system, QWidget* parent,
                                     CMatLibBase* temporary) = 0;
};

} // namespace VL_MAT2

// An ordered library of types that owns them.
class IRONCAT_EXPORT CStlMatTypeLib : public VL_MAT2::CMatLibBase {
public:
    CStlMatTypeLib();
    ~CStlMatTypeLib() override;
    CStlMatTypeLib(const CStlMatTypeLib&) = delete;
    CStlMatTypeLib& operator=(const CStlMatTypeLib&) = delete;

    bool GetAllProportions(const QString& type, const QString& spec, double* mass, QString* massUnit, double* area,
                           QString* areaUnit, double* volume, QString* volumeUnit, double* count, QString* countUnit,
                           double* length, QString* lengthUnit) override;
    bool GetProportionAndAreaRatio(const QString& type, const QString& spec, double* proportion,
                                   QString* proportionUnit, double* areaRatio, QString* areaUnit) override;
    void GetSpecTable(const QString& type, QStringList* codes, QStringList* names, QStringList* massValues,
                      QStringList* massUnits, QStringList* areaValues, QStringList* areaUnits) override;
    void GetSpecs(const QString& type, const QString& filter, VL_MAT::SpecPairs* specs) override;
    void GetTypesAndSymbols(std::vector<QString>* symbols, std::vector<QString>* names) override;
    std::pair<bool, bool> EditDlg(IMatLibSaver* saver) override;
    // Throws platform::CArchiveException when a stored object is not a type.
    void Serialize(platform::CArchive& ar) override;

    QString ShowAddTypeDlg(CMatLibBase* other) override;
    QString AddTypeInto(CMatLibBase* other) override;
    bool RefreshDefPriceUnit(const QString& type, int row, VL_MAT::IGrid4IroncatSingle* grid) override;
    std::unique_ptr<platform::CObject> CloneType(const QString& type) override;
    QString ShowAddSpecDlg(const QString& type, CMatLibBase* system, QWidget* parent) override;
    QString AddSpecDispatch(const QString& type, CMatLibBase* system, QWidget* parent, CMatLibBase* user) override;
    QString AddSpecDispatch2(const QString& type, CMatLibBase* system, QWidget* parent,
                             CMatLibBase* temporary) override;

    int GetSize() const { return m_types.GetSize(); }
    VL_MAT::IStlMatShpType* GetAt(int index) const;
    int FindIndex(const QString& type) const;
    VL_MAT::IStlMatShpType* Find(const QString& type) const;
    // Takes the type; throws platform::CInvalidArgException for an object that is not a type.
    void Append(std::unique_ptr<platform::CObject> type);
    bool Remove(const QString& type);
    void Clear();

private:
    platform::CObArray m_types;
};

// The joined library: user (0), system (1) and temporary (2) library, asked in that order.
class IRONCAT_EXPORT CMatLibComposite : public VL_MAT2::CMatLibBase {
public:
    enum { userIndex = 0, systemIndex = 1, temporaryIndex = 2 };

    CMatLibComposite();
    ~CMatLibComposite() override;
    CMatLibComposite(const CMatLibComposite&) = delete;
    CMatLibComposite& operator=(const CMatLibComposite&) = delete;

    bool GetAllProportions(const QString& type, const QString& spec, double* mass, QString* massUnit, double* area,
                           QString* areaUnit, double* volume, QString* volumeUnit, double* count, QString* countUnit,
                           double* length, QString* lengthUnit) override;
    bool GetProportionAndAreaRatio(const QString& type, const QString& spec, double* proportion,
                                   QString* proportionUnit, double* areaRatio, QString* areaUnit) override;
    void GetSpecTable(const QString& type, QStringList* codes, QStringList* names, QStringList* massValues,
                      QStringList* massUnits, QStringList* areaValues, QStringList* areaUnits) override;
    // Merged over the members, sorted by code and then name, each pair once.
    void GetSpecs(const QString& type, const QString& filter, VL_MAT::SpecPairs* specs) override;
    void GetTypesAndSymbols(std::vector<QString>* symbols, std::vector<QString>* names) override;

    QString ShowAddTypeDlg(CMatLibBase*) override { return {}; }
    QString AddTypeInto(CMatLibBase*) override { return {}; }
    bool RefreshDefPriceUnit(const QString& type, int row, VL_MAT::IGrid4IroncatSingle* grid) override;
    std::unique_ptr<platform::CObject> CloneType(const QString&) override { return {}; }
    QString ShowAddSpecDlg(const QString&, CMatLibBase*, QWidget*) override { return {}; }
    QString AddSpecDispatch(const QString&, CMatLibBase*, QWidget*, CMatLibBase*) override { return {}; }
    QString AddSpecDispatch2(const QString&, CMatLibBase*, QWidget*, CMatLibBase*) override { return {}; }

    // Appends a member at the next index.
    void Add(std::unique_ptr<VL_MAT2::CMatLibBase> library);
    // Puts `library` in place of the member at `index`, which is destroyed.
    void Replace(int index, std::unique_ptr<VL_MAT2::CMatLibBase> library);
    VL_MAT2::CMatLibBase* At(int index) const;
    // -1 when `library` is not a member.
    int IndexOf(const VL_MAT::IStlMatTypeLib* library) const;

private:
    std::vector<std::unique_ptr<VL_MAT2::CMatLibBase>> m_libraries;
};

namespace VL_MAT2 {

// Makes library objects.
class IRONCAT_EXPORT CMatLibFcty {
public:
    static CMatLibFcty& GetObj();

    CMatLibFcty(CMatLibFcty& other) noexcept;
    CMatLibFcty& operator=(CMatLibFcty& other) noexcept;
    ~CMatLibFcty();

    std::unique_ptr<CMatLibBase> CreateMatLib1() const;
    // Reads a library; a damaged one is logged and gives an empty library, and `damaged`
    // (when given) tells which of the two happened.
    std::unique_ptr<CMatLibBase> CreateMatLib1(platform::CArchive& ar, bool* damaged = nullptr) const;

private:
    class Impl;
    CMatLibFcty();
    std::unique_ptr<Impl> m_impl;
};

} // namespace VL_MAT2
