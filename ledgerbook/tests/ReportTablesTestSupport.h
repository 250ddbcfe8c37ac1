/*
 * Gives report table tests a section library with round figures, a sample project whose totals can
 * be worked out by hand, and helpers that turn a table's flat output into rows and column heads.
 * The fixture installs the library and chooses mass and area; a test can then call buildSample and
 * read a table through printRows, allRows or columnHeads. GetColCount ties the helpers together:
 * printRows cuts the cells by it, and columnHeads checks it against the columns the table
 * describes.
 */
#pragma once

#include "TreeTestSupport.h"
#include "corestone/report/ReportTblCols.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/ReportTblOpt.h"

#include <QStringList>
#include <vector>

namespace reporttest {

using namespace ledgertest;

// Two sections: an angle weighed per metre and a plate weighed per square metre.
class TwoSectionLibrary : public VL_RESULT::ISpecLookup {
public:
    bool HasType(const QString& type) const override { return type == u"角钢" || type == u"钢板"; }
    // The five pairs hold one value and unit per quantity kind by position, mass first and area
    // second; the other three are 0 with no unit. An unknown section returns false and leaves
    // pairs untouched.
    bool GetAllProportions(const QString& type, const QString& spec, VL_RESULT::SpecPairs* pairs) const override
    {
        if (type == u"角钢" && spec == u"L50×5") {
            *pairs = {{{10.0, QStringLiteral("kg/m")}, {0.2, QStringLiteral("m2/m")}, {0, {}}, {0, {}}, {0, {}}}};
            return true;
        }
        if (type == u"钢板" && spec == u"-10") {
            *pairs = {{{80.0, QStringLiteral("kg/m2")}, {2.0, QStringLiteral("m2/m2")}, {0, {}}, {0, {}}, {0, {}}}};
            return true;
        }
        return false;
    }
};

// The cells of one printed table: rows of GetColCount cells, and the page's total cells.
struct PrintedRows {
    std::vector<QStringList> rows;
    QStringList totals;
};

inline PrintedRows printRows(IStatObj& table, int first, int last)
{
    std::vector<QString> cells, totals;
    table.GetRows(first, last, &cells, &totals);
    PrintedRows printed;
    const int cols = table.GetColCount();
    // With 9 columns, cells 0 to 8 make the first row and 9 to 17 the second. An incomplete last
    // row is left out of the result, but the remainder check below reports it.
    for (std::size_t i = 0; i + static_cast<std::size_t>(cols) <= cells.size(); i += static_cast<std::size_t>(cols))
        printed.rows.emplace_back(QStringList(cells.begin() + static_cast<std::ptrdiff_t>(i),
                                              cells.begin() + static_cast<std::ptrdiff_t>(i) + cols));
    EXPECT_EQ(cells.size() % static_cast<std::size_t>(std::max(cols, 1)), 0u) << table.GetTitle().toStdString();
    printed.totals = QStringList(totals.begin(), totals.end());
    return printed;
}

// Every row of a table after it rebuilt.
inline std::vector<QStringList> allRows(IStatObj& table)
{
    const int count = table.GetRowCount();
    return printRows(table, 0, count).rows;
}

// Heads and alignments of a table's columns; the shares must add up to 1.
inline QStringList columnHeads(IStatObj& table, std::vector<double>* shares = nullptr)
{
    report::CReportTblCols cols;
    table.GetCols(&cols);
    QStringList heads;
    double sum = 0;
    // Each head reads caption/alignment. The widths are appended to shares without clearing it, so
    // a caller that wants one table's shares passes an empty vector.
    for (const report::TblCol& col : cols.m_cols) {
        heads << col.caption + u'/' + QString::number(col.alignment);
        sum += col.width;
        if (shares)
            shares->push_back(col.width);
    }
    EXPECT_NEAR(sum, 1.0, 1e-9) << table.GetTitle().toStdString();
    EXPECT_EQ(static_cast<int>(cols.m_cols.size()), table.GetColCount());
    return heads;
}

// A small project with hand-computed totals (kinds mass and area chosen):
//   folder A *2: B1 *1 (梁): angle 6 m Q235 (60 kg, 1.2 m2), plate 0.5*2 Q345 (80 kg, 2 m2)
//                B2 *3 (柱): angle 2 m Q235 (20 kg, 0.4 m2), plate -0.25 Q345 (-20 kg, -0.5 m2)
//   folder C *1: B3 *1 (no category): angle 5 m, no grade (50 kg, 1 m2)
class ReportFixture : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        VL_RESULT::ISpecLookup::Install(&library);
        CReportTblOpt::Singleton().SetSelectAll(true);
        CReportTblOpt::Singleton().SetStatType({1, 1});
        setCurrentNode(nullptr);
    }
    void TearDown() override
    {
        setCurrentNode(nullptr);
        CReportTblOpt::Singleton().SetStatType({});
        CReportTblOpt::Singleton().SetSelectAll(true);
        // The catalogue outlives the test, so its tables are marked stale to keep the next test
        // from reading rows built from this project.
        CReportCatalogue::Singleton().SetAllStale(true);
        TreeFixture::TearDown();
    }

    static CSSResult60* typedRow(ELEMENT::CEaRCps* component, const QString& type, const QString& spec,
                                 const QString& grade, const QString& formula, const QString& count)
    {
        auto* row = add<CSSResult60>(component);
        const std::pair<int, QString> cells[] = {{2, type}, {3, spec}, {4, grade}, {5, formula}, {6, count}};
        // An empty text skips its cell, as the grade of B3 does. A cell that is written must be
        // accepted, and a failure names its column.
        for (const auto& [col, text] : cells)
            if (!text.isEmpty()) {
                EXPECT_TRUE(row->SetCellText(0, col, text)) << col;
            }
        return row;
    }
    static CStlStructEle2* member(ELEMENT::CEaRCps* parent, const QString& name, double coef, const QString& category)
    {
        auto* node = add<CStlStructEle2>(parent, name);
        node->SetCoef(coef);
        node->SetCategory(category);
        return node;
    }
    // SetUp does not call this, so a, c and b1 to b3 stay null until a test does. With the folder
    // and component counts applied, the mass is 140 x 2 = 280 kg for B1, 0 for B2 and 50 kg for
    // B3, 330 kg together; the area is 6.4 - 0.6 + 1 = 6.8 m2.
    void buildSample()
    {
        a = folder(root(), QStringLiteral("A"), 2);
        b1 = member(a, QStringLiteral("B1"), 1, QStringLiteral("梁"));
        typedRow(b1, QStringLiteral("角钢"), QStringLiteral("L50×5"), QStringLiteral("Q235"), QStringLiteral("6"),
                 QStringLiteral("1"));
        typedRow(b1, QStringLiteral("钢板"), QStringLiteral("-10"), QStringLiteral("Q345"), QStringLiteral("0.5"),
                 QStringLiteral("2"));
        b2 = member(a, QStringLiteral("B2"), 3, QStringLiteral("柱"));
        typedRow(b2, QStringLiteral("角钢"), QStringLiteral("L50×5"), QStringLiteral("Q235"), QStringLiteral("2"),
                 QStringLiteral("1"));
        // The negative plate cancels the mass of the angle, 20 - 20 = 0 kg, but not its area, 0.4
        // - 0.5 = -0.1 m2, so B2 has one amount of zero and one below zero.
        typedRow(b2, QStringLiteral("钢板"), QStringLiteral("-10"), QStringLiteral("Q345"), QStringLiteral("-0.25"),
                 QStringLiteral("1"));
        c = folder(root(), QStringLiteral("C"), 1);
        b3 = member(c, QStringLiteral("B3"), 1, QString());
        typedRow(b3, QStringLiteral("角钢"), QStringLiteral("L50×5"), QString(), QStringLiteral("5"), QStringLiteral("1"));
    }

    TwoSectionLibrary library;
    CElementFolder* a = nullptr;
    CElementFolder* c = nullptr;
    CStlStructEle2* b1 = nullptr;
    CStlStructEle2* b2 = nullptr;
    CStlStructEle2* b3 = nullptr;
};

} // namespace reporttest
