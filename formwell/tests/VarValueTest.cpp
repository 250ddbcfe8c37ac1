// A variable's value text is read whole, counted and shown alike, wherever a common formula
// binds it.
#include "formwell/model/Formu.h"
#include "formwell/model/VarValue.h"

#include "corestone/services/MyExpress.h"
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>

using namespace Qt::StringLiterals;
using formu::CFormu;
using formu::CVarValue;

namespace {

const CFormu kPlateArea(u"面积"_s, u"a*b/1000000"_s, QString());

// What a formula cell makes of a text, as the user reads the shown formula.
double readAsWritten(const QString& text)
{
    express::F_MyExpress cell;
    const QString written = CFormu::Normalise(text);
    EXPECT_TRUE(cell.IsValidNoMsg(written)) << text.toStdString();
    return cell.Calculate(written);
}

} // namespace

TEST(VarValue, CalculationsCountWholeAndShowInBrackets)
{
    const struct {
        QString a;
        double value;
        QString shown;
    } cases[] = {
        {u"400+100"_s, 500 * 300 / 1e6, u"(400+100)*300/1000000"_s},
        {u"2*250"_s, 2 * 250 * 300 / 1e6, u"(2*250)*300/1000000"_s},
        {u"(1200-2*12)"_s, (1200 - 2 * 12) * 300 / 1e6, u"(1200-2*12)*300/1000000"_s},
        {u"-5"_s, -5 * 300 / 1e6, u"(-5)*300/1000000"_s},
        {u" 400 + 100 "_s, 500 * 300 / 1e6, u"( 400 + 100 )*300/1000000"_s},
        {u"(1+2)*(3+4)"_s, 21 * 300 / 1e6, u"((1+2)*(3+4))*300/1000000"_s},
        {u"SQRT(16)"_s, 4 * 300 / 1e6, u"(SQRT(16))*300/1000000"_s},
        {u".5*2"_s, 1 * 300 / 1e6, u"(.5*2)*300/1000000"_s},
        {u"|2-5|"_s, 3 * 300 / 1e6, u"(|2-5|)*300/1000000"_s},
        {u"99999999999999999999*99999999999999999999"_s, 1e40 * 300 / 1e6,
         u"(99999999999999999999*99999999999999999999)*300/1000000"_s},
        {u"0.000000000001/1000000000000"_s, 1e-24 * 300 / 1e6, u"(0.000000000001/1000000000000)*300/1000000"_s},
        // Plain numbers read, count and show as they always did.
        {u"1500"_s, 1500 * 300 / 1e6, u"1500*300/1000000"_s},
        {u"0.5"_s, 0.5 * 300 / 1e6, u"0.5*300/1000000"_s},
        {u".5"_s, 0.5 * 300 / 1e6, u".5*300/1000000"_s},
        {u"007"_s, 7 * 300 / 1e6, u"007*300/1000000"_s},
        {u"123456789.123456789"_s, 123456789.123456789 * 300 / 1e6, u"123456789.123456789*300/1000000"_s},
        // Formula cells have no exponents: "1e3" there is 1 times a name "e3". A number with an
        // exponent shows as the plain decimals it counts.
        {u"1e3"_s, 1000 * 300 / 1e6, u"1000*300/1000000"_s},
        {u"1.5E3"_s, 1500 * 300 / 1e6, u"1500*300/1000000"_s},
        {u"+1.5e+3"_s, 1500 * 300 / 1e6, u"1500*300/1000000"_s},
        {u"1e-5"_s, 1e-5 * 300 / 1e6, u"0.00001*300/1000000"_s},
        {u"-2.5e2"_s, -250 * 300 / 1e6, u"(-250)*300/1000000"_s},
        {u"1e20"_s, 1e20 * 300 / 1e6, u"100000000000000000000*300/1000000"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.toStdString());
        const formu::ValueMap values {{u"a"_s, c.a}, {u"b"_s, u"300"_s}};
        const double counted = kPlateArea.GetCalResult(values);
        EXPECT_DOUBLE_EQ(counted, c.value);
        const QString shown = kPlateArea.GetStringByParam(values);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(readAsWritten(shown), counted) << "the shown formula reads as it counts";
    }
    // A number with a plus is a number, though formula cells have no leading plus: the
    // shown formula has the number without it.
    const formu::ValueMap plus {{u"a"_s, u"+5"_s}, {u"b"_s, u"300"_s}};
    EXPECT_DOUBLE_EQ(kPlateArea.GetCalResult(plus), 5 * 300 / 1e6);
    EXPECT_EQ(kPlateArea.GetStringByParam(plus), u"5*300/1000000"_s);
    EXPECT_EQ(readAsWritten(kPlateArea.GetStringByParam(plus)), kPlateArea.GetCalResult(plus));
    // Full-width brackets, as formula cells take them.
    const formu::ValueMap wide {{u"a"_s, u"（1+2）*2"_s}, {u"b"_s, u"（300）"_s}};
    EXPECT_DOUBLE_EQ(kPlateArea.GetCalResult(wide), 6 * 300 / 1e6);
    EXPECT_EQ(kPlateArea.GetStringByParam(wide), u"(（1+2）*2)*（300）/1000000"_s);
}

// Where the value stands in the formula decides whether an unbracketed text would read
// otherwise: after a minus, before a power, after a division.
TEST(VarValue, ShownFormulasReadAsTheyCountWhereverTheValueStands)
{
    const QString formulas[] = {u"b-a"_s, u"a^2"_s, u"b/a"_s, u"2a"_s, u"b-a*a"_s, u"|a|"_s, u"(b-a)/(a+b)"_s};
    const QString values[] = {u"-5"_s,    u"+5"_s,     u"400+100"_s, u"2*250"_s, u"(1200-2*12)"_s, u"1-1+2"_s,
                              u"-(3)"_s,  u"12"_s,     u"1e3"_s,     u"1.5E3"_s, u"-2.5e2"_s,       u"1e-5"_s};
    for (const QString& expression : formulas) {
        const CFormu formula(QString(), expression, QString());
        for (const QString& a : values) {
            const formu::ValueMap bound {{u"a"_s, a}, {u"b"_s, u"7"_s}};
            const QString shown = formula.GetStringByParam(bound);
            EXPECT_EQ(readAsWritten(shown), formula.GetCalResult(bound))
                << expression.toStdString() << " with a = " << a.toStdString() << " shows " << shown.toStdString();
        }
    }
}

TEST(VarValue, NumbersWithExponentsAndAtTheEndsOfTheRangeCountAsBefore)
{
    // A number with an exponent is a number; a formula cell has no exponents, so it cannot be
    // part of a calculation, and the shown formula has it in plain decimals: 1e308 as all its
    // 309 digits, the smallest number as 323 zeros after the point, each read back exactly.
    const QString numbers[] = {u"1e308"_s, u"1.7976931348623157e308"_s, u"-1.7976931348623157E+308"_s,
                               u"4.9406564584124654e-324"_s, u"-4.9406564584124654e-324"_s,
                               u"2.2250738585072014e-308"_s, u"1.5E3"_s, u"1e3"_s, u"-2.5e2"_s, u"1e20"_s,
                               u"1e-5"_s, u"0"_s, u"-0"_s, u"0e5"_s, u"18446744073709551617"_s};
    const CFormu identity(QString(), u"x"_s, QString());
    for (const QString& text : numbers) {
        SCOPED_TRACE(text.toStdString());
        const CVarValue value(text);
        EXPECT_EQ(value.GetKind(), CVarValue::Number);
        EXPECT_EQ(value.GetValue(), platform::wtof(text)) << "read as it was read before";
        const formu::ValueMap bound {{u"x"_s, text}};
        EXPECT_EQ(identity.GetCalResult(bound), value.GetValue() == 0 ? 0.0 : value.GetValue());
        const QString shown = identity.GetStringByParam(bound);
        EXPECT_FALSE(shown.contains(u'e', Qt::CaseInsensitive)) << shown.toStdString();
        EXPECT_EQ(readAsWritten(shown), value.GetValue()) << shown.toStdString();
    }
    EXPECT_EQ(identity.GetStringByParam({{u"x"_s, u"1e308"_s}}).size(), 309);
    const struct {
        QString text;
        CVarValue::Kind kind;
    } refused[] = {
        {u"1e400"_s, CVarValue::NotAValue},    // beyond a double
        {u"10^400"_s, CVarValue::NotAValue},   // computes to infinity
        {u"2*1e-5"_s, CVarValue::NotAValue},   // an exponent inside a calculation
        {u"1/0"_s, CVarValue::Calculation},    // counts 0, as the same text in a formula cell does
    };
    for (const auto& c : refused)
        EXPECT_EQ(CVarValue(c.text).GetKind(), c.kind) << c.text.toStdString();
}

TEST(VarValue, TextsThatAreNoValueAreRefusedWithTheReason)
{
    const QString texts[] = {u"L1*100"_s, u"L1"_s, u"1..2"_s, u"1.2.3"_s, u"400+"_s, u"(400"_s, u"2.5mm"_s,
                             u"厚"_s, u"400＋100"_s};
    for (const QString& text : texts) {
        const CVarValue value(text);
        EXPECT_FALSE(value.IsValue()) << text.toStdString();
        const QString refusal = value.GetRefusal(u"a"_s);
        EXPECT_TRUE(refusal.contains(u"不是数值"_s)) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(u"“a”"_s) && refusal.contains(u"“"_s + text + u"”"_s)) << refusal.toStdString();
        // Stored in a project before, it keeps the reading of its leading number.
        EXPECT_EQ(value.GetValue(), platform::wtof(text)) << text.toStdString();
        EXPECT_EQ(value.GetShownText(), text);
    }
    for (const QString& blank : {QString(), u"  "_s}) {
        const CVarValue value(blank);
        EXPECT_FALSE(value.IsValue());
        EXPECT_TRUE(value.GetRefusal(u"b"_s).contains(u"“b”的值是空的，不是数值"_s));
    }
    EXPECT_TRUE(CVarValue(u"400+100"_s).GetRefusal(u"a"_s).isEmpty());
}
