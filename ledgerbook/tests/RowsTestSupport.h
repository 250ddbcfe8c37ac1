/*
 * Builds stored rows byte by byte and supplies the fixture the row cases run in. The byte helpers
 * nest the way the archive does: counts come before their elements, and a quantity list is made of
 * kinds followed by single quantities. RowFixture puts a small specification library and a
 * recorder for total passes in the places where rows look for them, reads stored bytes into a node
 * and follows its upgrades to the end, and empties the registries afterwards.
 */
#pragma once

#include "LedgerbookTestSupport.h"
#include "corestone/services/SplitStr.h"
#include "formwell/model/vlSingleton.h"
#include "ironcat/model/StatType.h"
#include "ledgerbook/model/body/ResultStruct.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/tree/EleAndRstBase.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "ledgerbook/model/tree/TotalSinks.h"

#include <QByteArray>
#include <QStringList>
#include <cmath>
#include <initializer_list>
#include <memory>

namespace rowtest {

using namespace ledgertest;

// Byte pieces of stored rows, spelled out from the archive form rather than taken from the
// writers under test.
inline QByteArray byte(std::uint8_t v)
{
    return QByteArray(1, static_cast<char>(v));
}
inline QByteArray textArray(const QStringList& texts)
{
    QByteArray bytes = word(static_cast<std::uint16_t>(texts.size()));
    for (const QString& t : texts)
        bytes += text(t);
    return bytes;
}
// The five-coefficient specification: names, units, values.
inline QByteArray spec5(const QString& type, const QString& spec, const QStringList& units,
                        std::initializer_list<double> values)
{
    // Type and specification form a counted array of two, unlike spec2, which writes its six
    // fields with no count. Units and values are expected to be five each; the helper does not
    // check.
    QByteArray bytes = textArray({type, spec}) + textArray(units) + word(static_cast<std::uint16_t>(values.size()));
    for (double v : values)
        bytes += real(v);
    return bytes;
}
// The older two-coefficient specification.
inline QByteArray spec2(const QString& type, const QString& spec, const QString& unit0, const QString& unit1,
                        double value0, double value1)
{
    return text(type) + text(spec) + text(unit0) + text(unit1) + real(value0) + real(value1);
}
inline QByteArray quantity(const QString& formula, double value)
{
    return text(formula) + real(value);
}
struct StoredQuantity {
    std::uint32_t kind;
    QString formula;
    double value;
};
inline QByteArray quantityList(std::initializer_list<StoredQuantity> quantities)
{
    // A dword count, where textArray and spec5 use a word.
    QByteArray bytes = dword(static_cast<std::uint32_t>(quantities.size()));
    for (const StoredQuantity& q : quantities)
        bytes += dword(q.kind) + quantity(q.formula, q.value);
    return bytes;
}

// A library knowing one angle with mass and area per metre.
class AngleLibrary : public VL_RESULT::ISpecLookup {
public:
    bool HasType(const QString& type) const override { return type == u"角钢"; }
    bool GetAllProportions(const QString& type, const QString& spec, VL_RESULT::SpecPairs* pairs) const override
    {
        if (type != u"角钢" || spec != u"L50×5")
            return false;
        *pairs = {{{massPerMetre, QStringLiteral("kg/m")},
                   {0.194, QStringLiteral("m2/m")},
                   {0, QString()},
                   {0, QString()},
                   {0, QString()}}};
        return true;
    }
    // Public so that a case can change it and then call RefreshCacheSpec to see a row follow; the
    // area coefficient is fixed.
    double massPerMetre = 7.85;
};

// Plates of any thickness: the mass per square metre follows the specification's number.
class PlateLibrary : public VL_RESULT::ISpecLookup {
public:
    bool HasType(const QString& type) const override { return type == u"钢板"; }
    bool GetAllProportions(const QString& type, const QString& spec, VL_RESULT::SpecPairs* pairs) const override
    {
        if (type != u"钢板")
            return false;
        lookups << spec;
        // The first number scales the mass: 2 gives 15.7 kg/m2, and a specification without a
        // number counts as 1, giving 7.85.
        const std::vector<double> numbers = misc::CSplitStr::GetVal(spec);
        *pairs = {{{7.85 * (numbers.empty() ? 1.0 : numbers.front()), QStringLiteral("kg/m2")},
                   {2.0, QStringLiteral("m2/m2")},
                   {0, QString()},
                   {0, QString()},
                   {0, QString()}}};
        return true;
    }
    mutable QStringList lookups;
};

// Everything a total pass hands on, one line per call.
class PassRecorder : public IItemSink, public ICategorySink, public INamePath {
public:
    void SetType(const QString& t) override { lines << QStringLiteral("type ") + t; }
    // Brackets make an empty or blank specification visible in the line.
    void SetSpec(const QString& t) override { lines << QStringLiteral("spec [") + t + u']'; }
    void SetGrade(const QString& t) override { lines << QStringLiteral("grade ") + t; }
    void SetAmount(const CStatTypeAmount& amount) override
    {
        // Kind number, then value. QString::arg formats the double, so expected lines have to
        // format theirs the same way.
        lines << QStringLiteral("amount %1 %2").arg(amount.GetCoefStorageVal()).arg(amount.GetVal());
    }
    void Commit() override { lines << QStringLiteral("commit"); }
    void SetCategory(const QString& c) override { lines << QStringLiteral("category ") + c; }
    void Push(const QString& name) override { path << name; }
    // Needs an earlier Push: removeLast must not be called on an empty list.
    void Pop() override { path.removeLast(); }
    QString GetPath(wchar_t separator) const override { return path.join(QChar(separator)); }

    QStringList lines;
    QStringList path;
};

// Starts and ends with an empty node registry and installs a library and a pass recorder.
// Parameter values whose shortest texts have an exponent, which expressions do not read.
struct ParameterValue {
    QString typed;
    double value;
    double mass; // of L metres of L50×5 at 7.85 kg/m, by hand
};
// Each mass is the value times 7.85, as 100000 gives 785000 and 1e-7 gives 7.85e-7. Text and
// number have to name the same value.
inline const ParameterValue kParameterValues[] = {
    {QStringLiteral("99999"), 99999, 784992.15},         {QStringLiteral("100000"), 100000, 785000},
    {QStringLiteral("1000000"), 1e6, 7850000},           {QStringLiteral("0.0005"), 0.0005, 0.003925},
    {QStringLiteral("0.0000001"), 1e-7, 0.000000785},    {QStringLiteral("-0.000000025"), -2.5e-8, -0.00000019625},
};

inline void expectNear(double actual, double expected, const QString& what)
{
    // The tolerance is relative, so 785000 and 7.85e-7 are held to about the same twelve digits;
    // an expected 0 would demand an exact match.
    EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-12) << what.toStdString();
}

class RowFixture : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        CElmntStlStct40::InstallUpgradeStep();
        VL_RESULT::ISpecLookup::Install(&library);
        // The recorder has three bases, each at its own address, so each slot is given the pointer
        // converted to the interface it serves.
        vlSingleton::Singleton().Set(vlSingleton::TYPE_TOTAL_VISITOR, static_cast<IItemSink*>(&pass));
        vlSingleton::Singleton().Set(vlSingleton::TYPE_TOTAL_B, static_cast<ICategorySink*>(&pass));
        vlSingleton::Singleton().Set(vlSingleton::TYPE_TOTAL_A, static_cast<INamePath*>(&pass));
    }
    void TearDown() override
    {
        // The recorder dies with the fixture, so its slots are cleared before anything could use a
        // stale pointer.
        vlSingleton::Singleton().Set(vlSingleton::TYPE_TOTAL_VISITOR, nullptr);
        vlSingleton::Singleton().Set(vlSingleton::TYPE_TOTAL_B, nullptr);
        vlSingleton::Singleton().Set(vlSingleton::TYPE_TOTAL_A, nullptr);
        ELEMENT::CNodeIdRegistry::Singleton().DeleteAll();
        CResultStructCatalogue::Singleton().DeleteAll();
        LedgerFixture::TearDown();
    }

    // A node of the class read from its stored data, then upgraded as the reader does.
    static std::unique_ptr<ELEMENT::CEleAndRstBase> readAndUpgrade(const QString& className, const QByteArray& data)
    {
        std::unique_ptr<ELEMENT::CEleAndRstBase> node = ELEMENT::CNodeClassRegistry::Singleton().Create(className);
        // A missing class is reported by hand because ASSERT macros cannot be used in a function
        // that returns a value; callers get null.
        if (!node) {
            ADD_FAILURE() << "no class " << className.toStdString();
            return nullptr;
        }
        // Bytes left over mean the class read less than the layout holds, which would otherwise
        // pass unnoticed.
        const std::uint64_t left = loadBytes(data, [&](platform::CArchive& ar) { node->Serialize(ar); });
        EXPECT_EQ(left, 0u) << className.toStdString();
        // Each step replaces the node with its successor, and the old one is destroyed; a null
        // result from Upgrade marks the newest form.
        while (std::unique_ptr<ELEMENT::CEleAndRstBase> next = node->Upgrade())
            node = std::move(next);
        return node;
    }
    static QByteArray stored(ELEMENT::CEleAndRstBase& node)
    {
        return storeBytes([&](platform::CArchive& ar) { node.Serialize(ar); });
    }

    AngleLibrary library;
    PassRecorder pass;
};

} // namespace rowtest
