// The tip lists of the result grid's section type, specification and grade cells, over the
// delivered material library and grade list.
#include "PaneTestSupport.h"

#include "merovast/views/StlTipTexts.h"
#include "corestone/UI/controls/ToolTipButton.h"
#include "tallysheet/tip/DlgShowTipImp.h"

#include <QFontMetrics>
#include <set>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

std::vector<QString> linesFor(CShowTipText& tips, const QString& typed, const QString& extra = {})
{
    tips.SetImpString(typed);
    tips.SetImpStringExtra(extra);
    std::vector<QString> lines;
    tips.FillTipLines(lines);
    return lines;
}

// The value the list puts into the cell: the line's part after its last space.
QString valueOf(const QString& line) { return line.mid(line.lastIndexOf(u' ') + 1); }

class ResultGridTips : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(panetest::InstallSystemData()); }
};

} // namespace

TEST_F(ResultGridTips, SectionTypesAreListedByTheirSymbolPrefix)
{
    CTypeTipText tips;
    const std::vector<QString> all = linesFor(tips, QString());
    ASSERT_EQ(all.size(), std::size_t(CAllMatTypes::GetObj().GetSize()));
    EXPECT_EQ(all.front(), u"1   角钢"_s);

    const std::vector<QString> ones = linesFor(tips, u"1"_s);
    ASSERT_FALSE(ones.empty());
    for (const QString& line : ones)
        EXPECT_TRUE(line.startsWith(u'1')) << line.toStdString();
    EXPECT_NE(std::find(ones.begin(), ones.end(), u"12  轻轨槽钢"_s), ones.end());
    EXPECT_EQ(std::find(ones.begin(), ones.end(), u"2   槽钢"_s), ones.end());
    EXPECT_TRUE(linesFor(tips, u"99"_s).empty());

    std::vector<QString> names;
    tips.FillTipSymbols(names);
    EXPECT_EQ(names.front(), u"角钢"_s);
}

TEST_F(ResultGridTips, SpecificationsFollowTheRowsSectionType)
{
    CSpecTipText tips;
    EXPECT_TRUE(linesFor(tips, QString(), QString()).empty()) << "no type, no specifications";
    EXPECT_TRUE(linesFor(tips, u"20"_s, QString()).empty());

    const std::vector<QString> angles = linesFor(tips, u"20"_s, u"角钢"_s);
    ASSERT_FALSE(angles.empty());
    // Short codes are padded to ten characters.
    const auto l20 = std::find(angles.begin(), angles.end(), u"203       L20×3"_s);
    ASSERT_NE(l20, angles.end());
    EXPECT_EQ(valueOf(*l20), u"L20×3"_s);
    for (const QString& line : angles)
        EXPECT_TRUE(line.startsWith(u"20"_s)) << line.toStdString();

    const std::vector<QString> all = linesFor(tips, QString(), u"角钢"_s);
    EXPECT_GT(all.size(), angles.size());
    std::vector<QString> names;
    tips.FillTipSymbols(names);
    EXPECT_EQ(names.size(), all.size());
}

// The grade codes are four digits: each line still keeps a space before the name, so that
// choosing it gives the grade alone.
TEST_F(ResultGridTips, GradesListedByCodeGiveTheGradeName)
{
    CGradeTipText tips;
    const std::vector<QString> lines = linesFor(tips, u"235"_s);
    ASSERT_FALSE(lines.empty());
    // Five-digit codes (23592 Q235GJB) among them: every name starts one column after the
    // longest code.
    EXPECT_EQ(lines.front(), u"2350  Q235"_s);
    EXPECT_NE(std::find(lines.begin(), lines.end(), u"23592 Q235GJB"_s), lines.end());
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(u"235"_s)) << line.toStdString();
    EXPECT_EQ(valueOf(lines.front()), u"Q235"_s);
    EXPECT_TRUE(linesFor(tips, u"9"_s).empty());

    std::vector<QString> names;
    tips.FillTipSymbols(names);
    EXPECT_NE(std::find(names.begin(), names.end(), u"Q355B"_s), names.end());
}

// H sections have the longest codes and names: the names still stand in one column, and the
// list shows them whole.
TEST_F(ResultGridTips, TheListLinesNamesUpAndShowsTheLongestWhole)
{
    QWidget owner;
    owner.show();
    CDlgShowTipImp tip;
    ASSERT_TRUE(tip.Create(&owner));
    CSpecTipText specs;
    specs.SetImpStringExtra(u"H型钢"_s);
    tip.SetShowTipText(&specs);
    tip.Refresh();
    tip.ShowAt(owner.mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    const CTipListBox* list = tip.ListBox();
    ASSERT_GT(list->count(), 3);
    const QFontMetrics metrics(list->font());
    std::set<int> nameColumns;
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        const QString line = list->item(i)->text();
        qsizetype name = line.indexOf(u' ');
        while (name >= 0 && name < line.size() && line[name] == u' ')
            ++name;
        nameColumns.insert(metrics.horizontalAdvance(line.left(name)));
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    EXPECT_EQ(nameColumns.size(), 1u);
    EXPECT_LE(widest, list->viewport()->width());
    EXPECT_LE(tip.Edit()->geometry().right(), tip.AddButton()->geometry().left());
}

namespace {

// The result grid of a new component with one empty item, its tip list beside it.
class ResultGridTipTyping : public panetest::PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        panes->addComponent();
        CControlMV::Singleton().InsResultToCurElement(-1);
        panetest::Panes::settle();
        ASSERT_NE(panes->grid(), nullptr);
        ASSERT_EQ(panes->grid()->GetRowCount(), 2);
    }

    CStlStructGridCtrl& grid() { return *panes->grid(); }
    CDlgShowTipImp& tip() { return *grid().TipDialog(); }

    std::vector<QString> tipLines()
    {
        std::vector<QString> lines;
        for (int i = 0; i < tip().ListBox()->count(); ++i)
            lines.push_back(tip().ListBox()->item(i)->text());
        return lines;
    }
};

} // namespace

// The tip cells are read-only: what is typed there goes to the tip's text box alone, and
// Backspace takes back a mistyped digit as it would in the box itself.
TEST_F(ResultGridTipTyping, BackspaceInTheGridCorrectsTheFilter)
{
    using Col = CStlStructGridCtrl::Column;
    CTypeTipText types;
    CGradeTipText grades;
    const struct {
        Col col;
        const char16_t* typed;
        const char16_t* kept;
        CShowTipText& lists; // the same list, asked apart from the grid
        const char16_t* chosen;
    } cases[] = {
        {Col::colType, u"12", u"1", types, u"角钢"},
        {Col::colGrade, u"2359", u"235", grades, u"Q235"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        grid().SelectCell(1, c.col);
        ASSERT_TRUE(tip().isVisible());
        QTest::keyClicks(&grid(), QString::fromUtf16(c.typed));
        ASSERT_EQ(tip().Edit()->text(), QString::fromUtf16(c.typed));
        QTest::keyClick(&grid(), Qt::Key_Backspace);
        EXPECT_EQ(tip().Edit()->text(), QString::fromUtf16(c.kept));
        EXPECT_EQ(tip().GetShowTipText()->GetImpString(), QString::fromUtf16(c.kept));
        EXPECT_EQ(tipLines(), linesFor(c.lists, QString::fromUtf16(c.kept)));
        EXPECT_FALSE(tipLines().empty());
        QTest::keyClick(&grid(), Qt::Key_Return);
        panetest::Panes::settle();
        EXPECT_EQ(grid().GetItemText(1, c.col), QString::fromUtf16(c.chosen));
    }

    // A cell without a list opens its editor on Backspace, the text kept.
    grid().SelectCell(1, Col::colName);
    QTest::keyClicks(&grid(), u"G"_s);
    QTest::keyClick(grid().GetCell(1, Col::colName)->GetEditWnd(), Qt::Key_Return);
    panetest::Panes::settle();
    grid().SelectCell(1, Col::colName);
    QTest::keyClick(&grid(), Qt::Key_Backspace);
    const auto* editor = qobject_cast<const QLineEdit*>(grid().GetCell(1, Col::colName)->GetEditWnd());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"G"_s);
    EXPECT_FALSE(tip().isVisible());
}
