/*
 * Pins down how typed text becomes a formula and how formulas are shown and stored. CFormulateFcty
 * picks the formula class from the text; Rebind then turns an invalid text into a bound one when
 * parameters supply its names, and back when they no longer do. GetText gives the cell text and
 * GetSaveText the stored one, which is fed to the factory again to prove the round trip. Library
 * formulas also depend on the CFormulaMng singleton, so tests that evaluate them reset it before
 * and after.
 */
#include "LedgerbookTestSupport.h"
#include "formwell/model/FormulaMng.h"
#include "ledgerbook/model/Formulate.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace VL_RESULT;
using ledgertest::Params;

namespace {

enum class Cls { Empty, Value, Invalid, Express, Param, VarString };

Cls classOf(const CFormulate& f)
{
    if (dynamic_cast<const CFormulateEmpty*>(&f))
        return Cls::Empty;
    if (dynamic_cast<const CFormulateValue*>(&f))
        return Cls::Value;
    if (dynamic_cast<const CFormulateInvalid*>(&f))
        return Cls::Invalid;
    if (dynamic_cast<const CFormulateExpress*>(&f))
        return Cls::Express;
    if (dynamic_cast<const CFormulateParam*>(&f))
        return Cls::Param;
    // This is the fallback, not a check: a formula of any class not tested above is reported as
    // VarString.
    return Cls::VarString;
}

FormulatePtr create(const QString& text)
{
    return CFormulateFcty::Singleton().Create(text);
}

class Formulas : public ledgertest::LedgerFixture {};

} // namespace

TEST_F(Formulas, TypedTextsBecomeTheRightFormula)
{
    struct Case {
        QString typed;
        Cls cls;
        double value;
        // Expected of GetText and GetShowText alike. The two differ for a bound formula, where the
        // second has the parameter values put in.
        QString cell;
        QString saved;
    };
    // A plain number is a Value, but a leading minus makes an Express. A bare ".5" gains its zero
    // and full-width brackets become ASCII ones. Comments stay in the text but not in the value,
    // so "6[梁长]*2" gives 6*2 = 12. Invalid texts count 0 and end in one question mark: "abc?" gets
    // no second one, and "2L" is shown as typed, without a product sign.
    const Case cases[] = {
        {u"2.50"_s, Cls::Value, 2.5, u"2.5"_s, u"2.50"_s},
        // Shown with three decimals, stored as typed.
        {u"0.12345"_s, Cls::Value, 0.12345, u"0.123"_s, u"0.12345"_s},
        {u"7"_s, Cls::Value, 7, u"7"_s, u"7"_s},
        {u"-3"_s, Cls::Express, -3, u"-3"_s, u"-3"_s},
        {u".5*2"_s, Cls::Express, 1, u"0.5*2"_s, u"0.5*2"_s},
        {u"2*.5"_s, Cls::Express, 1, u"2*0.5"_s, u"2*0.5"_s},
        {u"（1+2）*3"_s, Cls::Express, 9, u"(1+2)*3"_s, u"(1+2)*3"_s},
        {u"6[梁长]*2"_s, Cls::Express, 12, u"6[梁长]*2"_s, u"6[梁长]*2"_s},
        {u"1..2"_s, Cls::Invalid, 0, u"1..2?"_s, u"1..2?"_s},
        {u"abc?"_s, Cls::Invalid, 0, u"abc?"_s, u"abc?"_s},
        {u"2L"_s, Cls::Invalid, 0, u"2L?"_s, u"2L?"_s},
        {u"(1+"_s, Cls::Invalid, 0, u"(1+?"_s, u"(1+?"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const FormulatePtr f = create(c.typed);
        EXPECT_EQ(classOf(*f), c.cls);
        EXPECT_DOUBLE_EQ(f->GetValue(), c.value);
        EXPECT_EQ(f->GetText(), c.cell);
        EXPECT_EQ(f->GetShowText(), c.cell);
        EXPECT_EQ(f->GetSaveText(), c.saved);
        EXPECT_TRUE(f->IsDirectEdit());
        EXPECT_EQ(f->IsInvalid(), c.cls == Cls::Invalid);
        // What is stored reads back as the same formula.
        const FormulatePtr again = create(f->GetSaveText());
        // For invalid texts this also shows that the stored question mark is not doubled: "2L?"
        // reads back as "2L?".
        EXPECT_EQ(again->GetText(), f->GetText());
        EXPECT_EQ(again->GetValue(), f->GetValue());
    }
}

TEST_F(Formulas, AStoredValueKeepsItsFullPrecision)
{
    const FormulatePtr reloaded = create(create(u"0.12345"_s)->GetSaveText());
    // Rounding to three decimals is for display only; had the shown "0.123" been stored, the value
    // would have changed on reload.
    EXPECT_EQ(reloaded->GetValue(), 0.12345);
    EXPECT_EQ(reloaded->GetValueText(), u"0.123"_s);
}

TEST_F(Formulas, EmptyTextGivesTheOneSharedEmptyFormula)
{
    const FormulatePtr f = create(QString());
    EXPECT_EQ(f, CFormulateFcty::Empty());
    EXPECT_TRUE(f->IsEmpty());
    EXPECT_EQ(f->GetValue(), 0.0);
    EXPECT_EQ(f->GetValueText(), u"0"_s);
    EXPECT_EQ(f->GetText(), QString());
    EXPECT_EQ(f->GetSaveText(), QString());
    // A null result from Rebind means that nothing changed and the caller keeps the formula it
    // has.
    EXPECT_EQ(f->Rebind(Params({{u"L"_s, 1}})), nullptr);
    // A clone is a separate object even here, so emptiness has to be asked with IsEmpty and not by
    // comparing with Empty().
    EXPECT_NE(f->Clone().get(), f.get());
    EXPECT_TRUE(f->Clone()->IsEmpty());
}

TEST_F(Formulas, NormalisationInsertsAProductOnlyAfterANumber)
{
    // A product sign goes between a number and the name that follows it, so "2.5L+3b1" becomes
    // "2.5*L+3*b1". Digits inside a name start no number, which leaves "x1y" and "a_2b" whole.
    // Nothing is inserted after a closing bracket or before a comment, as "(2)x" and "3[件]" show.
    const std::pair<QString, QString> cases[] = {
        {u"2L"_s, u"2*L"_s},           {u"2.5L+3b1"_s, u"2.5*L+3*b1"_s}, {u"x1y"_s, u"x1y"_s},
        {u"1e5"_s, u"1*e5"_s},         {u"2e+3x"_s, u"2*e+3*x"_s},        {u"1e"_s, u"1*e"_s},
        {u"a_2b"_s, u"a_2b"_s},        {u".5"_s, u"0.5"_s},               {u"(.5+x.5)"_s, u"(0.5+x0.5)"_s},
        {u"（2）x"_s, u"(2)x"_s},       {u"10SIN(30)"_s, u"10*SIN(30)"_s},  {u"3[件]"_s, u"3[件]"_s},
    };
    for (const auto& [typed, normalised] : cases)
        EXPECT_EQ(CFormulateFcty::Normalise(typed), normalised) << typed.toStdString();
    EXPECT_EQ(CFormulateFcty::RemoveComments(u"6[梁长]*2[两根]"_s), u"6*2"_s);
    // Comments do not nest: the first opening bracket runs to the next closing one, so "[a[b]"
    // goes as a whole.
    EXPECT_EQ(CFormulateFcty::RemoveComments(u"1[a[b]+2"_s), u"1+2"_s);
}

TEST_F(Formulas, InvalidTextsBindToComponentParameters)
{
    const FormulatePtr typed = create(u"L*2"_s);
    ASSERT_TRUE(typed->IsInvalid());
    const FormulatePtr bound = typed->Rebind(Params({{u"L"_s, 3}}));
    ASSERT_TRUE(bound);
    const auto* var = dynamic_cast<const CFormuVarString*>(bound.get());
    ASSERT_TRUE(var);
    EXPECT_EQ(var->GetSubstituted(), u"3*2"_s);
    EXPECT_EQ(bound->GetValue(), 6.0);
    EXPECT_EQ(bound->GetText(), u"L*2"_s);
    EXPECT_EQ(bound->GetShowText(), u"3*2"_s);
    // The stored form holds the class name, the typed text and the substituted text, separated by
    // dollar signs.
    EXPECT_EQ(bound->GetSaveText(), u"CFormuVarString$L*2$3*2"_s);

    // The same values change nothing; new values bind again.
    EXPECT_EQ(bound->Rebind(Params({{u"L"_s, 3}})), nullptr);
    const FormulatePtr rebound = bound->Rebind(Params({{u"L"_s, 4}}));
    ASSERT_TRUE(rebound);
    EXPECT_EQ(rebound->GetShowText(), u"4*2"_s);
    EXPECT_EQ(rebound->GetValue(), 8.0);

    // Without the parameter it is invalid again.
    const FormulatePtr lost = rebound->Rebind(Params({{u"M"_s, 1}}));
    ASSERT_TRUE(lost);
    EXPECT_TRUE(lost->IsInvalid());
    EXPECT_EQ(lost->GetText(), u"L*2?"_s);

    // Stored and read back it is still bound.
    const FormulatePtr reloaded = create(rebound->GetSaveText());
    // No parameters are passed on reading, so the 8 comes from the stored "4*2".
    EXPECT_EQ(reloaded->GetValue(), 8.0);
    EXPECT_EQ(reloaded->GetText(), u"L*2"_s);
}

TEST_F(Formulas, ParametersArePutInAtFullPrecisionAndNegativesInBrackets)
{
    struct Case {
        QString typed;
        double value;
        QString substituted;
        double result;
    };
    // A negative value needs its brackets: "10-L" with -3 becomes 10-(-3) = 13, where plain
    // insertion would give "10--3".
    const Case cases[] = {
        {u"L*2"_s, 0.1234567, u"0.1234567*2"_s, 0.2469134},
        {u"10-L"_s, -3, u"10-(-3)"_s, 13},
        {u"2L"_s, 3, u"2*3"_s, 6},
        {u"L[长]+LL"_s, 1, u"1+LL"_s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const FormulatePtr bound =
            CFormulateFcty::Singleton().CreateWithVariables(c.typed, Params({{u"L"_s, c.value}}));
        // A zero result marks the case that must stay invalid, so its substituted text is not
        // compared and a formula that really yields 0 does not fit this table.
        if (c.result == 0) {
            // LL is another name, left alone, so the text stays invalid.
            EXPECT_TRUE(bound->IsInvalid());
            continue;
        }
        const auto* var = dynamic_cast<const CFormuVarString*>(bound.get());
        ASSERT_TRUE(var);
        EXPECT_EQ(var->GetSubstituted(), c.substituted);
        EXPECT_DOUBLE_EQ(bound->GetValue(), c.result);
    }
    // The value is written out in plain decimals because expressions know no exponent: "1e-7"
    // would be read as 1*e-7. Only the whole name "a" is replaced, not the one inside "ab".
    EXPECT_EQ(CFormuItem::SubstituteVariable(u"a+ab+a"_s, u"a"_s, 1e-7), u"0.0000001+ab+0.0000001"_s);
}

TEST_F(Formulas, LibraryFormulasEvaluateWithTheirParameters)
{
    formu::CFormulaMng::Reset();
    // After the class name come group, formula name and expression, then the parameters as
    // alternating names and values. Here a*b gives 2*3.5 = 7.
    const FormulatePtr f = create(u"CFormulateParam$矩形,面积,a*b,$a,2,b,3.5,"_s);
    ASSERT_EQ(classOf(*f), Cls::Param);
    const auto& param = static_cast<const CFormulateParam&>(*f);
    EXPECT_EQ(param.GetName(), u"矩形,面积,a*b,"_s);
    EXPECT_EQ(param.GetParams(), (CFormulateParam::Params {{u"a"_s, u"2"_s}, {u"b"_s, u"3.5"_s}}));
    EXPECT_DOUBLE_EQ(f->GetValue(), 7.0);
    EXPECT_EQ(f->GetText(), u"2*3.5"_s);
    EXPECT_EQ(f->GetValueText(), u"7"_s);
    EXPECT_EQ(f->GetSaveText(), u"CFormulateParam$矩形,面积,a*b,$a,2,b,3.5,"_s);
    EXPECT_FALSE(f->IsDirectEdit());
    EXPECT_FALSE(f->IsEmpty());
    // Without a name and parameters a library formula counts as empty, yet it still refuses direct
    // editing.
    EXPECT_TRUE(std::make_shared<CFormulateParam>()->IsEmpty());
    EXPECT_FALSE(std::make_shared<CFormulateParam>()->IsDirectEdit());

    // Built from the dialog's choice: the formula the library holds.
    formu::CFormulaMng::Singleton().SetCur(u"矩形,面积,a*b,"_s);
    // The two handles are object addresses turned into integers. SetCur comes first because it
    // decides which formula GetCur returns.
    const auto group = reinterpret_cast<quintptr>(formu::CFormulaMng::Singleton().FindEntity(u"矩形"_s));
    const auto formula = reinterpret_cast<quintptr>(formu::CCurFormu::Singleton().GetCur());
    // The values arrive as b, a but are stored as a, b; the product is 1.5*4 = 6.
    const auto chosen = CFormulateParam::FromLibrary(group, formula, {{u"b"_s, u"4"_s}, {u"a"_s, u"1.5"_s}});
    EXPECT_EQ(chosen->GetSaveText(), u"CFormulateParam$矩形,面积,a*b,$a,1.5,b,4,"_s);
    EXPECT_DOUBLE_EQ(chosen->GetValue(), 6.0);
    formu::CFormulaMng::Reset();
}

// The cell of a common formula shows the formula with its values put in; typed into a formula
// cell, that text must give the value the cell counts.
TEST_F(Formulas, LibraryFormulaValuesCountWholeAndShowAsTheyCount)
{
    formu::CFormulaMng::Reset();
    // Brackets keep a typed sum together: 400+100 must count as (400+100)*300/1000000 = 0.15,
    // while without them the text would give 400.03. A value already in brackets gets no second
    // pair, a negative one gets its own, and a plain number stays bare.
    const struct {
        QString a;
        double value;
        QString shown;
    } cases[] = {
        {u"400+100"_s, 0.15, u"(400+100)*300/1000000"_s},
        {u"2*250"_s, 0.15, u"(2*250)*300/1000000"_s},
        {u"(1200-2*12)"_s, 0.3528, u"(1200-2*12)*300/1000000"_s},
        {u"-5"_s, -0.0015, u"(-5)*300/1000000"_s},
        {u"500"_s, 0.15, u"500*300/1000000"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.toStdString());
        const QString stored = u"CFormulateParam$矩形板,面积,a*b/1000000,$a,"_s + c.a + u",b,300,"_s;
        const FormulatePtr f = create(stored);
        ASSERT_EQ(classOf(*f), Cls::Param);
        EXPECT_DOUBLE_EQ(f->GetValue(), c.value);
        EXPECT_EQ(f->GetText(), c.shown);
        EXPECT_EQ(f->GetSaveText(), stored) << "the project keeps the value as typed";
        const FormulatePtr typed = create(f->GetText());
        EXPECT_FALSE(typed->IsInvalid());
        EXPECT_EQ(typed->GetValue(), f->GetValue());
    }
    formu::CFormulaMng::Reset();
}

TEST_F(Formulas, DialogsOpenThroughTheUserInterface)
{
    ui.confirm = false;
    EXPECT_FALSE(create(u"1+2"_s)->EditByDialog(4, 1));
    ui.confirm = true;
    EXPECT_TRUE(CFormulateFcty::Empty()->EditByDialog(0, 0));
    EXPECT_TRUE(create(u"CFormulateParam$g,f,a,$a,2,"_s)->EditByDialog(2, 3));
    // The declined dialog is recorded too, since confirm only sets the answer that EditByDialog
    // returns. An empty formula opens the direct dialog, a library formula the one for parameters.
    EXPECT_EQ(ui.dialogs, (QStringList {u"direct 4 1"_s, u"direct 0 0"_s, u"param 2 3 g,f,a, a=2"_s}));
}

TEST_F(Formulas, ADigitBeforeALetterMultipliesAlsoBeforeAnE)
{
    // Expressions have no exponent: "2e1" is 2 times a parameter e1, while a name that holds
    // digits stays one name.
    const struct {
        QString typed;
        std::map<QString, double> params;
        QString substituted;
        double value;
    } cases[] = {
        {u"2e1"_s, {{u"e1"_s, 3}}, u"2*3"_s, 6},
        {u"2E1+1"_s, {{u"E1"_s, 4}}, u"2*4+1"_s, 9},
        {u"1.5e2"_s, {{u"e2"_s, 2}}, u"1.5*2"_s, 3},
        {u"x1y*2"_s, {{u"x1y"_s, 5}}, u"5*2"_s, 10},
        {u"2e1*x1y"_s, {{u"e1"_s, 3}, {u"x1y"_s, 5}}, u"2*3*5"_s, 30},
    };
    for (const auto& c : cases) {
        const FormulatePtr bound = CFormulateFcty::Singleton().CreateWithVariables(c.typed, Params(c.params));
        // Has to stop on failure, as the next line casts without a check.
        ASSERT_EQ(classOf(*bound), Cls::VarString) << c.typed.toStdString();
        EXPECT_EQ(static_cast<const CFormuVarString&>(*bound).GetSubstituted(), c.substituted) << c.typed.toStdString();
        EXPECT_EQ(bound->GetValue(), c.value) << c.typed.toStdString();
        // The inserted product sign stays out of the cell text, which remains as typed.
        EXPECT_EQ(bound->GetText(), c.typed);
    }
    // Without such a parameter the text stays invalid rather than read as 20.
    EXPECT_TRUE(create(u"2e1"_s)->IsInvalid());
}

// Texts typed again (a count typed into many items) are parsed once; every text still gets
// the formula of its own, however many others were typed in between.
TEST_F(Formulas, TextsTypedAgainGiveTheirOwnFormula)
{
    // The second round runs backwards, so texts return at very different distances: "299*2" after
    // one other text, "0*2" after nearly 1200 other calls.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 300; ++i) {
            const int n = round == 0 ? i : 299 - i;
            const FormulatePtr f = create(QString::number(n) + u"*2"_s);
            ASSERT_EQ(f->GetValue(), 2.0 * n) << n;
            ASSERT_EQ(f->GetText(), QString::number(n) + u"*2"_s);
            ASSERT_EQ(create(QString::number(n))->GetValue(), n);
        }
    }
    // Equal texts may share one object, so a formula handed out must not be changed in place.
    EXPECT_EQ(create(u"3*2"_s), create(u"3*2"_s));
    EXPECT_TRUE(create(u"L*2"_s)->IsInvalid());
    // Asking again for an invalid text does not add another question mark.
    EXPECT_EQ(create(u"L*2"_s)->GetText(), u"L*2?"_s);
}
