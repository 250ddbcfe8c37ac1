/*
 * Fills a three-column grid with a formula's variables through CTallysheetParamFill and reads back
 * the rows and the focus cell. The second fill runs on the same grid, because it must leave the
 * first one's rows standing.
 */
#include "formwell/model/Formu.h"
#include "formwell/widgets/TallysheetParamFill.h"
#include "tallysheet/grid/TallysheetCtrl.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The parameter grid's columns: index, variable, value.
class FilledGrid : public UI::CTallysheetCtrl {
public:
    FilledGrid() : CTallysheetCtrl(false) {}
    int GetHeadCount() const override { return 3; }
    void GetHeadNames(QStringList& names) const override { names = {QString(), u"变量"_qs, u"值"_qs}; }
};

} // namespace

TEST(ParamFill, FillsAResultGridWithTheVariables)
{
    QWidget parent;
    FilledGrid grid;
    ASSERT_TRUE(grid.InitByView(QRect(0, 0, 300, 200), &parent, 1));
    formu::CTallysheetParamFill fill(grid);

    // π is no variable, so d and t give two rows under the head row, 3 in all. The map has no t,
    // which therefore shows 0.
    formu::CFormu(QString(), u"π*d*d/4*t"_qs, QString()).FillGrid(&fill, {{u"d"_qs, u"20"_qs}});
    ASSERT_EQ(grid.GetRowCount(), 3);
    QStringList shown;
    for (int row = 1; row < grid.GetRowCount(); ++row)
        shown << grid.GetItemText(row, 1) + u'=' + grid.GetItemText(row, 2);
    EXPECT_EQ(shown, (QStringList{u"d=20"_qs, u"t=0"_qs}));
    EXPECT_EQ(grid.GetFocusCell().row, 1);
    EXPECT_EQ(grid.GetFocusCell().col, 2);

    // A formula without variables leaves the rows as they were.
    formu::CFormu(QString(), u"2*π"_qs, QString()).FillGrid(&fill, {});
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetItemText(1, 1), u"d"_qs);
}
