// The property, summary and parameter panes over a real document.
#include "PaneTestSupport.h"

#include "corestone/UI/list/ListCtrl.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "traitboard/widgets/PropCtrl.h"
#include "traitboard/widgets/PropGrid.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace panetest;

namespace {

// The helpers find property rows by name and join list cells into plain strings, so a check can
// compare what a pane shows with one literal. Edits go through real mouse and key events, not
// through the model.
class SidePanes : public PaneFixture {
protected:
    EPropGrid& propGrid() { return panes->props->GetPropCtrl().Grid(); }
    // Gives -1 when no row has the name; typeProperty asserts on that before it asks for the row's
    // rectangle.
    int propRow(const QString& name)
    {
        for (int row = 0; row < propGrid().RowCount(); ++row)
            if (propGrid().RowAt(row).name == name)
                return row;
        return -1;
    }
    // Types into a property row as the user does: click its value, replace, Enter.
    void typeProperty(const QString& name, const QString& text)
    {
        const int row = propRow(name);
        // A failed ASSERT leaves only this helper, not the test that called it; the test's own
        // checks then fail on the unchanged value.
        ASSERT_GE(row, 0) << name.toStdString();
        QTest::mouseClick(propGrid().viewport(), Qt::LeftButton, {}, propGrid().ValueRect(row).center());
        QLineEdit* editor = propGrid().Editor();
        ASSERT_TRUE(editor->isVisible());
        // Ctrl+A selects the old value, so the typed keys replace it instead of adding to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        Panes::settle();
    }
    // One string per list row, the three columns joined by a bar, as in "角钢 L50×5|Q235|45".
    QStringList summaryLines()
    {
        QStringList lines;
        UI::CListCtrl* list = panes->total->GetList();
        for (int row = 0; row < list->GetItemCount(); ++row)
            lines << list->GetItemText(row, 0) + u'|' + list->GetItemText(row, 1) + u'|' + list->GetItemText(row, 2);
        return lines;
    }
    // Asks the model, not the grid, so that the grid's texts can be checked against it.
    QStringList resultTexts(int item)
    {
        QStringList cells;
        panes->model().GetResultAt(item, cells);
        return cells;
    }
};

} // namespace

TEST_F(SidePanes, PropertiesShowTheNodeAndAnEditReachesTheModelAndTheTree)
{
    panes->addComponent(u"柱"_s);
    // Taken before the edits: the name changes below, and the id still finds the same node.
    const std::uint32_t id = panes->tree->SelectedId();
    EXPECT_EQ(panes->props->GetShownId(), id);
    ASSERT_GE(propRow(u"名称"_s), 0);
    EXPECT_EQ(propGrid().RowAt(propRow(u"名称"_s)).value, u"柱"_s);

    typeProperty(u"名称"_s, u"GZ1"_s);
    // The model and the tree show the name with its count, "GZ1*1", while the property row holds
    // the bare "GZ1".
    EXPECT_EQ(panes->model().GetNodeName(id), u"GZ1*1"_s);
    EXPECT_EQ(panes->tree->GetItemText(panes->tree->GetSelectedItem()), u"GZ1*1"_s);
    EXPECT_EQ(propGrid().RowAt(propRow(u"名称"_s)).value, u"GZ1"_s);
    EXPECT_TRUE(panes->doc->IsModified());

    typeProperty(u"个数"_s, u"3"_s);
    // Only the part after the star follows the count; the name typed before is kept.
    EXPECT_EQ(panes->tree->GetItemText(panes->tree->GetSelectedItem()), u"GZ1*3"_s);
    EXPECT_TRUE(panes->model().IsUndoCmdValid());

    // Item edits refresh the rows of "the current node" (id 0): an edit after them still goes
    // to the node by its id.
    CControlMV::Singleton().InsResultToCurElement(-1);
    Panes::fillItem(0, {u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s});
    EXPECT_EQ(panes->props->GetShownId(), id);
    typeProperty(u"名称"_s, u"GZ2"_s);
    EXPECT_EQ(panes->model().GetNodeName(id), u"GZ2*3"_s);

    // The root shows its own rows; an edit there goes to the root.
    panes->tree->SelectNode(1);
    Panes::settle();
    EXPECT_EQ(panes->props->GetShownId(), 1u);
}

TEST_F(SidePanes, SummaryFollowsItemEditsAndTheKindCombo)
{
    panes->addComponent();
    CControlMV::Singleton().InsResultToCurElement(-1);
    Panes::fillItem(0, {u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s});
    ASSERT_EQ(panes->total->GetKindSelection(), 0);
    const QStringList mass = summaryLines();
    // One item gives one summary line.
    ASSERT_EQ(mass.size(), 1);
    EXPECT_TRUE(mass[0].startsWith(u"角钢 L50×5|Q235|"_s)) << mass[0].toStdString();
    EXPECT_EQ(mass[0], u"角钢 L50×5|Q235|45"_s) << "45.24 kg";

    // Another count changes the mass.
    Panes::fillItem(0, {u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"3"_s});
    // 45.24 kg for two pieces is 22.62 kg each, so three make 67.86, shown as 68.
    EXPECT_EQ(summaryLines(), QStringList{u"角钢 L50×5|Q235|68"_s});

    panes->total->GetCombo()->setCurrentIndex(1); // 面积(m2)
    Panes::settle();
    // The count is still 3, so 3.60 is 1.20 m2 a piece. Areas keep two decimals where the masses
    // above are whole numbers.
    EXPECT_EQ(summaryLines(), QStringList{u"角钢 L50×5|Q235|3.60"_s});
    // The angle's items give no length.
    panes->total->GetCombo()->setCurrentIndex(4); // 长度(m)
    Panes::settle();
    EXPECT_TRUE(summaryLines().isEmpty());

    // A folder shows no items.
    panes->tree->SelectNode(1);
    Panes::settle();
    EXPECT_TRUE(summaryLines().isEmpty());
}

TEST_F(SidePanes, ParametersOfAParametricComponentResizeItsItems)
{
    CControlMV::Singleton().GetControlNode().NewParamElement(u"底板"_s);
    Panes::settle();
    CParamViewGrid* grid = panes->params->GetGrid();
    // Row 0 is the heading, which stays even without parameters, so four rows mean three
    // parameters.
    ASSERT_EQ(grid->GetRowCount(), 4);
    EXPECT_EQ(grid->GetItemText(1, 1), u"长(mm) a"_s);
    EXPECT_EQ(grid->GetItemText(1, 2), u"400"_s);
    EXPECT_EQ(grid->GetItemText(3, 2), u"1"_s);
    // Kept from before the edit, to show later that the new length reached the item and not just
    // the parameter cell.
    const QStringList before = resultTexts(0);

    grid->SelectCell(1, 2);
    // The first digit typed on the selected cell opens its editor and becomes its text; "00" then
    // completes 500. The editor can be fetched only after this key.
    QTest::keyClick(grid, Qt::Key_5);
    QWidget* editor = grid->GetCell(1, 2)->GetEditWnd();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"00"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    Panes::settle();

    EXPECT_EQ(grid->GetItemText(1, 2), u"500"_s);
    // The editor was on row 1, so Enter moves to row 2 of the same value column.
    EXPECT_EQ(grid->GetFocusCell(), UI::grid::CCellID(2, 2)) << "Enter walks down the values";
    const QStringList after = resultTexts(0);
    EXPECT_NE(after, before);
    QStringList shown;
    for (int col = 1; col < panes->grid()->GetColumnCount(); ++col)
        shown << panes->grid()->GetItemText(1, col);
    // Grid row 1 is the first item. Column 0 is skipped on both sides, so column 1 is compared
    // with cell 1 of the model, and so on.
    EXPECT_EQ(shown, after.mid(1, shown.size()));
    EXPECT_TRUE(panes->doc->IsModified());

    // Enter on the last value goes nowhere and adds nothing.
    grid->SelectCell(3, 2);
    QTest::keyClick(grid, Qt::Key_Return);
    Panes::settle();
    EXPECT_EQ(grid->GetRowCount(), 4);

    // Name columns are read-only; a component without parameters shows an empty grid.
    EXPECT_FALSE(grid->IsCellEditable(1, 1));
    panes->addComponent();
    // Only the heading row is left.
    EXPECT_EQ(grid->GetRowCount(), 1);
}
