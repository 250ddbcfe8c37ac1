#pragma once

#include "ironcat/IroncatExport.h"
#include "ironcat/model/ICoefStorage.h"
#include "platform/archive/CObject.h"

#include <cstdint>
#include <memory>
#include <vector>

// The coefficient of one kind. The five classes below differ only in their kind.
class IRONCAT_EXPORT CCoefSingle : public ICoefStorage {
public:
    // Throws platform::CInvalidArgException for a kind outside 0 to 4.
    static std::unique_ptr<CCoefSingle> Create(int kind, double value);

    double GetVal(type kind, double defaultValue) const override;
    void SetVal(type kind, double value) override;
    void SaveTo(ICoefReceiver* receiver) const override;
    bool HasAreaRatio() const override;
    bool HasProportion() const override;
    void SetAreaRatio(double value) override;
    void SetProportion(double value) override;
    double GetAreaRatio(double defaultValue) const override;
    double GetProportion(double defaultValue) const override;
    void GetNames(QStringList* names) const override;
    void GetValTexts(QStringList* texts) const override;
    void GetTypes(std::vector<int>* kinds) const override;
    int Find(type kind) const override;
    virtual type GetType() const { return m_kind; }

    double Value() const { return m_value; }
    void SetValue(double value) { m_value = value; }

protected:
    CCoefSingle(type kind, double value) : m_kind(kind), m_value(value) {}

private:
    type m_kind;
    double m_value;
};

class IRONCAT_EXPORT CCoefMass : public CCoefSingle {
public:
    explicit CCoefMass(double value = 0.0) : CCoefSingle(mass, value) {}
};
class IRONCAT_EXPORT CCoefArea : public CCoefSingle {
public:
    explicit CCoefArea(double value = 0.0) : CCoefSingle(area, value) {}
};
class IRONCAT_EXPORT CCoefVolume : public CCoefSingle {
public:
    explicit CCoefVolume(double value = 0.0) : CCoefSingle(volume, value) {}
};
class IRONCAT_EXPORT CCoefCount : public CCoefSingle {
public:
    explicit CCoefCount(double value = 0.0) : CCoefSingle(count, value) {}
};
class IRONCAT_EXPORT CCoefLength : public CCoefSingle {
public:
    explicit CCoefLength(double value = 0.0) : CCoefSingle(length, value) {}
};

class CCoefStorage;

// A coefficient set: at most one coefficient per kind, in the order the kinds were added.
class IRONCAT_EXPORT CCoefAry : public ICoefStorage {
public:
    CCoefAry() = default;
    // Kinds in ascending order. Throws platform::CInvalidArgException when a kind is
    // marked present without a coefficient.
    explicit CCoefAry(const CCoefStorage& stored);
    CCoefAry(const CCoefAry& other);
    CCoefAry& operator=(const CCoefAry& other);
    ~CCoefAry() override;

    double GetVal(type kind, double defaultValue) const override;
    void SetVal(type kind, double value) override;
    void SaveTo(ICoefReceiver* receiver) const override;
    bool HasAreaRatio() const override;
    bool HasProportion() const override;
    void SetAreaRatio(double value) override;
    void SetProportion(double value) override;
    double GetAreaRatio(double defaultValue) const override;
    double GetProportion(double defaultValue) const override;
    void GetNames(QStringList* names) const override;
    void GetValTexts(QStringList* texts) const override;
    void GetTypes(std::vector<int>* kinds) const override;
    int Find(type kind) const override;
    void ExchangeCheck(type kind, VL_MAT::IDlgControl* control, bool toDialog) override;
    void ExchangeVal(type kind, VL_MAT::IDlgControl* edit, bool toDialog) override;

    // Appends the kind with the coefficient when it is absent; a present kind is kept.
    void Add(type kind, double value);
    void Remove(type kind);
    int GetCount() const { return static_cast<int>(m_coefs.size()); }

private:
    std::vector<std::unique_ptr<CCoefSingle>> m_coefs;
};

// The stored form of a coefficient set: a flag and a coefficient per kind index.
class IRONCAT_EXPORT CCoefStorage : public platform::CObject, public ICoefReceiver {
    PLATFORM_DECLARE_SERIAL(CCoefStorage)
public:
    CCoefStorage() = default;
    explicit CCoefStorage(const ICoefStorage* coefs);

    void Put(ICoefStorage::type kind, double value) override;
    std::unique_ptr<CCoefAry> CreateCoefAry() const { return std::make_unique<CCoefAry>(*this); }

    // A stored flag array longer than the five kinds throws CArchiveException.
    void Serialize(platform::CArchive& ar) override;

    const std::vector<std::uint32_t>& flags() const { return m_flags; }
    const std::vector<double>& coefs() const { return m_coefs; }

private:
    std::vector<std::uint32_t> m_flags;
    std::vector<double> m_coefs;
};
