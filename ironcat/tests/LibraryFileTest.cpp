/*
 * Pins the byte layout of a material library archive and checks that types survive a write and a
 * read. The tests fill a CObArray with type objects, turn it into bytes with writeLibrary, and
 * compare these with bytes put together by hand from helpers such as word, text and newClass. The
 * second test then loads the bytes into a fresh array, compares both arrays type by type, and
 * writes the loaded one again to show that nothing changed on the way.
 */
#include "IroncatTestSupport.h"

#include "ironcat/types/BuiltinSections.h"
#include "ironcat/types/PricedCoefMaterial.h"
#include "ironcat/types/TableSections.h"
#include "ironcat/types/UnknownMaterial.h"
#include "platform/archive/CObArray.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ironcattest;

namespace {

std::unique_ptr<CUnknownMaterial> userMaterial(const QString& name, const QString& symbol)
{
    auto material = std::make_unique<CUnknownMaterial>(name, symbol);
    auto* priced = dynamic_cast<CPricedCoefMaterial*>(material->Impl());
    priced->Material().UnitDefCoef().Defaults().Add(ICoefStorage::mass, 1.0);
    priced->SetProportionUnit(u"kg"_s);
    return material;
}

// A library file is one archive with the library's array of types.
QByteArray writeLibrary(const platform::CObArray& types)
{
    // Serialize is not const because the same method also loads, as the round-trip test shows;
    // hence the cast for an array that is only being stored.
    return storeBytes([&](platform::CArchive& ar) { const_cast<platform::CObArray&>(types).Serialize(ar); });
}

TEST(LibraryFile, UserLibraryBytes)
{
    platform::CObArray types;
    auto first = userMaterial(u"网架"_s, u"40"_s);
    first->AddSpec(u"WJ1"_s, u"1"_s, 2.5, 0.5);
    types.Add(std::move(first));
    types.Add(userMaterial(u"螺栓"_s, u"41"_s));

    const QByteArray head = text(u"kg"_s).prepend(word(1)) + word(1) + dword(1) + word(1) + real(1.0);
    // A class is spelled out only where it first appears. CUnknownMaterial gets index 1 there, so
    // the second type names its class as 0x8000 + 1 = 0x8001, and its word(0) stands where the
    // first has its spec count.
    const QByteArray expected = word(2) + newClass(3, "CUnknownMaterial") + text(u"网架"_s) + text(u"40"_s) + head +
                                word(1) + newClass(0, "CMatSpec") + text(u"WJ1"_s) + text(u"1"_s) + word(2) + dword(1) +
                                dword(1) + word(2) + real(2.5) + real(0.5) + text(QString()) + word(0x8001) +
                                text(u"螺栓"_s) + text(u"41"_s) + head + word(0) + text(QString());
    EXPECT_EQ(writeLibrary(types), expected);
}

TEST(LibraryFile, TypesReadBackAsTheSameClassesAndSpecifications)
{
    platform::CObArray types;
    auto angle = std::make_unique<CAngleIron>();
    angle->AddSpec(u"L50×5"_s, u"1"_s, 3.77, 0);
    angle->AddSpec(u"L63×6"_s, u"2"_s, 5.721, 0);
    auto plate = std::make_unique<CArmorPlate>();
    plate->AddSpec(u"δ10"_s, u"10"_s, 78.5, 0);
    std::unique_ptr<CCraneRail> rail;
    // The rail is read from a hand-made archive with its class name and a count of 0, so it starts
    // without specs and ReadOwned passes its ownership to the test.
    loadBytes(newClass(1, "CCraneRail") + word(0), [&](platform::CArchive& ar) { rail = ar.ReadOwned<CCraneRail>(); });
    rail->AddSpec(u"QU100"_s, u"100"_s, 88.96, 0);
    auto user = userMaterial(u"网架"_s, u"40"_s);
    user->AddSpec(u"WJ1"_s, u"1"_s, 2.5, 0.5);
    types.Add(std::move(angle));
    types.Add(std::move(plate));
    types.Add(std::move(rail));
    types.Add(std::move(user));
    types.Add(std::make_unique<CAngleIron>());

    // Classes and objects share one numbering: the angle class is 1, the angle itself 2 and the
    // spec class 3, so the second spec refers to its class as 0x8003.
    const QByteArray bytes = writeLibrary(types);
    // The first type: its class, then its specification objects with their own class.
    EXPECT_TRUE(bytes.startsWith(word(5) + newClass(1, "CAngleIron") + word(2) + newClass(1, "CSpecStlMatShpType") +
                                 text(u"L50×5"_s) + text(u"1"_s) + text(u"kg/m"_s) + single(3.77f) + word(0x8003)));
    // The second angle reuses the class of the first (index 1).
    EXPECT_TRUE(bytes.endsWith(word(0x8001) + word(0)));

    platform::CObArray loaded;
    EXPECT_EQ(loadBytes(bytes, [&](platform::CArchive& ar) { loaded.Serialize(ar); }), 0u);
    ASSERT_EQ(loaded.GetSize(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(loaded.GetAt(i)->GetRuntimeClass(), types.GetAt(i)->GetRuntimeClass()) << i;
        auto* before = dynamic_cast<VL_MAT::IStlMatShpType*>(types.GetAt(i));
        auto* after = dynamic_cast<VL_MAT::IStlMatShpType*>(loaded.GetAt(i));
        ASSERT_TRUE(before && after);
        EXPECT_EQ(after->GetName(), before->GetName()) << i;
        QStringList c1, n1, m1, mu1, a1, au1, c2, n2, m2, mu2, a2, au2;
        before->GetSpecTable(&c1, &n1, &m1, &mu1, &a1, &au1);
        after->GetSpecTable(&c2, &n2, &m2, &mu2, &a2, &au2);
        EXPECT_EQ(c2, c1) << i;
        EXPECT_EQ(n2, n1) << i;
        EXPECT_EQ(m2, m1) << i;
        EXPECT_EQ(mu2, mu1) << i;
        EXPECT_EQ(a2, a1) << i;
    }
    // Values keep their 32-bit form exactly.
    double m = 0, a = 0, v = 0, c = 0, l = 0;
    QString mu, au, vu, cu, lu;
    dynamic_cast<VL_MAT::IStlMatShpType*>(loaded.GetAt(0))->GetAllProportions(u"L63×6"_s, &m, &mu, &a, &au, &v, &vu, &c, &cu, &l, &lu);
    // 5.721 has no exact 32-bit form, so the expected value takes the same detour through float;
    // comparing with the double 5.721 would fail.
    EXPECT_EQ(m, static_cast<double>(5.721f));
    EXPECT_EQ(dynamic_cast<CCraneRail*>(loaded.GetAt(2))->GetAreaRatio(u"QU100"_s), u"0.8"_s);
    EXPECT_EQ(writeLibrary(loaded), bytes);
}

} // namespace
