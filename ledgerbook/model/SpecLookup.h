#pragma once

#include "ironcat/model/CacheSpec.h"
#include "ledgerbook/LedgerbookExport.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace VL_MAT {
class IStlMatShpType;
}

namespace VL_RESULT {

using SpecPairs = std::array<flyweight::CCacheSpec::Pair, 5>;

// What a calculation item asks of the material library about a specification.
class LEDGERBOOK_EXPORT ISpecLookup {
public:
    virtual ~ISpecLookup();
    virtual bool HasType(const QString& type) const = 0;
    // The coefficient value and unit text of each kind; false when the library does not
    // know the type or its specification. A kind the library leaves out has 0 and no unit.
    virtual bool GetAllProportions(const QString& type, const QString& spec, SpecPairs* pairs) const = 0;

    // The library the items look specifications up in (not owned); null uninstalls.
    static void Install(ISpecLookup* lookup);
    // Null when none is installed.
    static ISpecLookup* Get();
};

// Looks specifications up in a list of section types; the first type of a name wins.
class LEDGERBOOK_EXPORT CShpTypeSpecLookup : public ISpecLookup {
public:
    CShpTypeSpecLookup();
    ~CShpTypeSpecLookup() override;

    void Add(std::shared_ptr<const VL_MAT::IStlMatShpType> type);
    bool HasType(const QString& type) const override;
    bool GetAllProportions(const QString& type, const QString& spec, SpecPairs* pairs) const override;

private:
    const VL_MAT::IStlMatShpType* Find(const QString& type) const;

    std::vector<std::shared_ptr<const VL_MAT::IStlMatShpType>> m_types;
};

// Looks specifications up in the program's joined material library (user, system and
// temporary), as the library facade gives it; the program installs one at start-up.
class LEDGERBOOK_EXPORT CIroncatSpecLookup : public ISpecLookup {
public:
    bool HasType(const QString& type) const override;
    bool GetAllProportions(const QString& type, const QString& spec, SpecPairs* pairs) const override;
};

// Asks a section type for the coefficients of one specification.
LEDGERBOOK_EXPORT bool ProportionsOf(const VL_MAT::IStlMatShpType& type, const QString& spec, SpecPairs* pairs);

} // namespace VL_RESULT
