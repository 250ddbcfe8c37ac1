/*
 * Checks result rows at the level of stored bytes, cell edits and totals. Rows in older layouts
 * are built from byte pieces, read by their own class, upgraded step by step to CSSResult60 and
 * compared field by field with hand-written expectations; damaged input has to throw. Current rows
 * have to write back the bytes they were read from, and a row typed cell by cell has to store the
 * same form. The fixture's angle library supplies coefficients, and its pass recorder keeps what a
 * row reports when totalled.
 */
#include "RowsTestSupport.h"
#include "ironcat/library/MatGrade.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/rows/StlStructResult.h"
#include "platform/archive/CException.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace rowtest;

namespace {

class ResultRows : public RowFixture {};

// One unit for each of the five quantity kinds; the angle has a coefficient for the first two
// only.
const QStringList kAngleUnits {u"kg/m"_s, u"m2/m"_s, QString(), QString(), QString()};

// A row as stored in one of the older layouts and what it must read back as.
struct OldRow {
    const char* name;
    QString className;
    QByteArray data;
    // True where the upgraded row has to carry the id of the node first created for reading, false
    // where it must carry another.
    bool keepsId;
    bool locked;
    QString rowName, memo, grade, count;
    double massPerMetre, areaPerMetre;
    // An empty area formula has to stay empty in the row, while its amount follows the mass
    // formula, as in 6 * 2 * 0.194 = 2.328.
    QString massFormula, areaFormula;
    double mass, area;
};

std::vector<OldRow> oldRows()
{
    const QByteArray angle2 = spec2(u"角钢"_s, u"L50×5"_s, u"kg/m"_s, u"m2/m"_s, 7.85, 0.194);
    // Other cases pick entries by position, [0] for cutting short and [3] for the nine cells, so
    // the order matters. The ten-cell row stores 8 kg/m and 96.00 but expects the library's 7.85
    // and 94.2; the eleven-cell row's specification is unknown to the library and keeps its own
    // 2.83.
    return {
        {"CSSResult55", u"CSSResult55"_s,
         byte(1) + text(u"梁1"_s) + text(u"备注"_s) + text(u"Q235"_s) + text(u"2"_s) +
             spec5(u"角钢"_s, u"L50×5"_s, kAngleUnits, {7.85, 0.194, 0, 0, 0}) +
             quantityList({{0, u"6"_s, 94.2}, {1, QString(), 2.328}}),
         true, true, u"梁1"_s, u"备注"_s, u"Q235"_s, u"2"_s, 7.85, 0.194, u"6"_s, QString(), 94.2, 2.328},
        // Values stay as stored from here on, even where they no longer fit the formulas.
        {"CSSResult50", u"CSSResult50"_s,
         byte(0) + text(u"柱"_s) + text(QString()) + text(QString()) + text(u"3"_s) + angle2 +
             quantityList({{0, u"2"_s, 47.0}, {1, u"1.5"_s, 0.9}}),
         true, false, u"柱"_s, QString(), QString(), u"3"_s, 7.85, 0.194, u"2"_s, u"1.5"_s, 47.0, 0.9},
        {"CSSResult35", u"CSSResult35"_s,
         byte(1) + text(QString()) + text(u"m"_s) + text(u"Q345"_s) + text(u"2"_s) + angle2 + quantity(u"6"_s, 94.2) +
             quantity(QString(), 2.328),
         true, true, QString(), u"m"_s, u"Q345"_s, u"2"_s, 7.85, 0.194, u"6"_s, QString(), 94.2, 2.328},
        // The oldest family: the library gives the coefficients of a nine-cell row again.
        {"CStlStructResult, 9 cells", u"CStlStructResult"_s,
         textArray({QString(), u"角钢"_s, u"L50×5"_s, u"6"_s, u"2"_s, u"7.85"_s, u"kg/m"_s, u"94.20"_s, u"备注"_s}),
         false, false, QString(), u"备注"_s, QString(), u"2"_s, 7.85, 0.194, u"6"_s, QString(), 94.2, 6 * 2 * 0.194},
        // Ten cells: the stored mass coefficient, the library's when it knows the specification.
        {"CStlStructResult2, 10 cells", u"CStlStructResult2"_s,
         textArray({QString(), u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"3"_s, u"4"_s, u"8"_s, u"kg/m"_s, u"96.00"_s,
                    u"注"_s}),
         false, false, QString(), u"注"_s, u"Q235"_s, u"4"_s, 7.85, 0.194, u"3"_s, QString(), 3 * 4 * 7.85,
         3 * 4 * 0.194},
        // Eleven cells carry both coefficients as "value unit" texts.
        {"CStlStructResult2, 11 cells", u"CStlStructResult2"_s,
         textArray({QString(), u"扁钢"_s, u"-60×6"_s, u"Q235"_s, u"2.5"_s, u"2"_s, u"2.83 kg/m"_s, u"14.15"_s,
                    u"0.132 m2/m"_s, u"0.66"_s, u"注"_s}),
         false, false, QString(), u"注"_s, u"Q235"_s, u"2"_s, 2.83, 0.132, u"2.5"_s, QString(), 2.5 * 2 * 2.83,
         2.5 * 2 * 0.132},
    };
}

} // namespace

TEST_F(ResultRows, OlderLayoutsReadBackAsCurrentRows)
{
    for (const OldRow& old : oldRows()) {
        SCOPED_TRACE(old.name);
        std::unique_ptr<ELEMENT::CEleAndRstBase> probe = ELEMENT::CNodeClassRegistry::Singleton().Create(old.className);
        ASSERT_TRUE(probe);
        // Ids are expected in sequence, so the node created next, inside readAndUpgrade, should
        // get the probe's id plus one.
        const std::uint32_t firstId = probe->GetId() + 1;
        probe.reset();

        std::unique_ptr<ELEMENT::CEleAndRstBase> node = readAndUpgrade(old.className, old.data);
        auto* row = dynamic_cast<CSSResult60*>(node.get());
        ASSERT_TRUE(row);
        EXPECT_EQ(row->GetId() == firstId, old.keepsId);
        EXPECT_EQ(row->GetNodeType(), 4u);
        EXPECT_EQ(row->IsLocked(), old.locked);
        EXPECT_EQ(row->GetBindings(), CRstPropVarStrSet::EmptySet());
        const VL_RESULT::CSSResultData& item = row->GetItem();
        EXPECT_EQ(item.GetName(), old.rowName);
        EXPECT_EQ(item.GetMemo(), old.memo);
        EXPECT_EQ(item.Part().GetGrade(), mat_grade::F_MatGrade::Find(old.grade));
        EXPECT_EQ(item.Part().GetCount()->GetText(), old.count);
        const flyweight::CCacheSpec& spec = item.Part().GetSpec().Get();
        EXPECT_EQ(spec.GetProportionValAt(0), old.massPerMetre);
        EXPECT_EQ(spec.GetProportionUnitAt(0), u"kg/m"_s);
        EXPECT_EQ(spec.GetProportionValAt(1), old.areaPerMetre);
        EXPECT_EQ(spec.GetProportionUnitAt(1), u"m2/m"_s);
        const VL_RESULT::CCalItemList& quantities = item.Part().Quantities();
        ASSERT_EQ(quantities.Count(), 2);
        EXPECT_EQ(quantities.KindAt(0), 0);
        EXPECT_EQ(quantities.KindAt(1), 1);
        EXPECT_EQ(quantities.At(0)->GetFormulaText(), old.massFormula);
        EXPECT_EQ(quantities.At(1)->GetFormulaText(), old.areaFormula);
        // For the CSSResult layouts stored amounts are not recomputed: the CSSResult50 row holds
        // 47.0 although 2 * 3 * 7.85 is 47.1.
        EXPECT_DOUBLE_EQ(row->GetValueOfKind(CStatType(0)), old.mass);
        EXPECT_DOUBLE_EQ(row->GetValueOfKind(CStatType(1)), old.area);
        EXPECT_EQ(row->GetClassName(), u"CSSResult60"_s);
    }
}

TEST_F(ResultRows, OldRowsShowTheirCellsAfterTheUpgrade)
{
    const OldRow nineCells = oldRows()[3];
    std::unique_ptr<ELEMENT::CEleAndRstBase> node = readAndUpgrade(nineCells.className, nineCells.data);
    QStringList cells;
    node->GetAllResult(cells);
    // Two quantities give two rows of nine cells. The second holds only the area text, with the
    // mass row's 6 and with 2.328 rounded to 2.33.
    EXPECT_EQ(cells, (QStringList {u"0"_s, QString(), u"角钢"_s, u"L50×5"_s, QString(), u"6"_s, u"2"_s,
                                   u"质量:7.85kg/m*6*2=94.20 kg"_s, u"备注"_s, QString(), QString(), QString(),
                                   QString(), QString(), QString(), QString(), u"面积:0.194m2/m*6*2=2.33 m2"_s,
                                   QString()}));
}

TEST_F(ResultRows, DamagedOldRowsAreRefused)
{
    std::unique_ptr<ELEMENT::CEleAndRstBase> row = ELEMENT::CNodeClassRegistry::Singleton().Create(u"CStlStructResult"_s);
    const QByteArray eightCells = textArray({QString(), u"角钢"_s, u"L50×5"_s, u"6"_s, u"2"_s, u"7.85"_s, u"kg/m"_s,
                                             u"94.20"_s});
    // One cell short of the nine-cell layout; the bad count is an invalid argument, not an archive
    // error.
    EXPECT_THROW(loadBytes(eightCells, [&](platform::CArchive& ar) { row->Serialize(ar); }),
                 platform::CInvalidArgException);
    // A quantity of an unknown kind.
    row = ELEMENT::CNodeClassRegistry::Singleton().Create(u"CSSResult50"_s);
    // The fields before the list are readable but empty, so the kind 7 alone has to cause the
    // exception.
    const QByteArray badKind = byte(0) + text(QString()) + text(QString()) + text(QString()) + text(QString()) +
                               spec2(QString(), QString(), QString(), QString(), 0, 0) +
                               quantityList({{7, QString(), 0}});
    EXPECT_THROW(loadBytes(badKind, [&](platform::CArchive& ar) { row->Serialize(ar); }), platform::CArchiveException);
    // Cut short anywhere.
    const QByteArray whole = oldRows()[0].data;
    // Cuts at 0, 7, 14 and so on include the empty input and stop short of the full length, which
    // would read without error.
    for (qsizetype cut = 0; cut < whole.size(); cut += 7) {
        // A fresh row each time keeps fields from a partial read out of the next one.
        row = ELEMENT::CNodeClassRegistry::Singleton().Create(u"CSSResult55"_s);
        EXPECT_THROW(loadBytes(whole.left(cut), [&](platform::CArchive& ar) { row->Serialize(ar); }),
                     platform::CArchiveException)
            << cut;
    }
}

TEST_F(ResultRows, CurrentRowsStoreWhatTheyReadByteForByte)
{
    // The stored mass fits its formula, 6*2 times the count 2 times 7.85 = 188.4, while the area
    // 2.328 does not (it would be 4.656); both have to come back untouched.
    const QByteArray item = byte(1) + text(u"梁1"_s) + text(u"备注"_s) + text(u"Q235"_s) + text(u"2"_s) +
                            spec5(u"角钢"_s, u"L50×5"_s, kAngleUnits, {7.85, 0.194, 0, 0, 0}) +
                            quantityList({{0, u"CFormuVarString$L*2$6*2"_s, 188.4}, {1, QString(), 2.328}});
    const QByteArray bindings = word(2) + ironcattest::newClass(1, "CRstPropVarStr_Type") + text(u"k"_s) +
                                ironcattest::newClass(1, "CRstPropVarStr_Spec") + text(u"t*2"_s);
    for (const QByteArray& data : {item + word(0), item + bindings}) {
        std::unique_ptr<ELEMENT::CEleAndRstBase> row = readAndUpgrade(u"CSSResult60"_s, data);
        ASSERT_TRUE(row);
        EXPECT_EQ(stored(*row), data);
        // A clone keeps the id of its source instead of getting a new one, and stores the same
        // bytes.
        std::unique_ptr<ELEMENT::CEleAndRstBase> copy = row->Clone();
        EXPECT_EQ(copy->GetId(), row->GetId());
        EXPECT_EQ(stored(*copy), data);
    }
}

TEST_F(ResultRows, ATypedRowStoresItsItemAndAnEmptyBindingSet)
{
    CSSResult60 row;
    // Column 7 is missing because it holds the computed result, and column 0 because it shows the
    // lock.
    for (const auto& [col, typed] : std::vector<std::pair<int, QString>> {
             {1, u"梁"_s}, {2, u"角钢"_s}, {3, u"L50×5"_s}, {4, u"Q235"_s}, {5, u"6"_s}, {6, u"2"_s}, {8, u"注"_s}})
        EXPECT_TRUE(row.SetCellText(0, col, typed)) << col;
    // Bytes are compared, so the doubles have to agree to the last bit; the memo, typed last, is
    // stored right after the name.
    const QByteArray expected = byte(0) + text(u"梁"_s) + text(u"注"_s) + text(u"Q235"_s) + text(u"2"_s) +
                                spec5(u"角钢"_s, u"L50×5"_s, kAngleUnits, {7.85, 0.194, 0, 0, 0}) +
                                quantityList({{0, u"6"_s, 6 * 2 * 7.85}, {1, QString(), 6 * 2 * 0.194}}) + word(0);
    EXPECT_EQ(stored(row), expected);
}

TEST_F(ResultRows, ALockedRowRefusesEditsButStillTotalsAndFollowsTheLibrary)
{
    CSSResult60 row;
    row.SetCellText(0, 2, u"角钢"_s);
    row.SetCellText(0, 3, u"L50×5"_s);
    row.SetCellText(0, 5, u"6"_s);
    row.SetCellText(0, 6, u"2"_s);
    // The lock comes last because a locked row takes no more typing.
    row.SetLock(true);
    QStringList before;
    row.GetAllResult(before);
    const QByteArray bytesBefore = stored(row);

    // Eight columns of the first row and one cell of the second make the nine messages expected
    // below.
    for (int col = 1; col <= 8; ++col)
        EXPECT_FALSE(row.SetCellText(0, col, u"5"_s)) << col;
    EXPECT_FALSE(row.SetCellText(1, 5, u"5"_s));
    EXPECT_EQ(takeMessages(), QStringList(9, u"该项被锁定，不能操作"_s));
    EXPECT_EQ(stored(row), bytesBefore);
    QStringList after;
    row.GetAllResult(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(after[0], u"1"_s);

    // The factor 3 multiplies each amount: 94.2 becomes 282.6 and 2.328 becomes 6.984. The grade
    // line is empty because none was typed.
    row.TotalWalk(3.0, CStatTypeArray({1, 1}));
    EXPECT_EQ(pass.lines, (QStringList {u"grade "_s, u"type 角钢"_s, u"spec [L50×5]"_s,
                                        QStringLiteral("amount 0 %1").arg(6 * 2 * 7.85 * 3),
                                        u"commit"_s, QStringLiteral("amount 1 %1").arg(6 * 2 * 0.194 * 3),
                                        u"commit"_s}));

    // A lock holds off edits, not the library: after the refresh the mass is 6 * 2 * 8.0 = 96
    // although the row is still locked.
    library.massPerMetre = 8.0;
    row.RefreshCacheSpec();
    EXPECT_DOUBLE_EQ(row.GetValueOfKind(CStatType(0)), 6 * 2 * 8.0);

    row.SetLock(false);
    EXPECT_TRUE(row.SetCellText(0, 6, u"1"_s));
    EXPECT_DOUBLE_EQ(row.GetValueOfKind(CStatType(0)), 6 * 8.0);
}

TEST_F(ResultRows, RowsWithoutSpecificationReportNothing)
{
    CSSResult60 row;
    EXPECT_TRUE(row.IsEmpty());
    // With no specification the walk calls no sink, not even for the grade.
    row.TotalWalk(1.0, CStatType(0));
    EXPECT_TRUE(pass.lines.isEmpty());
    EXPECT_EQ(row.GetColCount(), 9);
}

TEST_F(ResultRows, TemplateRowsAreTypedCellByCell)
{
    // The texts fill columns 1 to 6 in order, name first, since column 0 is the lock.
    const std::unique_ptr<CSSResult60> row =
        CSSResult60::NewTemplateRow({u"腹板"_s, u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s});
    QStringList cells;
    row->GetAllResult(cells);
    EXPECT_EQ(cells.mid(0, 8), (QStringList {u"0"_s, u"腹板"_s, u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s,
                                             u"质量:7.85kg/m*6*2=94.20 kg"_s}));
    EXPECT_DOUBLE_EQ(row->GetValueOfKind(CStatType(1)), 6 * 2 * 0.194);
}
