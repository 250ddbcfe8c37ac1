/*
 * Exercises the supplement items, one for each kind of directly entered quantity. Each class
 * offers a shared, empty prototype; WithFormula derives a filled item from it, and Save writes the
 * formula text alone. Loading therefore starts from the prototype of the wanted class, which
 * supplies the type that the bytes lack.
 */
#include "LedgerbookTestSupport.h"
#include "ledgerbook/model/FormuItem.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {
class FormulaItems : public LedgerFixture {};
}

TEST_F(FormulaItems, SupplementsNameTheirKindAndStartEmpty)
{
    const FormuItemPtr prototypes[] = {CSupplementMass::Prototype(), CSupplementArea::Prototype(),
                                       CSupplementVolume::Prototype(), CSupplementCount::Prototype(),
                                       CSupplementLength::Prototype()};
    const std::pair<QString, QString> texts[] = {
        {u"补充质量(kg)"_s, u"已知质量直接在这里输入"_s}, {u"补充面积(m2)"_s, u"已知面积直接在这里输入"_s},
        {u"补充体积(m3)"_s, u"已知体积直接在这里输入"_s}, {u"补充计数"_s, u"已知计数直接在这里输入"_s},
        {u"补充长度(m)"_s, u"已知长度直接在这里输入"_s}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(prototypes[i]->GetName(), texts[i].first);
        EXPECT_EQ(prototypes[i]->GetDescription(), texts[i].second);
        EXPECT_EQ(prototypes[i]->GetFormula(), VL_RESULT::CFormulateFcty::Empty());
        EXPECT_EQ(prototypes[i]->ReplaceName(u"a+b"_s), u"a+b"_s);
    }
    // A later call returns the same object, so prototypes can be compared by pointer.
    EXPECT_EQ(CSupplementMass::Prototype(), prototypes[0]);
}

TEST_F(FormulaItems, SaveAndLoadKeepTheClassAndTheFormula)
{
    const FormuItemPtr mass = CSupplementMass::Prototype()->WithFormula(
        VL_RESULT::CFormulateFcty::Singleton().Create(u"100"_s));
    EXPECT_EQ(mass->GetFormula()->GetValue(), 100.0);
    // The prototype is shared, so WithFormula must leave it empty; otherwise later items would
    // start with 100.
    EXPECT_EQ(CSupplementMass::Prototype()->GetFormula(), VL_RESULT::CFormulateFcty::Empty());
    const QByteArray bytes = storeBytes([&](platform::CArchive& ar) { mass->Save(ar); });
    // No class name is stored, which is why Load below is called on the mass prototype.
    EXPECT_EQ(bytes, text(u"100"_s));
    FormuItemPtr loaded;
    loadBytes(bytes, [&](platform::CArchive& ar) { loaded = CSupplementMass::Prototype()->Load(ar); });
    ASSERT_TRUE(dynamic_cast<const CSupplementMass*>(loaded.get()));
    EXPECT_EQ(loaded->GetFormula()->GetValue(), 100.0);
    const FormuItemPtr clone = loaded->Clone();
    // A clone shares the formula object instead of copying it.
    EXPECT_EQ(clone->GetFormula(), loaded->GetFormula());
    EXPECT_EQ(clone->GetName(), u"补充质量(kg)"_s);
}
