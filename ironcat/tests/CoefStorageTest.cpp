/*
 * Checks coefficients in three forms: a single one of a fixed kind, a set that keeps its order of
 * adding, and the stored form that takes a set through an archive. A set is turned into the stored
 * form for writing and created from it again after reading. The expected bytes are put together by
 * hand from words, double words and reals, so a change of the file layout fails here.
 */
#include "IroncatTestSupport.h"

#include "ironcat/model/CoefStorage.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ironcattest;
using Kind = VL_MAT::IDlgControl::Kind;

namespace {

// Serialize serves both directions and is not const; the cast lets the tests pass temporaries for
// storing.
QByteArray storedForm(const CCoefStorage& stored)
{
    return storeBytes([&](platform::CArchive& ar) { const_cast<CCoefStorage&>(stored).Serialize(ar); });
}

TEST(CoefSingle, EachKindAnswersOnlyForItself)
{
    const QString names[] = {u"质量"_s, u"面积"_s, u"体积"_s, u"计数"_s, u"长度"_s};
    for (int kind = 0; kind < 5; ++kind) {
        auto coef = CCoefSingle::Create(kind, 2.5);
        EXPECT_EQ(coef->GetType(), kind);
        // Even for its own kind GetVal answers with the given default; the number is reached
        // through Value, GetProportion or GetAreaRatio.
        EXPECT_EQ(coef->GetVal(ICoefStorage::ToType(kind), -1), -1) << "a single coefficient gives the default";
        EXPECT_EQ(coef->HasProportion(), kind == 0);
        EXPECT_EQ(coef->HasAreaRatio(), kind == 1);
        EXPECT_EQ(coef->GetProportion(-1), kind == 0 ? 2.5 : -1);
        EXPECT_EQ(coef->GetAreaRatio(-1), kind == 1 ? 2.5 : -1);
        // Each setter acts on its own kind alone: kind 0 ends with 7, kind 1 with 8, and the
        // others keep 2.5.
        coef->SetProportion(7);
        coef->SetAreaRatio(8);
        EXPECT_EQ(coef->Value(), kind == 0 ? 7 : (kind == 1 ? 8 : 2.5));
        QStringList list;
        coef->GetNames(&list);
        EXPECT_EQ(list, QStringList {names[kind]});
        // A single coefficient answers with its kind, while a set answers with a position.
        EXPECT_EQ(coef->Find(ICoefStorage::ToType(kind)), kind);
        // The remainder picks another valid kind, wrapping from 4 to 0.
        EXPECT_EQ(coef->Find(ICoefStorage::ToType((kind + 1) % 5)), -1);
    }
    // Kinds run from 0 to 4, so 5 and -1 are the nearest values outside.
    EXPECT_THROW(CCoefSingle::Create(5, 0), platform::CInvalidArgException);
    EXPECT_THROW(CCoefSingle::Create(-1, 0), platform::CInvalidArgException);
}

TEST(CoefAry, SetGetAndListInOrderOfAdding)
{
    CCoefAry set;
    // Area goes in before mass, against the order of the kinds, so the lists show the order of
    // adding and mass is found at position 1.
    set.SetVal(ICoefStorage::area, 0.5);
    set.SetVal(ICoefStorage::mass, 7.85);
    QStringList names, texts;
    std::vector<int> kinds;
    set.GetNames(&names);
    set.GetValTexts(&texts);
    set.GetTypes(&kinds);
    EXPECT_EQ(names, (QStringList {u"面积"_s, u"质量"_s}));
    EXPECT_EQ(texts, (QStringList {u"0.500"_s, u"7.850"_s}));
    EXPECT_EQ(kinds, (std::vector<int> {1, 0}));
    EXPECT_EQ(set.Find(ICoefStorage::mass), 1);
    EXPECT_EQ(set.Find(ICoefStorage::length), -1);
    EXPECT_EQ(set.GetVal(ICoefStorage::length, 9), 9);

    set.Add(ICoefStorage::mass, 100); // present: unchanged
    EXPECT_EQ(set.GetProportion(0), 7.85);
    set.SetProportion(1.5);
    set.SetAreaRatio(0.25);
    set.SetVal(ICoefStorage::volume, 3.0);
    EXPECT_EQ(set.GetProportion(0), 1.5);
    EXPECT_EQ(set.GetAreaRatio(0), 0.25);
    EXPECT_EQ(set.GetVal(ICoefStorage::volume, 0), 3.0);

    // The copy has its own coefficients: removing one from it leaves the original as it was.
    CCoefAry copy = set;
    copy.Remove(ICoefStorage::area);
    EXPECT_FALSE(copy.HasAreaRatio());
    EXPECT_TRUE(set.HasAreaRatio());
    copy.SetAreaRatio(4); // absent: nothing
    EXPECT_EQ(copy.GetAreaRatio(-1), -1);
}

TEST(CoefAry, ExchangeWithDialogControls)
{
    CCoefAry set;
    set.SetVal(ICoefStorage::mass, 7.85);

    FakeControl box(Kind::CheckBox), edit(Kind::Edit);
    // The last argument gives the direction: true fills the control from the set, false reads the
    // control into the set. A check box shows by its tick whether the kind is present, an edit by
    // being enabled.
    set.ExchangeCheck(ICoefStorage::mass, &box, true);
    EXPECT_TRUE(box.checked);
    set.ExchangeCheck(ICoefStorage::area, &edit, true);
    EXPECT_FALSE(edit.enabled);
    set.ExchangeCheck(ICoefStorage::mass, &edit, true);
    EXPECT_TRUE(edit.enabled);

    set.ExchangeVal(ICoefStorage::mass, &edit, true);
    EXPECT_EQ(edit.windowText, u"7.850"_s);
    set.ExchangeVal(ICoefStorage::area, &edit, true);
    EXPECT_EQ(edit.windowText, u"0.000"_s);
    edit.windowText = u"12.5"_s;
    // Area is not in the set yet; reading an enabled edit adds it.
    set.ExchangeVal(ICoefStorage::area, &edit, false);
    EXPECT_EQ(set.GetAreaRatio(-1), 12.5);
    // Text that is no number counts as 0 and replaces the earlier 7.85.
    edit.windowText = u"abc"_s;
    set.ExchangeVal(ICoefStorage::mass, &edit, false);
    EXPECT_EQ(set.GetProportion(-1), 0.0);
    edit.enabled = false;
    edit.windowText = u"3"_s;
    set.ExchangeVal(ICoefStorage::length, &edit, false);
    EXPECT_EQ(set.Find(ICoefStorage::length), -1) << "a disabled edit exchanges nothing";

    // Clearing the tick removes the kind with its value; setting it adds the kind with 0.
    box.checked = false;
    set.ExchangeCheck(ICoefStorage::area, &box, false);
    EXPECT_FALSE(set.HasAreaRatio());
    EXPECT_EQ(set.GetAreaRatio(-1), -1);
    box.checked = true;
    set.ExchangeCheck(ICoefStorage::volume, &box, false);
    EXPECT_EQ(set.GetVal(ICoefStorage::volume, -1), 0.0);
    edit.checked = false;
    set.ExchangeCheck(ICoefStorage::volume, &edit, false); // only check boxes are read back
    // Area was removed, so volume follows mass at position 1.
    EXPECT_EQ(set.Find(ICoefStorage::volume), 1);
}

TEST(CoefStorage, GoldenBytesOfStoredSets)
{
    CCoefAry massArea;
    massArea.SetVal(ICoefStorage::mass, 0.25);
    massArea.SetVal(ICoefStorage::area, 0.62);
    // The layout is a count and the flags, then a count and the coefficients, both indexed by
    // kind. The lists end at the highest kind present, here area, which gives two entries.
    EXPECT_EQ(storedForm(CCoefStorage(&massArea)), word(2) + dword(1) + dword(1) + word(2) + real(0.25) + real(0.62));

    CCoefAry massLength;
    massLength.SetVal(ICoefStorage::length, 2.0);
    massLength.SetVal(ICoefStorage::mass, 7.85);
    // Length is kind 4, so five entries are written, with 0 for the kinds between. That length was
    // added first leaves no trace.
    EXPECT_EQ(storedForm(CCoefStorage(&massLength)),
              word(5) + dword(1) + dword(0) + dword(0) + dword(0) + dword(1) + word(5) + real(7.85) + real(0) + real(0) +
                  real(0) + real(2.0));

    EXPECT_EQ(storedForm(CCoefStorage(nullptr)), word(0) + word(0));

    CCoefStorage put;
    put.Put(ICoefStorage::length, 1.0);
    EXPECT_EQ(put.flags(), (std::vector<std::uint32_t> {0, 0, 0, 0, 1}));
    EXPECT_EQ(put.coefs(), (std::vector<double> {0, 0, 0, 0, 1.0}));
}

TEST(CoefStorage, ReadBackInAscendingKindOrder)
{
    CCoefAry areaMass;
    areaMass.SetVal(ICoefStorage::area, 0.5);
    areaMass.SetVal(ICoefStorage::mass, 7.85);
    // The stored form is indexed by kind, so the order of adding is lost and mass comes back
    // before area.
    const QByteArray bytes = storedForm(CCoefStorage(&areaMass));
    CCoefStorage loaded;
    EXPECT_EQ(loadBytes(bytes, [&](platform::CArchive& ar) { loaded.Serialize(ar); }), 0u);
    const auto set = loaded.CreateCoefAry();
    std::vector<int> kinds;
    set->GetTypes(&kinds);
    EXPECT_EQ(kinds, (std::vector<int> {0, 1}));
    EXPECT_EQ(set->GetProportion(0), 7.85);
    EXPECT_EQ(set->GetAreaRatio(0), 0.5);
}

TEST(CoefStorage, DamagedStoredSets)
{
    // Only a flag of exactly 1 marks a kind.
    CCoefStorage odd;
    // The flag 2 for mass is not counted, but its coefficient still takes up its place, so area
    // stays kind 1.
    loadBytes(word(2) + dword(2) + dword(1) + word(2) + real(4) + real(5),
              [&](platform::CArchive& ar) { odd.Serialize(ar); });
    std::vector<int> kinds;
    odd.CreateCoefAry()->GetTypes(&kinds);
    EXPECT_EQ(kinds, std::vector<int> {1});

    // A flag without its coefficient.
    CCoefStorage missing;
    // Two flags with one coefficient can be read; the mismatch throws only when the set is
    // created.
    loadBytes(word(2) + dword(1) + dword(1) + word(1) + real(4), [&](platform::CArchive& ar) { missing.Serialize(ar); });
    EXPECT_THROW(missing.CreateCoefAry(), platform::CInvalidArgException);

    // More flags than kinds is a format error.
    QByteArray six = word(6);
    for (int i = 0; i < 6; ++i)
        six += dword(1);
    six += word(6);
    for (int i = 0; i < 6; ++i)
        six += real(i);
    CCoefStorage tooMany;
    EXPECT_THROW(loadBytes(six, [&](platform::CArchive& ar) { tooMany.Serialize(ar); }), platform::CArchiveException);
    // The refused flags are not kept in the object.
    EXPECT_TRUE(tooMany.flags().empty());

    // Cut short.
    CCoefStorage cut;
    // The second count promises two coefficients but only one follows, so the archive ends during
    // the read.
    EXPECT_THROW(loadBytes(word(2) + dword(1) + dword(1) + word(2) + real(4), [&](platform::CArchive& ar) { cut.Serialize(ar); }),
                 platform::CArchiveException);
}

} // namespace
