/*
 * Tests the material price sheet together with the shared price manager: what the grid shows at
 * first, how typed prices and a price file reach its columns, and what a refused save reports and
 * leaves on disk. The fixture clears the manager and builds a sample project before a test opens
 * its own sheet. Edits go through the grid's receiver or straight to the manager, while saves go
 * through the page, with a replacement dialog supplying the path and a recorder collecting the
 * message boxes.
 */
#include "ReportTestSupport.h"

#include "corestone/grid/GridDefs.h"
#include "ledgerbook/model/prices/PriceMng.h"
#include "ledgerbook/window/LedgerbookDlgUI.h"
#include "merovast/reportout/dialogs/MatPriceGrid.h"
#include "merovast/reportout/dialogs/PageEditMatPrice.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/file/FileReplacer.h"
#include "platform/testsupport/OrdinaryUser.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/text/NumberText.h"

#include <QDir>
#include <QLineEdit>

#include <cerrno>
#include <sys/stat.h>

namespace pricesheettest {

class PriceSheetTest : public favreport::ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        // The manager is a singleton, so prices left by an earlier test would otherwise show up in
        // this one's grid.
        prices::CPriceMng::Singleton().Reset();
        buildSample();
    }
    void TearDown() override
    {
        prices::CPriceMng::Singleton().Reset();
        ProjectFixture::TearDown();
    }
    // The grid row of an item's text; 0 when none.
    static int rowOf(CMatPriceGrid* grid, const QString& name)
    {
        // Row 0 holds the headings, so the search starts at 1 and 0 is free to mean not found.
        // With duplicate names the topmost row wins.
        for (int row = 1; row < grid->GetRowCount(); ++row)
            if (grid->GetItemText(row, CMatPriceGrid::colName) == name)
                return row;
        return 0;
    }
};

TEST_F(PriceSheetTest, TheSheetListsTheItemsWithTheirPrices)
{
    CMyReturnSheet sheet;
    CPageEditMatPrice* page = sheet.Page();
    CMatPriceGrid* grid = page->Grid();
    // Three items and the heading row.
    ASSERT_EQ(grid->GetRowCount(), 4);
    QStringList heads;
    for (int col = 0; col < 6; ++col)
        heads << grid->GetItemText(0, col);
    EXPECT_EQ(heads, (QStringList{QStringLiteral(" "), QStringLiteral("名称"), QStringLiteral("价格(元)"), QStringLiteral("单位"),
                                  QStringLiteral("信息价(元)"), QStringLiteral("供应商")}));
    for (int row = 1; row < 4; ++row) {
        EXPECT_EQ(grid->GetItemText(row, 0), QString::number(row));
        EXPECT_EQ(grid->GetItemText(row, CMatPriceGrid::colPrice), QStringLiteral("按信息价"));
        EXPECT_EQ(grid->GetItemText(row, CMatPriceGrid::colInfoPrice), QStringLiteral("无"));
        // The read-only flag is expected in columns 1 to 5 except the unit column. The streamed
        // numbers run together in a failure: "23" is row 2, column 3.
        for (int col = 1; col < 6; ++col)
            EXPECT_EQ((grid->GetItemState(row, col) & UI::grid::GVIS_READONLY) != 0, col != CMatPriceGrid::colUnit) << row << col;
        EXPECT_EQ(grid->GetItemBkColour(row, 1), UI::RGB(0x80, 0xC4, 0xFF));
        EXPECT_EQ(grid->GetItemBkColour(row, 3), UI::RGB(0xC4, 0xC4, 0xFF));
    }
    EXPECT_EQ(grid->GetFocusCell().row, 1);
    EXPECT_EQ(grid->GetFocusCell().col, CMatPriceGrid::colUnit);
    // The box text begins with a blank, which is why the file test below trims it before
    // comparing.
    EXPECT_TRUE(page->FileBox()->text().startsWith(u' '));
    EXPECT_TRUE(page->FileBox()->text().endsWith(QStringLiteral("默认.csv(未找到！)"))) << page->FileBox()->text().toStdString();
}

TEST_F(PriceSheetTest, PricesTypedAndReadFromAFileShowInTheirColumns)
{
    CMyReturnSheet sheet;
    CPageEditMatPrice* page = sheet.Page();
    CMatPriceGrid* grid = page->Grid();
    const QString angle = QStringLiteral("角钢 L50×5 Q235");
    const int row = rowOf(grid, angle);
    // Stops here if the item is missing: row 0 would address the headings and make row - 1
    // negative.
    ASSERT_GT(row, 0);

    // Edits reach the price manager through the grid's receiver, as the grid delivers them.
    IGridMsgRecive* receiver = grid->GetMsgRecive();
    ASSERT_NE(receiver, nullptr);
    receiver->CellChange(grid, row, CMatPriceGrid::colPrice, row - 1, 0, QStringLiteral("4500"));
    EXPECT_EQ(grid->GetItemText(row, CMatPriceGrid::colPrice), QStringLiteral("4500.00"));
    // An empty text takes the typed price away, and the cell falls back to the wording it had at
    // first.
    receiver->CellChange(grid, row, CMatPriceGrid::colPrice, row - 1, 0, QString());
    EXPECT_EQ(grid->GetItemText(row, CMatPriceGrid::colPrice), QStringLiteral("按信息价"));

    // The unit keeps what was typed and changes no price.
    grid->SetItemText(row, CMatPriceGrid::colUnit, QStringLiteral("吨"));
    receiver->CellChange(grid, row, CMatPriceGrid::colUnit, row - 1, 0, QStringLiteral("吨"));
    EXPECT_EQ(grid->GetItemText(row, CMatPriceGrid::colUnit), QStringLiteral("吨"));
    // Asks the manager as well, because the unit cell alone would not show that its text had been
    // taken for a price.
    EXPECT_EQ(prices::CPriceMng::Singleton().GetUserPrices().GetPriceText(angle), QStringLiteral("按信息价"));

    const QString file = testsupport::makeTempDir(QStringLiteral("prices")) + QStringLiteral("/信息价.csv");
    // The first line carries the name and then the price, 4100.5, which the grid shows with two
    // decimals. The second has no comma and must not keep the file from being accepted.
    ASSERT_TRUE(testsupport::writeFile(file, platform::toAnsi(angle + QStringLiteral(",4100.5,,\r\n无逗号行\r\n"))));
    ASSERT_TRUE(prices::CPriceMng::Singleton().SetPriceFileName(file));
    page->OnReload();
    EXPECT_EQ(grid->GetItemText(rowOf(grid, angle), CMatPriceGrid::colInfoPrice), QStringLiteral("4100.50 元"));
    EXPECT_EQ(page->FileBox()->text().trimmed(), file);
}

// The program's dialogs, but the save dialog answers with a chosen file; messages reach the
// platform's boxes as in the program.
class SavingDialogs : public VL_RESULT::CLedgerbookDlgUI {
public:
    // The object is the installed user interface for as long as it lives. The destructor installs
    // null and does not bring back an earlier one, so two of these must not overlap.
    explicit SavingDialogs(QString target) : m_target(std::move(target)) { VL_RESULT::ILedgerbookUI::Install(this); }
    ~SavingDialogs() override { VL_RESULT::ILedgerbookUI::Install(nullptr); }
    QString ChoosePriceFile(const QString&, bool forSaving) override { return forSaving ? m_target : QString(); }

private:
    QString m_target;
};

// Saving a price file over an earlier one on a disk with no room, or on one mounted
// read-only: the save used to say it succeeded and leave an empty file.
TEST_F(PriceSheetTest, AFailedSaveIsToldWithItsReasonAndKeepsTheEarlierFile)
{
    CMyReturnSheet sheet;
    CPageEditMatPrice* page = sheet.Page();
    prices::CPriceMng::Singleton().ChangeUserPrice(QStringLiteral("角钢 L50×5 Q235"), QStringLiteral("4500"));
    using Step = platform::FileReplacer::Step;
    // The refusing step decides the wording: a failed write is told as a failed save, a failed
    // create as a failed opening. The code supplies the reason in the second line.
    const struct {
        const char* what;
        bool readOnly;
        int code;
        // Where the disk refuses: a read-only one already the new file, a full one its content.
        Step refusedAt;
        const char16_t* message;
    } cases[] = {
        {"full disk", false, ENOSPC, Step::write, u"保存文件 %s 失败.\n磁盘空间不足"},
        {"read-only disk", true, EROFS, Step::create, u"打开文件 %s 失败.\n没有写入权限"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SmallDisk disk;
        const QString path = disk.path() + QStringLiteral("/信息价.csv");
        SavingDialogs dialogs(path);
        {
            // The inner block ends this recorder before the second save, whose box then lands in a
            // list of its own.
            testsupport::MessageBoxRecorder boxes;
            page->OnSaveAs();
            ASSERT_EQ(boxes.texts(), QStringList{platform::formatText(u"保存文件 %s 成功.", path)});
        }
        const QByteArray before = testsupport::readFile(path);
        ASSERT_FALSE(before.isEmpty());
        prices::CPriceMng::Singleton().ChangeUserPrice(QStringLiteral("钢板 -10 Q345"), QStringLiteral("5200"));

        const bool prepared = c.readOnly ? disk.remountReadOnly() : disk.fill();
        // Without a mounted disk the refusal is simulated: the hook returns the case's error code
        // at the chosen step and 0 at the others. A disk that is mounted but could not be prepared
        // fails the test instead.
        if (!prepared) {
            ASSERT_FALSE(disk.mounted()) << "the mounted disk could not be filled or remounted";
            platform::FileReplacer::SetFaultHook([&c](Step step, const QString&, qint64, qint64) {
                return step == c.refusedAt ? c.code : 0;
            });
        }
        SCOPED_TRACE(disk.how().toStdString());
        testsupport::MessageBoxRecorder boxes;
        page->OnSaveAs();
        // The hook refers to the loop's current case, so it is cleared before that case goes away.
        platform::FileReplacer::SetFaultHook({});
        EXPECT_EQ(boxes.texts(), QStringList{platform::formatText(c.message, path)});
        EXPECT_EQ(testsupport::readFile(path), before);
        // A leftover temporary file from the failed save would show up in this list.
        EXPECT_EQ(disk.files(), QStringList{QStringLiteral("信息价.csv")});
    }
}

// A price file its owner made read-only is not replaced: told, kept. Run as an ordinary user.
TEST_F(PriceSheetTest, AReadOnlyPriceFileIsToldAndKept)
{
    // The superuser is not held back by permission bits, so the refusal needs an ordinary user.
    // Checks inside the callback are collected in check and come back as run.failures.
    const auto run = testsupport::runAsOrdinaryUser([&](const QString& folder, testsupport::ChildChecks& check) {
        CMyReturnSheet sheet;
        CPageEditMatPrice* page = sheet.Page();
        const QString path = folder + QStringLiteral("/信息价.csv");
        SavingDialogs dialogs(path);
        prices::CPriceMng::Singleton().ChangeUserPrice(QStringLiteral("角钢 L50×5 Q235"), QStringLiteral("4500"));
        {
            testsupport::MessageBoxRecorder boxes;
            page->OnSaveAs();
            check.expectEqual(boxes.texts(), {platform::formatText(u"保存文件 %s 成功.", path)}, QStringLiteral("first save"));
        }
        const QByteArray before = testsupport::readFile(path);
        // Mode 0444 leaves no write permission for anyone. On POSIX systems it does not by itself
        // stop a rename over the file, since that depends on the folder.
        check.expect(!before.isEmpty() && ::chmod(QFile::encodeName(path).constData(), 0444) == 0,
                     QStringLiteral("no read-only price file"));
        const QStringList entries = testsupport::folderFiles(folder);
        // Another changed price gives the second save different content, so an overwritten file
        // would no longer equal the bytes read before.
        prices::CPriceMng::Singleton().ChangeUserPrice(QStringLiteral("钢板 -10 Q345"), QStringLiteral("5200"));
        testsupport::MessageBoxRecorder boxes;
        page->OnSaveAs();
        check.expectEqual(boxes.texts(), {platform::formatText(u"打开文件 %s 失败.\n没有写入权限", path)}, QStringLiteral("told"));
        check.expectEqual(testsupport::readFile(path), before, QStringLiteral("the price file"));
        check.expectEqual(testsupport::folderFiles(folder), entries, QStringLiteral("the folder"));
    });
    // Being unable to run as an ordinary user skips the test with the reason, which keeps it apart
    // from a failed check.
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}

} // namespace pricesheettest
