/*
 * Checks the three calculation sheets, one listing item lines, one components and one folders,
 * against a small sample project with known amounts. The sheets are singletons: a test builds the
 * tree, then asks a sheet for its row count and prints a range of rows, and the subtotal line
 * covers just the rows printed. Amounts already carry the coefficient of the component and of the
 * folders above it. Rows are rebuilt while a sheet is flagged stale, so what a test reads depends
 * on that flag and on the current node.
 */
#include "ReportTablesTestSupport.h"
#include "corestone/services/NumberToText.h"
#include "ledgerbook/reports/CalcSheets.h"

using namespace Qt::StringLiterals;

namespace {

using reporttest::allRows;
using reporttest::columnHeads;
using reporttest::printRows;

class CalcSheets : public reporttest::ReportFixture {};

} // namespace

TEST_F(CalcSheets, TitlesAndColumns)
{
    std::vector<double> shares;
    CStlSDetailTbl& detail = CStlSDetailTbl::Singleton();
    EXPECT_EQ(detail.GetTitle(), u"详细计算书"_s);
    EXPECT_EQ(detail.GetClassName(), u"CStlSDetailTbl"_s);
    EXPECT_EQ(columnHeads(detail, &shares),
              (QStringList {u"序号/2"_s, u"名称/0"_s, u"类型规格牌号/0"_s, u"工程量计算公式/0"_s, u"个数/6"_s,
                            u"计算系数/2"_s, u"构件数/6"_s, u"计算结果/2"_s, u"注释/6"_s}));
    // The shares are quotients, compared with a tolerance because they come from floating-point
    // arithmetic; this column takes 24 of 108 parts.
    EXPECT_NEAR(shares[2], 24.0 / 108, 1e-12);
    EXPECT_EQ(detail.GetColCount(), 9);
    EXPECT_EQ(detail.GetTotalRowCount(), 1);

    shares.clear();
    CElementTbl& components = CElementTbl::Singleton();
    EXPECT_EQ(components.GetTitle(), u"构件计算书"_s);
    EXPECT_EQ(components.GetClassName(), u"CElementTbl"_s);
    EXPECT_EQ(columnHeads(components, &shares), (QStringList {u"序号/2"_s, u"名称/6"_s, u"质量(kg)/6"_s, u"面积(m2)/6"_s}));
    EXPECT_NEAR(shares[0], 0.06 / 0.61, 1e-12);
    EXPECT_EQ(components.GetColCount(), 4);
    EXPECT_EQ(components.GetTotalRowCount(), 1);

    shares.clear();
    CFolderStatObj& folders = CFolderStatObj::Singleton();
    EXPECT_EQ(folders.GetTitle(), u"构件夹计算书"_s);
    EXPECT_EQ(folders.GetClassName(), u"CFolderStatObj"_s);
    EXPECT_EQ(columnHeads(folders, &shares), (QStringList {u"序号/6"_s, u"名称/6"_s, u"质量(kg)/6"_s, u"面积(m2)/6"_s}));
    EXPECT_NEAR(shares[1], 0.29 / 0.61, 1e-12);
    EXPECT_EQ(folders.GetTotalRowCount(), 0);
}

TEST_F(CalcSheets, ComponentAndFolderSheetsOfTheSampleProject)
{
    buildSample();
    // Each component's own totals times its coefficient and its folders': B1 *2, B2 *6, B3 *1.
    CElementTbl& components = CElementTbl::Singleton();
    EXPECT_EQ(components.GetRowCount(), 3);
    reporttest::PrintedRows page = printRows(components, 0, 3);
    EXPECT_EQ(page.rows, (std::vector<QStringList> {{u"1"_s, u"A\\B1"_s, u"280"_s, u"6.40"_s},
                                                    {u"2"_s, u"A\\B2"_s, u"0"_s, u"-0.60"_s},
                                                    {u"3"_s, u"C\\B3"_s, u"50"_s, u"1.00"_s}}));
    // 280 + 0 + 50 = 330 and 6.40 - 0.60 + 1.00 = 6.80: a negative area is deducted, not dropped.
    EXPECT_EQ(page.totals, (QStringList {u"本页构件小计:   "_s, u""_s, u"330"_s, u"6.80"_s}));
    // A later page numbers on and totals only its own rows.
    page = printRows(components, 2, 5);
    // The range runs from row 2 up to, but not including, row 5 and is cut off at the three rows
    // there are.
    EXPECT_EQ(page.rows, (std::vector<QStringList> {{u"3"_s, u"C\\B3"_s, u"50"_s, u"1.00"_s}}));
    EXPECT_EQ(page.totals, (QStringList {u"本页构件小计:   "_s, u""_s, u"50"_s, u"1.00"_s}));

    // Folder rows below the root; A has no sub-folder, so plain amounts.
    CFolderStatObj& folders = CFolderStatObj::Singleton();
    EXPECT_EQ(allRows(folders), (std::vector<QStringList> {{u"1"_s, u"A"_s, u"280"_s, u"5.80"_s},
                                                           {u"2"_s, u"C"_s, u"50"_s, u"1.00"_s}}));
    // A folder with sub-folders shows its amounts in parentheses.
    CElementFolder* inner = folder(a, u"D"_s, 1);
    // B4 weighs 10 * 1 * 1 and takes A's factor 2, so D shows 20 and A grows from 280 to 300. A's
    // amounts include those of D, so adding up the folder rows would count D twice.
    CStlStructEle2* b4 = member(inner, u"B4"_s, 1, QString());
    typedRow(b4, u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"1"_s, u"1"_s);
    EXPECT_EQ(allRows(folders), (std::vector<QStringList> {{u"1"_s, u"A"_s, u"(300)"_s, u"(6.20)"_s},
                                                           {u"2"_s, u"A\\D"_s, u"20"_s, u"0.40"_s},
                                                           {u"3"_s, u"C"_s, u"50"_s, u"1.00"_s}}));
    // A range whose end lies before its start prints nothing, though row 2 exists.
    EXPECT_TRUE(printRows(folders, 2, 1).rows.empty());
}

TEST_F(CalcSheets, TheDetailedSheetListsComponentsWithTheirQuantityLines)
{
    buildSample();
    CStlSDetailTbl& detail = CStlSDetailTbl::Singleton();
    // Each component row, then one line per chosen kind of each of its items.
    EXPECT_EQ(detail.GetRowCount(), 3 + 2 * (2 + 2 + 1));
    const reporttest::PrintedRows page = printRows(detail, 0, detail.GetRowCount());
    // Component rows stand at 0, 5 and 10: B1 and B2 have two items of two lines each, B3 has one
    // item.
    ASSERT_EQ(page.rows.size(), 13u);
    EXPECT_EQ(page.rows[0][0], u"1"_s);
    EXPECT_EQ(page.rows[0][1], u"A\\B1 (质量:280kg,面积:6.40m2)"_s);
    // B2's mass comes to 0 and is left out of the text in parentheses, which names its area alone.
    EXPECT_EQ(page.rows[5][1], u"A\\B2 (面积:-0.60m2)"_s);
    EXPECT_EQ(page.rows[10][0], u"3"_s);
    for (int itemRow : {1, 2, 3, 4, 6, 11, 12})
        EXPECT_TRUE(page.rows[static_cast<std::size_t>(itemRow)][0].isEmpty()) << itemRow;
    // Item lines: results times the component's coefficient with its folders' (B1 *2, B2 *6).
    EXPECT_EQ(page.rows[1], (QStringList {u""_s, u""_s, u"角钢L50×5 Q235"_s, u"6"_s, u"1"_s, u"10 kg/m"_s, u"2"_s,
                                          u"120.0"_s, u" "_s}));
    EXPECT_EQ(page.rows[9], (QStringList {u""_s, u""_s, u"钢板-10 Q345"_s, u"-0.25"_s, u"1"_s, u"2 m2/m2"_s, u"6"_s,
                                          u"-3.000"_s, u" "_s}));
    EXPECT_EQ(page.rows[11][2], u"角钢L50×5 "_s);
    EXPECT_EQ(page.totals[0], u"本页构件小计:  质量:330kg,面积:6.80m2 "_s);

    // A component whose rows have no specification shows by its component row alone.
    member(root(), u"E"_s, 1, QString());
    add<CSSResult60>(static_cast<ELEMENT::CEaRCps*>(root()->ChildAt(2)));
    EXPECT_EQ(detail.GetRowCount(), 14);
}

TEST_F(CalcSheets, EveryQuantityLineShowsItsOwnAmountAmongManyDifferentOnes)
{
    // Enough different amounts, each with two numbers of decimals and two coefficients, that
    // amount texts kept from earlier lines meet values that are not theirs.
    constexpr int kRows = 700;
    CStlStructEle2* components[] = {member(root(), u"B1"_s, 1, QString()), member(root(), u"B2"_s, 3, QString())};
    std::vector<CSSResult60*> rows;
    // Row i gets the quantity i*1.37 plus a last digit taken from i, for example 12*1.37+0.2 =
    // 16.64. Both components get the same formulas, so equal quantities meet under the
    // coefficients 1 and 3.
    for (CStlStructEle2* component : components)
        for (int i = 0; i < kRows; ++i)
            rows.push_back(typedRow(component, u"角钢"_s, u"L50×5"_s, u"Q235"_s,
                                    QString::number(i) + u"*1.37+0."_s + QString::number(i % 10), u"1"_s));
    CStlSDetailTbl& detail = CStlSDetailTbl::Singleton();
    // Each item takes two lines, mass and area, so a component fills 1 + 1400 lines and the two
    // make 2802.
    ASSERT_EQ(detail.GetRowCount(), 2 * (1 + 2 * kRows));
    // The second pass prints everything again, now with whatever texts the first pass left behind.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<QStringList> lines = allRows(detail);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::size_t component = r / kRows;
            const double coef = component == 0 ? 1.0 : 3.0;
            // Skips the earlier component, this component's own row and two lines per earlier
            // item: r = 701 gives 1 * 1401 + 1 + 2 * 1 = 1404.
            const std::size_t first = component * (1 + 2 * kRows) + 1 + 2 * (r % kRows);
            EXPECT_EQ(lines[first][7], do_fraction(rows[r]->GetValueOfKind(CStatType(0)) * coef, 1)) << r;
            EXPECT_EQ(lines[first + 1][7], do_fraction(rows[r]->GetValueOfKind(CStatType(1)) * coef, 3)) << r;
            EXPECT_EQ(lines[first][6], component == 0 ? u"1"_s : u"3"_s);
        }
    }
}

TEST_F(CalcSheets, AnEmptyProjectGivesSubtotalsOnly)
{
    EXPECT_EQ(CStlSDetailTbl::Singleton().GetRowCount(), 0);
    // Asking for 40 rows of an empty sheet is allowed and still fills the subtotal line.
    reporttest::PrintedRows page = printRows(CStlSDetailTbl::Singleton(), 0, 40);
    EXPECT_TRUE(page.rows.empty());
    EXPECT_EQ(page.totals.value(0), u"本页构件小计:  无     "_s);
    EXPECT_EQ(CElementTbl::Singleton().GetRowCount(), 0);
    page = printRows(CElementTbl::Singleton(), 0, 40);
    EXPECT_EQ(page.totals, (QStringList {u"本页构件小计:   "_s, u""_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(CFolderStatObj::Singleton().GetRowCount(), 0);
}

TEST_F(CalcSheets, SheetsOfTheCurrentNodeAndTheirStaleFlag)
{
    buildSample();
    // From here on the sheets cover the current node instead of the whole project, and the paths
    // start with the root's name.
    CReportTblOpt::Singleton().SetSelectAll(false);

    setCurrentNode(a);
    EXPECT_EQ(allRows(CElementTbl::Singleton()),
              (std::vector<QStringList> {{u"1"_s, u"工程目录\\A\\B1"_s, u"280"_s, u"6.40"_s},
                                         {u"2"_s, u"工程目录\\A\\B2"_s, u"0"_s, u"-0.60"_s}}));
    EXPECT_EQ(CFolderStatObj::Singleton().GetRowCount(), 0);
    setCurrentNode(b1);
    EXPECT_EQ(CFolderStatObj::Singleton().GetRowCount(), 0);
    EXPECT_EQ(CElementTbl::Singleton().GetRowCount(), 1);

    // The sheets rebuild while stale, which they never clear; a cleared flag keeps the rows.
    CElementTbl::Singleton().SetStale(false);
    setCurrentNode(a);
    EXPECT_EQ(CElementTbl::Singleton().GetRowCount(), 1);
    CReportCatalogue::Singleton().SetAllStale(true);
    EXPECT_EQ(CElementTbl::Singleton().GetRowCount(), 2);
    EXPECT_TRUE(CElementTbl::Singleton().IsStale());
    // Leaves no node of this sample current for what runs afterwards.
    setCurrentNode(nullptr);
}
