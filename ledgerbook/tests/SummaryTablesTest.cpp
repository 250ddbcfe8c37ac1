/*
 * Exercises the grouping tree, the text joiner and three summary tables, with the sample project's
 * amounts worked out by hand. Records from the project are grouped by type, specification, grade
 * or category, then printed as rows that the cases read back as texts. The tables are singletons,
 * and options, the current node and stale flags are shared state that decides what they show, so
 * the order of setting and reading matters. The last case adds up rows of the catalogue's tables
 * and holds them to one total.
 */
#include "ReportTablesTestSupport.h"
#include "ledgerbook/reports/GroupTree.h"
#include "ledgerbook/reports/JoinedText.h"
#include "ledgerbook/reports/StlSTotalTbl.h"
#include "ledgerbook/reports/TotalTblByGrade.h"
#include "ledgerbook/reports/TypeTotalTbl.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

using reporttest::allRows;
using reporttest::columnHeads;
using reporttest::printRows;

class SummaryTables : public reporttest::ReportFixture {};

// Records what the summary pane is shown.
class RecordingTotalPage : public report::ITotalPageView {
public:
    int GetKindSelection() const override { return selection; }
    void ClearList() override { lines << u"clear"_s; }
    void InsertLine(int row, const QString& typeSpec, const QString& grade, const QString& value) override
    {
        lines << QString::number(row) + u'|' + typeSpec + u'|' + grade + u'|' + value;
    }
    int selection = 0;
    QStringList lines;
};

} // namespace

TEST(GroupTree, LeavesComeOutSortedByTheirKeysWithSummedAmounts)
{
    CGroupTree tree(2);
    const CStatType mass(0);
    tree.Add({u"b"_s, u"y"_s}, CStatTypeAmount(mass, 1));
    tree.Add({u"a"_s, u"z"_s}, CStatTypeAmount(mass, 2));
    tree.Add({u"b"_s, u" "_s}, CStatTypeAmount(mass, 3));
    tree.Add({u"b"_s, u"y"_s}, CStatTypeAmount(mass, 4));
    tree.Add({u"A"_s, u"x"_s}, CStatTypeAmount(mass, 5));
    // Five records make four leaves, since b/y occurs twice and sums to 1 + 4 = 5.
    EXPECT_EQ(tree.GetLeafCount(), 4);
    QStringList seen;
    for (CGroupLeaf* leaf = tree.First(); leaf; leaf = tree.Next()) {
        QStringList keys;
        // GetPath refers to the leaf last returned by First or Next, so it is called before moving
        // on.
        tree.GetPath(keys);
        seen << keys.join(u'/') + u'=' + leaf->GetAmounts().GetVal(mass);
    }
    // Keys sort by character code: A comes before a, and a blank before y, whatever the order of
    // adding.
    EXPECT_EQ(seen, (QStringList {u"A/x=5"_s, u"a/z=2"_s, u"b/ =3"_s, u"b/y=5"_s}));
    EXPECT_EQ(tree.Next(), nullptr);
    tree.Clear();
    EXPECT_EQ(tree.GetLeafCount(), 0);
    EXPECT_EQ(tree.First(), nullptr);
}

TEST(GroupTree, RepeatedKeysAddToTheirOwnLeafAlsoAfterTheTreeWasCleared)
{
    CGroupTree tree(2);
    const CStatType mass(0), area(1);
    tree.Add({u"b"_s, u"y"_s}, CStatTypeAmount(mass, 1));
    // Another kind for the same keys joins the existing leaf without touching its mass.
    tree.Add({u"b"_s, u"y"_s}, CStatTypeAmount(area, 2));
    tree.Add({u"b"_s, u"z"_s}, CStatTypeAmount(mass, 3));
    tree.Add({u"b"_s, u"y"_s}, CStatTypeAmount(mass, 4));
    EXPECT_EQ(tree.GetLeafCount(), 2);
    ASSERT_NE(tree.First(), nullptr);
    EXPECT_EQ(tree.First()->GetAmounts().GetVal(mass), u"5"_s);
    EXPECT_EQ(tree.First()->GetAmounts().GetVal(area), u"2.00"_s);

    tree.Clear();
    // A leaf remembered from before Clear must not be reused: the result is 7, not 5 + 7 = 12.
    tree.Add({u"b"_s, u"y"_s}, CStatTypeAmount(mass, 7));
    EXPECT_EQ(tree.GetLeafCount(), 1);
    ASSERT_NE(tree.First(), nullptr);
    EXPECT_EQ(tree.First()->GetAmounts().GetVal(mass), u"7"_s);
}

TEST(GroupTree, KeysOfEqualTextMeetInOneLeafWhereverTheTextLives)
{
    // Each record's keys are new texts that die after it, so a later text may take the place
    // of an earlier one with other content; shared texts come in between.
    CGroupTree tree(2);
    const CStatType mass(0);
    const QString shared[] = {u"2"_s, u"7"_s};
    std::map<QString, double> expected;
    for (int i = 0; i < 400; ++i) {
        // A new string in each round, while second refers to a shared one; equality has to go by
        // content, not by address.
        const QString first = QString::number(i % 5);
        const QString& second = shared[static_cast<std::size_t>(i % 2)];
        tree.Add({first, second}, CStatTypeAmount(mass, i));
        // The expected sums use the same two remainders: ten pairs, 40 records each. Leaf 0/2
        // collects 0, 10 and so on up to 390, in all 7800.
        expected[first + u'/' + second] += i;
    }
    ASSERT_EQ(tree.GetLeafCount(), 10);
    for (CGroupLeaf* leaf = tree.First(); leaf; leaf = tree.Next()) {
        QStringList keys;
        tree.GetPath(keys);
        EXPECT_EQ(leaf->GetAmounts().GetVal(mass), mass.DoFraction(expected[keys.join(u'/')])) << keys.join(u'/').toStdString();
    }
}

TEST(JoinedText, EveryPairJoinsToItsOwnTextAmongManyRecentOnes)
{
    CJoinedText joined(u" ");
    const QString grades[] = {u"Q235"_s, u"Q345"_s, QString()};
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 600; ++i) {
            // 301 and 3 share no factor, so the 600 values of i in a round give 600 different
            // pairs, and later rounds ask for each again.
            const QString spec = u"角钢L"_s + QString::number(i % 301);
            const QString& grade = grades[static_cast<std::size_t>(i % 3)];
            ASSERT_EQ(joined.Join(spec, grade), spec + u' ' + grade) << i;
        }
}

TEST_F(SummaryTables, TitlesAndColumns)
{
    std::vector<double> shares;
    EXPECT_EQ(CStlSTotalTbl::Singleton().GetTitle(), u"汇总表"_s);
    EXPECT_EQ(CStlSTotalTbl::Singleton().GetClassName(), u"CStlSTotalTbl"_s);
    EXPECT_EQ(columnHeads(CStlSTotalTbl::Singleton(), &shares),
              (QStringList {u"序号/6"_s, u"类型规格/6"_s, u"材料牌号/6"_s, u"质量(kg)/6"_s, u"面积(m2)/6"_s}));
    // Shares are widths divided by their sum, 0.06 + 0.2 + 0.11 and 0.126 for each of two kinds,
    // 0.622 together; the first column gets about 0.096.
    const double sum = 0.06 + 0.2 + 0.11 + 2 * 0.126;
    EXPECT_NEAR(shares[0], 0.06 / sum, 1e-12);
    EXPECT_NEAR(shares[4], 0.126 / sum, 1e-12);

    EXPECT_EQ(CTypeTotalTbl::Singleton().GetTitle(), u"按类别汇总表"_s);
    EXPECT_EQ(CTypeTotalTbl::Singleton().GetClassName(), u"CTypeTotalTbl"_s);
    EXPECT_EQ(columnHeads(CTypeTotalTbl::Singleton()),
              (QStringList {u"序号/6"_s, u"类型规格/6"_s, u"材料牌号/6"_s, u"质量(kg)/6"_s, u"面积(m2)/6"_s}));

    EXPECT_EQ(CTotalTblByGrade::Singleton().GetTitle(), u"按材质汇总表"_s);
    EXPECT_EQ(CTotalTblByGrade::Singleton().GetClassName(), u"CTotalTblByGrade"_s);
    shares.clear();
    EXPECT_EQ(columnHeads(CTotalTblByGrade::Singleton(), &shares),
              (QStringList {u"序号/6"_s, u"材质/6"_s, u"质量(kg)/6"_s, u"面积(m2)/6"_s}));
    // The by-grade table has one text column of 0.29 and two kinds that make up 0.26, so that
    // column takes about 0.475 of the width.
    EXPECT_NEAR(shares[1], 0.29 / (0.06 + 0.29 + 0.26), 1e-12);
    // The list type is spelled out because the three addresses have different types and could not
    // be deduced to one.
    for (IStatObj* table : std::initializer_list<IStatObj*> {&CStlSTotalTbl::Singleton(), &CTypeTotalTbl::Singleton(),
                                                             &CTotalTblByGrade::Singleton()})
        EXPECT_EQ(table->GetTotalRowCount(), 0);

    // Without chosen kinds only the fixed columns remain.
    CReportTblOpt::Singleton().SetStatType({});
    // Five columns less the two kinds. The by-grade table goes from four to two.
    EXPECT_EQ(CStlSTotalTbl::Singleton().GetColCount(), 3);
    EXPECT_EQ(columnHeads(CStlSTotalTbl::Singleton()).size(), 3);
    EXPECT_EQ(CTotalTblByGrade::Singleton().GetColCount(), 2);
}

// Each table splits the same project: 50 + 240 + 40 = 330 by grade, and 50 + 0 + 280 by category;
// the category areas 1.00 - 0.60 + 6.40 give the same 6.80.
TEST_F(SummaryTables, TheSampleProjectTotalsAsComputedByHand)
{
    buildSample();
    CStlSTotalTbl& summary = CStlSTotalTbl::Singleton();
    EXPECT_EQ(summary.GetRowCount(), 4);
    EXPECT_EQ(printRows(summary, 0, 4).rows,
              (std::vector<QStringList> {{u"1"_s, u"角钢 L50×5"_s, u" "_s, u"50"_s, u"1.00"_s},
                                         {u"2"_s, u"角钢 L50×5"_s, u"Q235"_s, u"240"_s, u"4.80"_s},
                                         {u"3"_s, u"钢板 -10"_s, u"Q345"_s, u"40"_s, u"1.00"_s},
                                         {u" "_s, u" "_s, u"工程总计:"_s, u"330"_s, u"6.80"_s}}));
    // A page holding only the grand-total row.
    EXPECT_EQ(printRows(summary, 3, 10).rows,
              (std::vector<QStringList> {{u" "_s, u" "_s, u"工程总计:"_s, u"330"_s, u"6.80"_s}}));
    // The end row is exclusive, so 1 to 1 is an empty page.
    EXPECT_TRUE(printRows(summary, 1, 1).rows.empty());

    EXPECT_EQ(allRows(CTotalTblByGrade::Singleton()),
              (std::vector<QStringList> {{u"1"_s, u" "_s, u"50"_s, u"1.00"_s},
                                         {u"2"_s, u"Q235"_s, u"240"_s, u"4.80"_s},
                                         {u"3"_s, u"Q345"_s, u"40"_s, u"1.00"_s}}));
    // A page that starts further down keeps the row numbers of the whole table: the first row
    // shown is 2.
    EXPECT_EQ(printRows(CTotalTblByGrade::Singleton(), 1, 2).rows,
              (std::vector<QStringList> {{u"2"_s, u"Q235"_s, u"240"_s, u"4.80"_s}}));

    // Categories sort by their text; 柱's deduction cancels its angle's mass.
    EXPECT_EQ(allRows(CTypeTotalTbl::Singleton()),
              (std::vector<QStringList> {{u"1"_s, u"未指定"_s, u""_s, u"50"_s, u"1.00"_s},
                                         {u" "_s, u"角钢 L50×5"_s, u" "_s, u"50"_s, u"1.00"_s},
                                         {u"2"_s, u"柱"_s, u""_s, u"0"_s, u"-0.60"_s},
                                         {u" "_s, u"角钢 L50×5"_s, u"Q235"_s, u"120"_s, u"2.40"_s},
                                         {u" "_s, u"钢板 -10"_s, u"Q345"_s, u"-120"_s, u"-3.00"_s},
                                         {u"3"_s, u"梁"_s, u""_s, u"280"_s, u"6.40"_s},
                                         {u" "_s, u"角钢 L50×5"_s, u"Q235"_s, u"120"_s, u"2.40"_s},
                                         {u" "_s, u"钢板 -10"_s, u"Q345"_s, u"160"_s, u"4.00"_s}}));
}

TEST_F(SummaryTables, OnlyTheCurrentNodeWhenNotSelectingAll)
{
    buildSample();
    // Both settings are needed: with selecting all switched off, the current node decides which
    // records are taken. The total row follows it, 120 - 120 = 0 and 2.40 - 3.00 = -0.60.
    CReportTblOpt::Singleton().SetSelectAll(false);
    setCurrentNode(b2);
    // B2 under A (*2) with its own *3.
    EXPECT_EQ(allRows(CStlSTotalTbl::Singleton()),
              (std::vector<QStringList> {{u"1"_s, u"角钢 L50×5"_s, u"Q235"_s, u"120"_s, u"2.40"_s},
                                         {u"2"_s, u"钢板 -10"_s, u"Q345"_s, u"-120"_s, u"-3.00"_s},
                                         {u" "_s, u" "_s, u"工程总计:"_s, u"0"_s, u"-0.60"_s}}));
}

TEST_F(SummaryTables, DroppedAndEmptyRecords)
{
    // Zero amounts never reach the summary; the by-grade table keeps a zero amount's grade, and
    // the by-category table keeps what the summary keeps.
    CStlStructEle2* b = member(root(), u"B"_s, 1, u"梁"_s);
    // A formula of 0 gives an exact zero, which the summary leaves out but the by-grade table
    // still lists under Q390.
    typedRow(b, u"角钢"_s, u"L50×5"_s, u"Q390"_s, u"0"_s, u"1"_s);
    // Small but not zero: it prints as 0 and keeps its row in all three tables.
    typedRow(b, u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"0.00005"_s, u"1"_s);
    EXPECT_EQ(allRows(CStlSTotalTbl::Singleton()),
              (std::vector<QStringList> {{u"1"_s, u"角钢 L50×5"_s, u"Q235"_s, u"0"_s, u"0"_s},
                                         {u" "_s, u" "_s, u"工程总计:"_s, u"0"_s, u"0"_s}}));
    EXPECT_EQ(allRows(CTotalTblByGrade::Singleton()),
              (std::vector<QStringList> {{u"1"_s, u"Q235"_s, u"0"_s, u"0"_s}, {u"2"_s, u"Q390"_s, u"0"_s, u"0"_s}}));
    // 0.0005 kg was dropped by the old 0.001 threshold, which made the tables disagree.
    EXPECT_EQ(allRows(CTypeTotalTbl::Singleton()),
              (std::vector<QStringList> {{u"1"_s, u"梁"_s, u""_s, u"0"_s, u"0"_s},
                                         {u" "_s, u"角钢 L50×5"_s, u"Q235"_s, u"0"_s, u"0"_s}}));
}

TEST_F(SummaryTables, AnEmptyProjectHasOnlyTheGrandTotalRowWhichPrintsNothing)
{
    EXPECT_EQ(CStlSTotalTbl::Singleton().GetRowCount(), 1);
    EXPECT_TRUE(printRows(CStlSTotalTbl::Singleton(), 0, 1).rows.empty());
    EXPECT_EQ(CTotalTblByGrade::Singleton().GetRowCount(), 0);
    EXPECT_EQ(CTypeTotalTbl::Singleton().GetRowCount(), 0);
}

TEST_F(SummaryTables, TablesFollowEveryChangeAndTheCategoryTableHonoursItsStaleFlag)
{
    buildSample();
    CStlSTotalTbl& summary = CStlSTotalTbl::Singleton();
    CTypeTotalTbl& byCategory = CTypeTotalTbl::Singleton();
    CReportCatalogue::Singleton().SetAllStale(true);
    // Asking for the row count brings the summary up to date and clears its flag. The category
    // table gives its rows too but leaves its own flag set.
    EXPECT_EQ(summary.GetRowCount(), 4);
    EXPECT_FALSE(summary.IsStale());
    EXPECT_EQ(byCategory.GetRowCount(), 8);
    EXPECT_TRUE(byCategory.IsStale());

    typedRow(b3, u"钢板"_s, u"-10"_s, u"Q235"_s, u"1"_s, u"1"_s);
    EXPECT_EQ(summary.GetRowCount(), 5);
    EXPECT_EQ(byCategory.GetRowCount(), 9);

    // Not stale: the category table keeps the rows it has.
    byCategory.SetStale(false);
    typedRow(b3, u"钢板"_s, u"-10"_s, u"Q390"_s, u"1"_s, u"1"_s);
    EXPECT_EQ(byCategory.GetRowCount(), 9);
    CReportCatalogue::Singleton().SetAllStale(true);
    EXPECT_EQ(byCategory.GetRowCount(), 10);
    EXPECT_TRUE(summary.IsStale());
    EXPECT_EQ(summary.GetRowCount(), 6);
    EXPECT_FALSE(summary.IsStale());

    // Option changes the document does not report still show.
    CReportTblOpt::Singleton().SetStatType({1});
    EXPECT_EQ(allRows(CTotalTblByGrade::Singleton())[0], (QStringList {u"1"_s, u" "_s, u"50"_s}));
    // The first 50 plus the two plates typed above, 80 each, make 210.
    EXPECT_EQ(allRows(byCategory)[0], (QStringList {u"1"_s, u"未指定"_s, u""_s, u"210"_s}));
}

TEST_F(SummaryTables, TheSummaryPaneShowsTheCurrentComponentsItemsForTheChosenKind)
{
    buildSample();
    RecordingTotalPage page;

    setCurrentNode(b2);
    // Selection 1 shows the area; b2's plate is a deduction and appears negative. Pane rows count
    // from 0, and no grand total is added.
    page.selection = 1;
    CStlSTotalTbl::Singleton().ShowTotalPage(&page);
    EXPECT_EQ(page.lines, (QStringList {u"clear"_s, u"0|角钢 L50×5|Q235|2.40"_s, u"1|钢板 -10|Q345|-3.00"_s}));

    const struct {
        ELEMENT::CEaRCps* node;
        int selection;
    } emptied[] = {{a, 0}, {root(), 0}, {b1, -1}};
    // In these three cases the list is cleared and nothing is inserted: two nodes with a valid
    // kind, and b1 with the selection -1.
    for (const auto& shown : emptied) {
        page.lines.clear();
        setCurrentNode(shown.node);
        page.selection = shown.selection;
        CStlSTotalTbl::Singleton().ShowTotalPage(&page);
        EXPECT_EQ(page.lines, QStringList {u"clear"_s}) << shown.selection;
    }
    // A null page must be accepted; there is nothing to compare, so this passes by returning.
    CStlSTotalTbl::Singleton().ShowTotalPage(nullptr);
    setCurrentNode(nullptr);
}

TEST_F(SummaryTables, TotalsAgreeAcrossAllSixTablesOfTheCatalogue)
{
    buildSample();
    const std::vector<IStatObj*>& tables = CReportCatalogue::Singleton().GetTables();
    ASSERT_EQ(tables.size(), 6u);
    EXPECT_EQ(tables[0], &CStlSTotalTbl::Singleton());
    EXPECT_EQ(tables[2], &CTypeTotalTbl::Singleton());
    EXPECT_EQ(tables[4], &CTotalTblByGrade::Singleton());

    // Sums of the mass and area columns (the last two) over the given rows.
    const auto columnSums = [](const std::vector<QStringList>& rows, auto&& counted) {
        std::pair<double, double> sum {0, 0};
        for (const QStringList& row : rows)
            if (counted(row)) {
                // The columns are counted from the end because the tables differ in their number
                // of text columns.
                sum.first += row[row.size() - 2].toDouble();
                sum.second += row[row.size() - 1].toDouble();
            }
        return sum;
    };
    const auto all = [](const QStringList&) { return true; };
    const std::pair<double, double> expected {330, 6.8};
    const std::vector<QStringList> summary = allRows(*tables[0]);
    // Exact comparison works on one row, as "6.80" and 6.8 parse to the same double. Adding
    // several rows can round, hence the tolerance in near.
    EXPECT_EQ(columnSums({summary.back()}, all), expected);
    const auto near = [&](std::pair<double, double> sum, const char* table) {
        EXPECT_NEAR(sum.first, expected.first, 1e-9) << table;
        EXPECT_NEAR(sum.second, expected.second, 1e-9) << table;
    };
    // The last row is the grand total and would double the sums.
    near(columnSums({summary.begin(), summary.end() - 1}, all), "summary rows");
    // A category row already contains its items, so numbered rows and blank-numbered rows are
    // added separately. Each set has to reach the full total alone.
    near(columnSums(allRows(*tables[2]), [](const QStringList& row) { return row[0] != u" "; }), "by category");
    near(columnSums(allRows(*tables[2]), [](const QStringList& row) { return row[0] == u" "; }), "category items");
    near(columnSums(allRows(*tables[4]), all), "by grade");
    const int components = tables[3]->GetRowCount();
    // This table hands its sum out through totals, not as a row.
    near(columnSums({printRows(*tables[3], 0, components).totals}, all), "component subtotal");
    near(columnSums(allRows(*tables[5]), all), "folders");
}
