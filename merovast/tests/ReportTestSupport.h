/*
 * Builds small sample projects in memory for report tests and reads report tables back in a form
 * that can be compared. The fixture installs a two-section specification lookup, empties the
 * shared model and registry slots, and only then creates a document; teardown lets the document go
 * before it clears what lies beneath. Tests grow the tree with static helpers, from folder to
 * component to result row, or call one of the two ready-made builders. The free functions at the
 * end bring a report table and a workbook sheet into the same struct, so that an export can be
 * held against its source.
 */
#pragma once

#include "corestone/report/ReportTblCols.h"
#include "include/IPrintTblContent.h"
#include "ironcat/tests/MatLibSupport.h"
#include "formwell/model/vlSingleton.h"
#include "ironcat/model/CacheSpec.h"
#include "ledgerbook/model/SpecLookup.h"
#include "ledgerbook/model/body/ProjectBody.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/StlStructEle.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/ReportTblOpt.h"
#include "platform/testsupport/TestEnvironment.h"
#include "platform/workbook/Workbook.h"

#include <QByteArray>
#include <algorithm>
#include <iterator>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace favreport {

// The sections of the sample projects, by type and specification: an angle weighed per
// metre and a plate weighed per square metre.
class TwoSections : public VL_RESULT::ISpecLookup {
public:
    // Looks at the type alone: a known type with an unknown specification gives true here and
    // false from GetAllProportions.
    bool HasType(const QString& type) const override
    {
        return std::any_of(std::begin(kSections), std::end(kSections), [&](const Section& s) { return type == s.type; });
    }
    // Type and specification must both match. Without a match *pairs stays as it was, so the
    // return value has to be tested before the pairs are read.
    bool GetAllProportions(const QString& type, const QString& spec, VL_RESULT::SpecPairs* pairs) const override
    {
        // Mass comes first and area second, and the other three pairs are zero without a unit.
        // L50×5 gives 10 kg/m, 0.2 m2/m and three empty pairs.
        for (const Section& s : kSections)
            if (type == s.type && spec == s.spec) {
                *pairs = {{{s.mass, QString::fromUtf16(s.massUnit)}, {s.area, QString::fromUtf16(s.areaUnit)}, {0, {}}, {0, {}}, {0, {}}}};
                return true;
            }
        return false;
    }

private:
    struct Section {
        const char16_t* type;
        const char16_t* spec;
        double mass;
        const char16_t* massUnit;
        double area;
        const char16_t* areaUnit;
    };
    // Round rates make expected totals easy to work out by hand: 6 m of the angle weigh 60 kg, 0.5
    // m2 of the plate 40 kg.
    static constexpr Section kSections[] = {{u"角钢", u"L50×5", 10.0, u"kg/m", 0.2, u"m2/m"},
                                            {u"钢板", u"-10", 80.0, u"kg/m2", 2.0, u"m2/m2"}};
};

// A project document on an empty model, with the report catalogue in registry slots 10 and
// 11 and the document model's own slots filled.
class ProjectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        flyweight::CCacheSpecMng::GetObj().ResetForTests();
        // The lookup is installed by address, so it has to be taken out again while the fixture
        // still lives.
        VL_RESULT::ISpecLookup::Install(&library);
        clearPassSlots();
        ELEMENT::CProjectBody::EmptyModel();
        CNodeCmdMng::Singleton().FillSlots();
        // The returned reference is dropped: the call is there so that the catalogue exists before
        // the document is created.
        CReportCatalogue::Singleton();
        doc = CLedgerbookImpl::CreateObj(QStringLiteral("CLedgerbookFormatVer2"));
        doc->OnNewProject();
    }
    void TearDown() override
    {
        // The document goes first, while the node commands, the registry slots and the model it
        // was created on are still in place.
        doc.reset();
        CNodeCmdMng::Singleton().Clear();
        clearPassSlots();
        ELEMENT::CProjectBody::EmptyModel();
        VL_RESULT::ISpecLookup::Install(nullptr);
        // The report options are singletons and outlast the fixture, so what a test chose is set
        // back here for the next one.
        CReportCatalogue::Singleton().SetAllStale(true);
        CReportTblOpt::Singleton().SetSelectAll(true);
        CReportTblOpt::Singleton().SetStatType({});
        CReportExportType::Singleton().SetPreviewType();
    }
    // Called both before and after a test, so that a pointer left in one of these four slots does
    // not reach the next document.
    static void clearPassSlots()
    {
        for (auto slot : {vlSingleton::TYPE_DOC_NOTIFY, vlSingleton::TYPE_TOTAL_A, vlSingleton::TYPE_TOTAL_B,
                          vlSingleton::TYPE_TOTAL_VISITOR})
            vlSingleton::Singleton().Set(slot, nullptr);
    }

    static CRootFolder* root() { return ELEMENT::CTreeHolder::Singleton().GetRoot(); }
    static CCurNodeProxy& proxy() { return CNodeCmdMng::Singleton().GetCurNodeProxy(); }

    static CElementFolder* folder(ELEMENT::CEaRCps* parent, const QString& name)
    {
        auto* node = new CElementFolder;
        node->SetName(name);
        parent->InsertChild(node, -1);
        return node;
    }
    static CStlStructEle2* member(ELEMENT::CEaRCps* parent, const QString& name)
    {
        auto* node = new CStlStructEle2(name);
        parent->InsertChild(node, -1);
        return node;
    }
    // Hangs a new result row under the component and then types its cells. An empty argument
    // leaves its cell untouched, which is how a row without a grade is made.
    static CSSResult60* row(ELEMENT::CEaRCps* component, const QString& type, const QString& spec,
                            const QString& grade, const QString& formula)
    {
        auto* result = new CSSResult60;
        component->InsertChild(result, -1);
        // The type is set before the specification, since the library finds a section by both.
        // Column 6, the count, is fixed at 1, so the formula alone decides the quantity.
        const std::pair<int, QString> cells[] = {{2, type}, {3, spec}, {4, grade}, {5, formula}, {6, QStringLiteral("1")}};
        for (const auto& [col, text] : cells)
            if (!text.isEmpty()) {
                EXPECT_TRUE(result->SetCellText(0, col, text)) << col;
            }
        return result;
    }

    // 梁: B1 (angle 6 m Q235, plate 0.5 m2 Q345), B2 (angle 2 m Q235); 柱: C1 (angle 5 m, no
    // grade).
    void buildSample()
    {
        // At the library's rates B1 weighs 60 + 40 = 100 kg, B2 20 kg and C1 50 kg, 170 kg
        // together. By grade that is 80 kg of Q235, 40 kg of Q345 and 50 kg without a grade.
        beams = folder(root(), QStringLiteral("梁"));
        b1 = member(beams, QStringLiteral("B1"));
        row(b1, QStringLiteral("角钢"), QStringLiteral("L50×5"), QStringLiteral("Q235"), QStringLiteral("6"));
        row(b1, QStringLiteral("钢板"), QStringLiteral("-10"), QStringLiteral("Q345"), QStringLiteral("0.5"));
        b2 = member(beams, QStringLiteral("B2"));
        row(b2, QStringLiteral("角钢"), QStringLiteral("L50×5"), QStringLiteral("Q235"), QStringLiteral("2"));
        columns = folder(root(), QStringLiteral("柱"));
        c1 = member(columns, QStringLiteral("C1"));
        row(c1, QStringLiteral("角钢"), QStringLiteral("L50×5"), QString(), QStringLiteral("5"));
    }
    // `count` components of one angle row each under one folder, for tables of many pages.
    void buildLong(int count)
    {
        CElementFolder* many = folder(root(), QStringLiteral("多"));
        // Each length differs, so a lost or repeated row shows in the totals: a count of 3 gives
        // 1, 2 and 3 m, 60 kg in all. A count of 0 leaves an empty folder.
        for (int i = 0; i < count; ++i) {
            CStlStructEle2* m = member(many, QStringLiteral("M%1").arg(i + 1));
            row(m, QStringLiteral("角钢"), QStringLiteral("L50×5"), QStringLiteral("Q235"), QString::number(i + 1));
        }
    }

    TwoSections library;
    std::unique_ptr<CLedgerbookImpl> doc;
    // Null until buildSample runs. They point at nodes of the model, are not deleted by the
    // fixture and must not be used after teardown.
    CElementFolder* beams = nullptr;
    CElementFolder* columns = nullptr;
    CStlStructEle2* b1 = nullptr;
    CStlStructEle2* b2 = nullptr;
    CStlStructEle2* c1 = nullptr;
};

// A log writer in registry slot 13 while it lives, keeping its lines.
using LogRecorder = ironcattest::RecordingLog;

// Runs a program to its end; its standard output, or nothing when it cannot run.
inline std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Up to 10 seconds to start and 120 to finish. A non-zero exit code also gives nothing, while
    // a program that succeeds silently gives an empty array.
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000) || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The cells of a table as the report content gives them.
struct TableCells {
    QStringList heads;
    QList<QStringList> rows;
};

inline TableCells tableCells(report::IPrintTblContent& table)
{
    TableCells cells;
    report::CReportTblCols cols;
    table.GetCols(&cols);
    for (const report::TblCol& col : cols.m_cols)
        cells.heads << col.caption;
    // The totals are fetched because the call gives them too, but they are not part of the result.
    std::vector<QString> flat, totals;
    table.GetRows(0, table.GetRowCount(), &flat, &totals);
    // The texts come as one flat list, row after row, and are cut at the number of heads: with 3
    // heads, 6 texts become rows starting at 0 and 3. The content must therefore deliver whole
    // rows.
    for (std::size_t i = 0; i < flat.size(); i += std::size_t(cells.heads.size()))
        cells.rows << QStringList(flat.begin() + qsizetype(i), flat.begin() + qsizetype(i) + cells.heads.size());
    return cells;
}

// The same of a workbook's sheet, its rows filled up to the heads (a workbook leaves out the
// empty cells at the end of a row).
inline TableCells workbookCells(const platform::WorkbookSheet& sheet)
{
    TableCells cells;
    for (const platform::WorkbookCell& cell : sheet.header)
        cells.heads << cell.text();
    for (const platform::WorkbookRow& row : sheet.rows) {
        QStringList texts;
        for (const platform::WorkbookCell& cell : row)
            texts << cell.text();
        // A row of one cell under three heads gets two empty texts. A row longer than the heads is
        // kept whole, so the surplus shows in a comparison.
        while (texts.size() < cells.heads.size())
            texts << QString();
        cells.rows << texts;
    }
    return cells;
}

} // namespace favreport
