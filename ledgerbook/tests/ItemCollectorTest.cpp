/*
 * Checks how CItemCollector gathers the distinct items of a project and finds the components that
 * hold them. Collect walks the project; FillListBox and FillItemGrid then output the result, and
 * FindElements takes a row of that list as its index. After components are deleted, Collect runs
 * again before the list is refilled. Recording versions of the list and the grid keep what they
 * are sent as text.
 */
#include "ReportTablesTestSupport.h"
#include "ledgerbook/reports/ItemCollector.h"

using namespace Qt::StringLiterals;

namespace {

class ItemCollector : public reporttest::ReportFixture {};

class RecordingTextList : public report::ITextList {
public:
    void ResetContent() override { lines.clear(); }
    void AddString(const QString& text) override { lines << text; }
    QStringList lines;
};

class RecordingItemGrid : public report::IGrid4PrjItemNames {
public:
    void SetItemCount(int rows) override { calls << u"count "_s + QString::number(rows); }
    void SetNo(int row, const QString& text) override { calls << QString::number(row) + u" no "_s + text; }
    void SetItemName(int row, const QString& text) override { calls << QString::number(row) + u" name "_s + text; }
    // Left unrecorded, so the expected call lists say nothing about price units.
    void SetDefPriceUnit(int, const QString&) override {}
    QStringList calls;
};

} // namespace

TEST_F(ItemCollector, DistinctItemsOfTheWholeProjectAndTheComponentsHoldingThem)
{
    buildSample();
    // The report options do not narrow the collection.
    CReportTblOpt::Singleton().SetSelectAll(false);
    CReportTblOpt::Singleton().SetStatType({});
    CItemCollector& collector = CItemCollector::Singleton();
    collector.Collect();
    RecordingTextList list;
    // A leftover line shows that FillListBox clears the list before filling it.
    list.lines << u"old"_s;
    collector.FillListBox(&list);
    // Material is part of an item's identity, so L50×5 appears twice: once without a material,
    // sorted first with a blank in its place, and once as Q235.
    EXPECT_EQ(list.lines, (QStringList {u"角钢 L50×5  "_s, u"角钢 L50×5 Q235"_s, u"钢板 -10 Q345"_s}));

    RecordingTextList found;
    collector.FindElements(1, &found);
    EXPECT_EQ(found.lines, (QStringList {u"工程目录\\A\\B1"_s, u"工程目录\\A\\B2"_s}));
    found.lines.clear();
    collector.FindElements(0, &found);
    EXPECT_EQ(found.lines, (QStringList {u"工程目录\\C\\B3"_s}));
    // Valid rows are 0 to 2. An index outside them adds nothing and leaves the line found for row
    // 0 in place.
    collector.FindElements(3, &found);
    collector.FindElements(-1, &found);
    EXPECT_EQ(found.lines.size(), 1);

    RecordingItemGrid grid;
    collector.FillItemGrid(&grid);
    // Grid row 0 is the heading, so three items need a count of 4 and fill rows 1 to 3.
    EXPECT_EQ(grid.calls, (QStringList {u"count 4"_s, u"1 no 1"_s, u"1 name 角钢 L50×5  "_s, u"2 no 2"_s,
                                        u"2 name 角钢 L50×5 Q235"_s, u"3 no 3"_s, u"3 name 钢板 -10 Q345"_s}));

    // After a component is gone, its items go unless another holds them.
    b1->DeleteSelf(nullptr);
    b2->DeleteSelf(nullptr);
    collector.Collect();
    collector.FillListBox(&list);
    // Only B3 is left, and it holds just the angle without a material.
    EXPECT_EQ(list.lines, (QStringList {u"角钢 L50×5  "_s}));
}

TEST_F(ItemCollector, AnEmptyProjectEmptiesTheListAndLeavesTheGridItsHeading)
{
    CItemCollector& collector = CItemCollector::Singleton();
    collector.Collect();
    RecordingTextList list;
    list.lines << u"角钢 L50×5 Q235"_s;
    collector.FillListBox(&list);
    EXPECT_TRUE(list.lines.isEmpty());
    RecordingItemGrid grid;
    collector.FillItemGrid(&grid);
    EXPECT_EQ(grid.calls, QStringList {u"count 1"_s});
}

TEST_F(ItemCollector, ComponentsOfOneNameAreFoundOneByOne)
{
    // Copies keep their names: three components "梁" in one folder, the second holding the
    // item twice, the third not at all, and one more "梁" elsewhere.
    CElementFolder* d = folder(root(), QStringLiteral("D"), 1);
    CElementFolder* e = folder(root(), QStringLiteral("E"), 1);
    CStlStructEle2* copies[3] = {};
    for (CStlStructEle2*& copy : copies)
        copy = member(d, QStringLiteral("梁"), 1, QString());
    CStlStructEle2* other = member(e, QStringLiteral("梁"), 1, QString());
    for (CStlStructEle2* holder : {copies[0], copies[1], copies[1], other})
        typedRow(holder, QStringLiteral("角钢"), QStringLiteral("L50×5"), QStringLiteral("Q235"), QStringLiteral("1"),
                 QStringLiteral("1"));
    // Gives the third copy a different item, which sorts behind the angle and so leaves the angle
    // at row 0.
    typedRow(copies[2], QStringLiteral("钢板"), QStringLiteral("-10"), QStringLiteral("Q345"), QStringLiteral("1"),
             QStringLiteral("1"));

    CItemCollector& collector = CItemCollector::Singleton();
    collector.Collect();
    RecordingTextList found;
    collector.FindElements(0, &found);
    // D\梁 appears twice, once for each of the two copies holding the angle. Merging by path would
    // lose one of them, while counting rows would list the second copy twice.
    EXPECT_EQ(found.lines, (QStringList {u"工程目录\\D\\梁"_s, u"工程目录\\D\\梁"_s, u"工程目录\\E\\梁"_s}));
}
