/*
 * Types ledger items against the system library that the build writes and checks the resulting
 * mass and area. The fixture puts a copy into a program folder and installs a lookup, through
 * which CSSResultData finds the coefficients for a type and specification; a quantity is
 * coefficient times formula times count.
 */
#include "LedgerbookTestSupport.h"
#include "ironcat/tests/MatLibSupport.h"
#include "ironcat/model/StatType.h"
#include "ledgerbook/model/CalcPart.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace VL_RESULT;

namespace {

// Items typed against the delivered system library, as on a first start of the program.
class DeliveredLibraryItems : public ledgertest::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        const QByteArray bytes = testsupport::readFile(QString::fromUtf8(MEROVAST_SYS_LIBRARY));
        ASSERT_FALSE(bytes.isEmpty()) << "the build did not write " MEROVAST_SYS_LIBRARY;
        ASSERT_TRUE(testsupport::writeFile(program.systemFile(), bytes));
        ISpecLookup::Install(&lookup);
    }

    // Declared before the lookup, so the folder is destroyed after it.
    ironcattest::ProgramFolder program;
    ironcattest::RecordingLog log;
    CIroncatSpecLookup lookup;
};

} // namespace

TEST_F(DeliveredLibraryItems, QuantitiesComeFromTheJoinedLibrary)
{
    struct Case {
        QString type, spec, formula, count;
        double mass, area;
    };
    // For the angle, 3.77 per metre times length 6 times count 2 gives 45.24. For the plate the
    // formula is an area, 2*3 = 6, and each unit of it counts 2 of surface.
    const Case cases[] = {
        {u"角钢"_s, u"L50×5"_s, u"6"_s, u"2"_s, 3.77 * 12, 0.2 * 12},
        {u"H型钢"_s, u"H200×200×8×12"_s, u"10"_s, u"1"_s, 499, 12},
        {u"钢板"_s, u"δ10"_s, u"2*3"_s, u"1"_s, 78.5 * 6, 2 * 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec.toStdString());
        CSSResultData item;
        // The type goes in first because a specification is looked up within its type.
        ASSERT_TRUE(item.SetCell(0, CSSResultData::colType, c.type));
        ASSERT_TRUE(item.SetCell(0, CSSResultData::colSpec, c.spec));
        EXPECT_TRUE(item.SetCell(0, CSSResultData::colFormula, c.formula));
        EXPECT_TRUE(item.SetCell(0, CSSResultData::colCount, c.count));
        EXPECT_NEAR(item.ValueOfKind(CStatType(ICoefStorage::mass)), c.mass, 1e-6 * c.mass);
        EXPECT_NEAR(item.ValueOfKind(CStatType(ICoefStorage::area)), c.area, 1e-6 * c.area);
    }
}

TEST_F(DeliveredLibraryItems, TypesAndSpecificationsTheLibraryLacksAreTold)
{
    EXPECT_TRUE(lookup.HasType(u"角钢"_s));
    EXPECT_FALSE(lookup.HasType(u"没有的类型"_s));
    SpecPairs pairs {};
    EXPECT_FALSE(lookup.GetAllProportions(u"角钢"_s, u"L999×99"_s, &pairs));

    CSSResultData item;
    EXPECT_FALSE(item.SetCell(0, CSSResultData::colType, u"没有的类型"_s));
    // The refused type must be reported once, not silently dropped.
    EXPECT_EQ(takeMessages().size(), 1);
}
