/*
 * Checks the stored form of CMyVariant and CShpCalFunc against bytes put together by hand, then
 * loads those bytes and compares the fields. Because the expected bytes are spelled out, a changed
 * field order, class name or schema number fails here even when storing and loading still agree
 * with each other.
 */
#include "IroncatTestSupport.h"

#include "ironcat/model/Unit.h"
#include "ironcat/model/ValueClasses.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ironcattest;

namespace {

TEST(ValueClasses, VariantRoundTripKeepsClassesAndOrder)
{
    CMyVariant variant;
    auto one = std::make_unique<COneVal>();
    one->m_value = 2.5;
    auto range = std::make_unique<CRangeVal>();
    range->m_first = 1;
    range->m_second = 2;
    range->m_third = 0.5;
    variant.m_values.Add(std::move(one));
    variant.m_values.Add(std::move(range));

    const QByteArray bytes = storeBytes([&](platform::CArchive& ar) { ar << &variant; });
    // Storing through a pointer puts the class before the fields. The 2 is the element count, and
    // the elements follow in the order of the Add calls, each with its own class.
    const QByteArray expected = newClass(1, "CMyVariant") + word(2) + newClass(1, "COneVal") + real(2.5) +
                                newClass(1, "CRangeVal") + real(1) + real(2) + real(0.5);
    EXPECT_EQ(bytes, expected);

    std::unique_ptr<CMyVariant> loaded;
    EXPECT_EQ(loadBytes(bytes, [&](platform::CArchive& ar) { loaded = ar.ReadOwned<CMyVariant>(); }), 0u);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->m_values.GetSize(), 2);
    auto* first = dynamic_cast<COneVal*>(loaded->m_values.GetAt(0));
    auto* second = dynamic_cast<CRangeVal*>(loaded->m_values.GetAt(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_value, 2.5);
    EXPECT_EQ(second->m_first, 1);
    EXPECT_EQ(second->m_second, 2);
    EXPECT_EQ(second->m_third, 0.5);
}

TEST(ValueClasses, FunctionKeepsSharedUnit)
{
    CShpCalFunc func;
    func.m_name = u"面积"_s;
    func.m_unit = UNIT::CUnitFactory::GetObj().GetPtrUnit(u"kg/m"_s);
    const QByteArray bytes = storeBytes([&](platform::CArchive& ar) { ar << &func; });
    EXPECT_EQ(bytes, newClass(1, "CShpCalFunc") + text(u"面积"_s) + text(u"kg/m"_s));
    std::unique_ptr<CShpCalFunc> loaded;
    loadBytes(bytes, [&](platform::CArchive& ar) { loaded = ar.ReadOwned<CShpCalFunc>(); });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_name, u"面积"_s);
    // The bytes hold only the text kg/m, so loading has to arrive at the same m_unit from that
    // text.
    EXPECT_EQ(loaded->m_unit, func.m_unit);

    // A function made by its class has no unit and stores the empty text.
    CShpCalFunc bare;
    // Serialize called directly writes the fields alone, without the class that the pointer form
    // above puts first.
    EXPECT_EQ(storeBytes([&](platform::CArchive& ar) { bare.Serialize(ar); }), text(QString()) + text(QString()));
}

} // namespace
