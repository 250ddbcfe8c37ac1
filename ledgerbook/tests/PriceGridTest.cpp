// The price grid as the price manager fills it and takes the user's prices from it.
#include "ReportTablesTestSupport.h"
#include "ironcat/tests/MatLibSupport.h"
#include "ledgerbook/model/prices/PriceMng.h"
#include "ledgerbook/reports/ItemCollector.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>

using namespace Qt::StringLiterals;
using prices::CPriceMng;

namespace pricegridtest {

// Six columns a row, as the main program's price grid has them.
class SmallPriceGrid final : public prices::IPriceGrid {
public:
    // Drops earlier contents and gives each row six empty texts, so columns 0 to 5 can be written
    // directly.
    void SetItemCount(int count) override { rows.assign(std::size_t(count), QStringList(6)); }
    void SetNo(int row, const QString& text) override { cell(row, 0) = text; }
    void SetItemName(int row, const QString& text) override { cell(row, 1) = text; }
    void SetDefPriceUnit(int row, const QString& unit) override { cell(row, 3) = unit; }
    int GetRowCount() const override { return int(rows.size()); }
    QString GetItemText(int row, int col) const override
    {
        // Rows and columns outside the grid read as empty text.
        return row >= 0 && row < GetRowCount() ? rows[std::size_t(row)].value(col) : QString();
    }
    void SetItemText(int row, int col, const QString& text) override { cell(row, col) = text; }
    void RedrawCell(int row, int col) override { redrawn << u"%1,%2"_s.arg(row).arg(col); }
    void AutoSizeRows() override { ++autoSized; }
    void SetMsgReceiver(IGridMsgRecive* r) override { receiver = r; }

    // A wrong row throws, but the column is not checked that way and has to lie in 0 to 5.
    QString& cell(int row, int col) { return rows.at(std::size_t(row))[col]; }
    // Columns 1, 2 and 4 of the item rows: the name and both prices.
    QStringList prices() const
    {
        QStringList texts;
        // Row 0 is the heading, so items start at 1.
        for (std::size_t row = 1; row < rows.size(); ++row)
            texts << rows[row][1] + u'|' + rows[row][2] + u'|' + rows[row][4];
        return texts;
    }
    // Acts as a user's entry: the text is in the cell before the receiver hears of it, and the
    // receiver may then rewrite it. Needs an Init first, as the receiver is null until then.
    void type(int row, int col, const QString& text)
    {
        cell(row, col) = text;
        receiver->CellChange(nullptr, row, col, row - 1, 0, text);
    }

    std::vector<QStringList> rows;
    QStringList redrawn;
    int autoSized = 0;
    IGridMsgRecive* receiver = nullptr;
};

class FileBox final : public prices::IPriceFileBox {
public:
    void SetWindowText(const QString& t) override { text = t; }
    QString text;
};

class PriceGrid : public reporttest::ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        CReportCatalogue::Singleton();
        // The manager is shared by the whole process, so prices left by an earlier test would show
        // up here.
        CPriceMng::Singleton().Reset();
        buildSample();
    }
    void TearDown() override
    {
        CPriceMng::Singleton().Reset();
        ReportFixture::TearDown();
    }
    QString writePriceFile(const QString& text) const
    {
        const QString path = program.path(u"信息价/钢材.csv"_s);
        QDir().mkpath(program.path(u"信息价"_s));
        // The price file is written in the ANSI code page, not in UTF-8.
        EXPECT_TRUE(testsupport::writeFile(path, platform::toAnsi(text)));
        return path;
    }

    ironcattest::ProgramFolder program;
    SmallPriceGrid grid;
    FileBox box;
};

TEST_F(PriceGrid, EachItemOfTheProjectShowsTheUsersPriceAndTheInformationPrice)
{
    CPriceMng& manager = CPriceMng::Singleton();
    manager.Init(&box, &grid);
    // The default price file has not been written, so the box shows its path with the remark that
    // it was not found.
    EXPECT_EQ(box.text, u' ' + QDir::toNativeSeparators(program.path(u"信息价/默认.csv"_s)) + u"(未找到！)"_s);
    EXPECT_EQ(grid.prices(), (QStringList {u"角钢 L50×5  |按信息价|无"_s, u"角钢 L50×5 Q235|按信息价|无"_s,
                                           u"钢板 -10 Q345|按信息价|无"_s}));
    EXPECT_EQ(grid.GetItemText(2, 0), u"2"_s);
    EXPECT_EQ(grid.autoSized, 1);

    const QString file = writePriceFile(u"角钢 L50×5 Q235,4100.5\r\n钢板 -10 Q345,4300\r\n"_s);
    ASSERT_TRUE(manager.SetPriceFileName(file));
    manager.ChangeUserPrice(u"钢板 -10 Q345"_s, u"4500"_s);
    // A filled grid shows the prices of its Init until the next one.
    EXPECT_EQ(grid.GetItemText(3, 4), u"无"_s);

    // A second grid takes the new Init, which leaves the first as it was filled.
    SmallPriceGrid again;
    manager.Init(&box, &again);
    EXPECT_EQ(box.text, u' ' + QDir::toNativeSeparators(file));
    // Prices are matched by full item name. The first item has no grade and no line in the file,
    // so it stays without a price; 4100.5 is shown as 4100.50 元, and the user's 4500 stands beside
    // the file's 4300.
    EXPECT_EQ(again.prices(), (QStringList {u"角钢 L50×5  |按信息价|无"_s, u"角钢 L50×5 Q235|按信息价|4100.50 元"_s,
                                            u"钢板 -10 Q345|4500.00|4300.00 元"_s}));
}

TEST_F(PriceGrid, OnlyThePriceColumnSetsTheUsersPrice)
{
    CPriceMng& manager = CPriceMng::Singleton();
    manager.Init(&box, &grid);
    ASSERT_TRUE(grid.receiver);

    grid.type(1, 2, u"4500"_s);
    EXPECT_EQ(grid.GetItemText(1, 2), u"4500.00"_s);
    EXPECT_EQ(grid.redrawn, QStringList {u"1,2"_s});
    EXPECT_EQ(manager.GetUserPrices().GetPriceText(u"角钢 L50×5  "_s), u"4500.00"_s);

    // The unit typed after the number is dropped, and two decimals are shown.
    grid.type(2, 2, u"12.5元"_s);
    EXPECT_EQ(grid.GetItemText(2, 2), u"12.50"_s);

    // Empty text removes the user's price, and the cell goes back to following the information
    // price.
    grid.type(1, 2, QString());
    EXPECT_EQ(grid.GetItemText(1, 2), u"按信息价"_s);
    EXPECT_EQ(manager.GetUserPrices().Find(u"角钢 L50×5  "_s), nullptr);

    // Other columns and rows without an item leave the prices alone.
    grid.type(3, 3, u"99"_s);
    grid.type(3, 4, u"99"_s);
    // Without a name the row has no item to price, so the typed 99 stays as plain text and is not
    // reformatted.
    grid.cell(3, 1).clear();
    grid.type(3, 2, u"99"_s);
    EXPECT_EQ(grid.GetItemText(3, 2), u"99"_s);
    // The entry left is the 12.50 of row 2, since that of row 1 was removed.
    EXPECT_EQ(manager.GetUserPrices().Entries().size(), 1u);
    // Three edits of the price column were taken, two in row 1 and one in row 2; the ignored ones
    // cause no redraw.
    EXPECT_EQ(grid.redrawn.size(), 3);
}

TEST_F(PriceGrid, WithoutTheItemCollectorInItsSlotInitThrows)
{
    vlSingleton& registry = vlSingleton::Singleton();
    // Kept so that the slot can be filled again; the registry is shared with the tests that run
    // later.
    void* collector = registry.Get(vlSingleton::TYPE_ITEM_NAMES);
    registry.Set(vlSingleton::TYPE_ITEM_NAMES, nullptr);
    EXPECT_ANY_THROW(CPriceMng::Singleton().Init(&box, &grid));
    registry.Set(vlSingleton::TYPE_ITEM_NAMES, collector);
}

} // namespace pricegridtest
