/*
 * Checks how a material gets from its name and symbol to the formulas of its type, and from there
 * to the calculator. The lookup tests use the built-in formula types, the calculator test uses a
 * fake user interface that records the drawing path and formula it is handed, and the last two
 * cover replacing a formula and its archive record. Kind 0 is the mass formula and kind 1 the area
 * formula throughout.
 */
#include "IroncatTestSupport.h"

#include "ironcat/types/FormulaTypes.h"
#include "ironcat/types/PricedCoefMaterial.h"
#include "ironcat/types/UnknownMaterial.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ironcattest;

namespace {

TEST(FormulaTypes, MaterialsMatchByNameAndSymbol)
{
    const CPricedCoefMaterial tube(u"钢管"_s, u"5"_s);
    EXPECT_TRUE(tube.HasCalculator(0));
    EXPECT_TRUE(tube.HasCalculator(1));
    EXPECT_FALSE(tube.HasCalculator(2));
    // Symbols are compared as text, not as numbers, so "05" is not "5". The next line shows that a
    // known name with another type's symbol finds nothing either.
    EXPECT_FALSE(CPricedCoefMaterial(u"钢管"_s, u"05"_s).HasCalculator(0));
    EXPECT_FALSE(CUnknownMaterial(u"钢板"_s, u"5"_s).HasCalculator(0));
    for (const auto& [name, symbol] : {std::pair {u"C型钢"_s, u"10"_s}, {u"焊接H型钢"_s, u"30"_s}, {u"Z型钢"_s, u"31"_s},
                                       {u"钢板"_s, u"4"_s}}) {
        EXPECT_TRUE(CUnknownMaterial(name, symbol).HasCalculator(0)) << name.toStdString();
        EXPECT_TRUE(CUnknownMaterial(name, symbol).HasCalculator(1)) << name.toStdString();
        EXPECT_FALSE(CUnknownMaterial(name, symbol).HasCalculator(4)) << name.toStdString();
    }

    const auto& lib = VL_MAT::CFormulaTypeLib::GetObj();
    // For D = 89 and t = 4 this gives 0.00785 × 4 × π × 85 = 8.385, in kg per metre with sizes in
    // millimetres.
    EXPECT_EQ(lib.Find(u"钢管"_s, u"5"_s)->Find(0)->m_formula, u"0.00785*t*(π*(D-t))"_s);
    EXPECT_EQ(lib.Find(u"钢管"_s, u"5"_s)->Find(1)->m_formula, u"0.001*π*D"_s);
    EXPECT_EQ(lib.Find(u"钢板"_s, u"4"_s)->Find(1)->m_formula, u"2"_s);
}

TEST(FormulaTypes, CalculatorRunsOnTheDrawingOfTheUserFolderFirst)
{
    // The folders are joined to the drawing's path as they stand, so they must end in a slash.
    const QString user = testsupport::makeTempDir(u"user"_s) + u'/';
    const QString system = testsupport::makeTempDir(u"system"_s) + u'/';
    FakeIroncatUI ui;
    CUnknownMaterial channel(u"C型钢"_s, u"10"_s);

    // Both folders are still empty: the system path is handed on without the drawing having to
    // exist there.
    EXPECT_EQ(channel.Calculator(1, user, system), (std::pair<bool, double> {true, 12.5}));
    ASSERT_EQ(ui.calculatorCalls.size(), 1u);
    EXPECT_EQ(ui.calculatorCalls[0].first, system + u"图形/C型钢.pld"_s);
    EXPECT_EQ(ui.calculatorCalls[0].second, u"0.001*(2*(H+2*B+2*c+t)+6*t*π)"_s);

    QDir().mkpath(user + u"图形"_s);
    // The content does not matter, the file's presence alone makes the user folder win.
    ASSERT_TRUE(testsupport::writeFile(user + u"图形/C型钢.pld"_s, "x"));
    ui.calculatorAnswer = {false, 0.0};
    EXPECT_EQ(channel.Calculator(0, user, system), (std::pair<bool, double> {false, 0.0}));
    EXPECT_EQ(ui.calculatorCalls[1].first, user + u"图形/C型钢.pld"_s);

    // No formula for the kind: no calculator at all.
    EXPECT_EQ(channel.Calculator(2, user, system), (std::pair<bool, double> {false, 0.0}));
    // Still two calls, so the refusal came without asking the user interface.
    EXPECT_EQ(ui.calculatorCalls.size(), 2u);
}

TEST(FormulaTypes, FormulaTypeKeepsOneFormulaPerKind)
{
    VL_MAT::CFormulaType type(u"T"_s);
    type.Set(0, u"a"_s);
    type.Set(1, u"b"_s);
    // Setting kind 0 again replaces "a" and leaves kind 1 alone.
    type.Set(0, u"c"_s);
    EXPECT_EQ(type.Find(0)->m_formula, u"c"_s);
    EXPECT_EQ(type.Find(1)->m_formula, u"b"_s);
    EXPECT_EQ(type.Find(2), nullptr);
}

TEST(FormulaTypes, FormulaRecord)
{
    CFormula formula(1, u"0.001*π*D"_s);
    const QByteArray bytes = storeBytes([&](platform::CArchive& ar) { ar << &formula; });
    // The order of the record is the class header, the kind as a 32-bit number, then the formula
    // text. Changing it would make stored files unreadable.
    EXPECT_EQ(bytes, newClass(1, "CFormula") + dword(1) + text(u"0.001*π*D"_s));
    std::unique_ptr<CFormula> loaded;
    loadBytes(bytes, [&](platform::CArchive& ar) { loaded = ar.ReadOwned<CFormula>(); });
    EXPECT_EQ(loaded->m_kind, 1);
    EXPECT_EQ(loaded->m_formula, u"0.001*π*D"_s);
    // A default record has kind 5, which is neither mass nor area.
    EXPECT_EQ(CFormula().m_kind, 5);
}

} // namespace
