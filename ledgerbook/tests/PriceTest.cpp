/*
 * Tests the price tables, the comma-separated CP936 files they are read from and saved to, and the
 * price manager that keeps information prices beside the user's own. Parsing tests hand bytes
 * straight to CPriceFile::Parse, while manager tests write real files into the fixture's program
 * folder and go through load, edit and save. The manager is a singleton, so the fixture resets it
 * around a test. Dialog answers and messages go through the fixture's own UI, and a message that a
 * test does not take out fails it in TearDown.
 */
#include "LedgerbookTestSupport.h"
#include "ironcat/tests/MatLibSupport.h"
#include "ledgerbook/model/prices/PriceFile.h"
#include "ledgerbook/model/prices/PriceMng.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;
using namespace prices;

namespace pricetest {

// Answers the price file dialogs with `path` and keeps what they were opened with.
class PriceFileUI : public ledgertest::RecordingUI {
public:
    // An empty `path` stands for a cancelled dialog. The kind of dialog is kept as a prefix, so
    // opening while a.csv is current is recorded as "open a.csv".
    QString ChoosePriceFile(const QString& current, bool forSaving) override
    {
        asked << (forSaving ? u"save "_s : u"open "_s) + current;
        return path;
    }
    QStringList asked;
    QString path;
};

class Prices : public ledgertest::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        VL_RESULT::ILedgerbookUI::Install(&fileUi);
        // Prices and the loaded file name live in the singleton, so values from an earlier test
        // would otherwise show up here.
        CPriceMng::Singleton().Reset();
    }
    void TearDown() override
    {
        CPriceMng::Singleton().Reset();
        // Messages nobody expected show up here. Tests that expect one take it out with
        // std::exchange, which leaves the list empty for this check.
        EXPECT_TRUE(fileUi.messages.isEmpty()) << fileUi.messages.join(u'\n').toStdString();
        LedgerFixture::TearDown();
    }
    QString writePriceFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = program.path(u"信息价/"_s + name);
        QDir().mkpath(program.path(u"信息价"_s));
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }
    static QByteArray ansi(const QString& text) { return platform::toAnsi(text); }

    ironcattest::ProgramFolder program;
    PriceFileUI fileUi;
};

TEST_F(Prices, PriceFilesAreReadLineByLineTheLaterLineWinning)
{
    // Nine lines leave five entries. A line with no comma, an empty line and a name with nothing
    // after its comma give none, and the second 角钢 line, ended by a bare \n, replaces 4100.5 with
    // 4200. Spaces around a name are part of it, a price that is no number reads as 0, fields
    // after the price are ignored, and the last line needs no line end. In a quoted name the comma
    // is kept and a doubled quote stands for one.
    const QByteArray bytes = ansi(u"角钢 L50×5 Q235,4100.5\r\n"
                                  u"无逗号的行\r\n"
                                  u"钢板 δ10 Q235,4500,,\r\n"
                                  u" 空格 ,abc,9\r\n"
                                  u"\r\n"
                                  u"角钢 L50×5 Q235,4200\n"
                                  u"尾逗号,\r\n"
                                  u"\"含,逗号\"\"引号\",12.5,,\r\n"
                                  u"H型钢 H200×200×8×12 Q355B,3980.126"_s);
    CInfoPriceTable table;
    table.Assign(CPriceFile::Parse(bytes));
    QStringList names;
    for (const PriceEntry& entry : table.Entries())
        names << entry.name;
    QStringList sorted = names;
    // QString::compare orders by UTF-16 code unit, not by locale, so the expected order is the
    // same on every machine.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names.size(), 5);
    EXPECT_EQ(table.GetPriceText(u"角钢 L50×5 Q235"_s), u"4200.00 元"_s);
    EXPECT_EQ(table.GetPriceText(u"钢板 δ10 Q235"_s), u"4500.00 元"_s);
    EXPECT_EQ(table.GetPriceText(u" 空格 "_s), u"0.00 元"_s);
    EXPECT_EQ(table.GetPriceText(u"含,逗号\"引号"_s), u"12.50 元"_s);
    EXPECT_EQ(table.GetPriceText(u"H型钢 H200×200×8×12 Q355B"_s), u"3980.13 元"_s);
    EXPECT_EQ(table.GetPriceText(u"无逗号的行"_s), u"无"_s);
    EXPECT_EQ(table.GetPriceText(u"尾逗号"_s), u"无"_s);
}

TEST_F(Prices, TablesShowTheirTextsAndKeepOneEntryPerName)
{
    CUserPriceTable user;
    EXPECT_EQ(user.GetPriceText(u"a"_s), u"按信息价"_s);
    // Set keeps the entries sorted and unique: b, a and b again give a and b, with b at the later
    // 4600.
    user.Set({u"b"_s, 4500});
    user.Set({u"a"_s, 1});
    user.Set({u"b"_s, 4600});
    ASSERT_EQ(user.Entries().size(), 2u);
    EXPECT_EQ(user.Entries()[0].name, u"a"_s);
    EXPECT_EQ(user.GetPriceText(u"b"_s), u"4600.00"_s);
    EXPECT_TRUE(user.Remove(u"b"_s));
    EXPECT_FALSE(user.Remove(u"b"_s));
    EXPECT_EQ(user.GetPriceText(u"b"_s), u"按信息价"_s);
    EXPECT_EQ(CPriceTable().GetPriceText(u"a"_s), QString());

    CInfoPriceTable info;
    EXPECT_EQ(info.GetPriceText(u"a"_s), u"无"_s);
    info.Set({u"a"_s, 4500});
    EXPECT_EQ(info.GetPriceText(u"a"_s), u"4500.00 元"_s);
}

TEST_F(Prices, TheUsersPriceColumnSetsAndClears)
{
    CPriceMng& mng = CPriceMng::Singleton();
    EXPECT_EQ(mng.ChangeUserPrice(u"角钢 L50×5 Q235"_s, u"4500"_s), u"4500.00"_s);
    // The leading number counts and the unit after it is dropped. Clearing the text removes the
    // entry rather than storing 0, so the answer falls back to 按信息价. An empty name is refused and
    // adds nothing.
    EXPECT_EQ(mng.ChangeUserPrice(u"角钢 L50×5 Q235"_s, u"45元"_s), u"45.00"_s);
    EXPECT_EQ(mng.ChangeUserPrice(u"角钢 L50×5 Q235"_s, QString()), u"按信息价"_s);
    EXPECT_TRUE(mng.GetUserPrices().IsEmpty());
    EXPECT_EQ(mng.ChangeUserPrice(QString(), u"1"_s), QString());
    EXPECT_TRUE(mng.GetUserPrices().IsEmpty());
}

TEST_F(Prices, TheFileBoxNamesTheDefaultFileUntilOneIsLoaded)
{
    CPriceMng& mng = CPriceMng::Singleton();
    const QString defaultFile = program.path(u"信息价/默认.csv"_s);
    EXPECT_EQ(mng.GetFileName(), defaultFile);
    EXPECT_EQ(mng.GetFileBoxText(), u' ' + defaultFile + u"(未找到！)"_s);

    EXPECT_FALSE(mng.SetPriceFileName(program.path(u"信息价/没有.csv"_s)));
    EXPECT_EQ(mng.GetFileName(), defaultFile);

    const QString path = writePriceFile(u"2026.csv"_s, ansi(u"a,1\r\n"_s));
    EXPECT_TRUE(mng.SetPriceFileName(path));
    EXPECT_EQ(mng.GetFileName(), path);
    EXPECT_EQ(mng.GetFileBoxText(), u' ' + path);
    EXPECT_EQ(mng.GetInfoPrices().GetPriceText(u"a"_s), u"1.00 元"_s);

    // A file that cannot be opened keeps the prices there are.
    EXPECT_FALSE(mng.SetPriceFileName(program.path(u"信息价/没有.csv"_s)));
    EXPECT_EQ(mng.GetFileName(), path);
    EXPECT_EQ(mng.GetInfoPrices().GetPriceText(u"a"_s), u"1.00 元"_s);

    fileUi.path = path;
    EXPECT_EQ(mng.ShowChangePriceFileDlg(), path);
    EXPECT_EQ(fileUi.asked, QStringList {u"open "_s + path});
}

TEST_F(Prices, SavingWritesSortedLinesWithTheUsersPricesWinning)
{
    CPriceMng& mng = CPriceMng::Singleton();
    ASSERT_TRUE(mng.SetPriceFileName(writePriceFile(u"in.csv"_s, ansi(u"钢板 δ10 Q235,4500\r\n角钢 L50×5 Q235,4100.5\r\n"
                                                                      u"H型钢 H200×200×8×12 Q355B,3980\r\n"_s))));
    // 角钢 is in the loaded file and gets overridden, while C型钢 and 螺栓,M20 exist among the user's
    // prices alone. Three loaded names plus these two make five saved lines.
    mng.ChangeUserPrice(u"角钢 L50×5 Q235"_s, u"4200"_s);
    mng.ChangeUserPrice(u"C型钢 C80×40×15×2 Q235"_s, u"5000"_s);
    mng.ChangeUserPrice(u"螺栓,M20"_s, u"8.5"_s);

    const QString out = program.path(u"信息价/out.csv"_s);
    fileUi.path = out;
    mng.SaveAs();
    EXPECT_EQ(fileUi.asked, QStringList {u"save "_s + mng.GetFileName()});
    EXPECT_EQ(std::exchange(fileUi.messages, {}), QStringList {u"保存文件 "_s + out + u" 成功."_s});
    // Lines come in code unit order, so C and H stand before the Chinese names, and 螺 (U+87BA)
    // before 角 (U+89D2) and 钢 (U+94A2). The name holding a comma is quoted, and two empty fields
    // follow the price.
    const QByteArray expected = ansi(u"C型钢 C80×40×15×2 Q235,5000.00,,\r\n"
                                     u"H型钢 H200×200×8×12 Q355B,3980.00,,\r\n"
                                     u"\"螺栓,M20\",8.50,,\r\n"
                                     u"角钢 L50×5 Q235,4200.00,,\r\n"
                                     u"钢板 δ10 Q235,4500.00,,\r\n"_s);
    EXPECT_EQ(testsupport::readFile(out), expected);
    EXPECT_EQ(expected.left(4), QByteArray("C\xD0\xCD\xB8", 4)); // CP936 bytes, not UTF-8
    // The information prices themselves are unchanged.
    EXPECT_EQ(mng.GetInfoPrices().GetPriceText(u"角钢 L50×5 Q235"_s), u"4100.50 元"_s);
    // Saving under another name does not make that file the current one.
    EXPECT_NE(mng.GetFileName(), out);

    // The saved file reads back to the same table.
    CInfoPriceTable reread;
    reread.Assign(CPriceFile::Parse(expected));
    EXPECT_EQ(reread.Entries().size(), 5u);
    EXPECT_EQ(reread.GetPriceText(u"螺栓,M20"_s), u"8.50 元"_s);

    // Cancelling saves nothing.
    fileUi.path.clear();
    mng.SaveAs();
    EXPECT_TRUE(fileUi.messages.isEmpty());
}

TEST_F(Prices, AFailedSaveIsReportedAndLeavesTheOldFile)
{
    CPriceMng& mng = CPriceMng::Singleton();
    mng.ChangeUserPrice(u"a"_s, u"1"_s);
    const QString noFolder = program.path(u"没有的目录/out.csv"_s);
    EXPECT_FALSE(mng.SaveTo(noFolder));
    QStringList messages = std::exchange(fileUi.messages, {});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"打开文件 "_s + noFolder + u" 失败.\n"_s)) << messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(noFolder));

    // A name that the code page cannot hold is not written as something else.
    const QString existing = writePriceFile(u"old.csv"_s, "old,1\r\n");
    mng.ChangeUserPrice(u"钢材 😀"_s, u"2"_s);
    EXPECT_FALSE(mng.SaveTo(existing));
    messages = std::exchange(fileUi.messages, {});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"打开文件 "_s + existing + u" 失败.\n"_s));
    EXPECT_TRUE(messages[0].contains(u"钢材 😀"_s)) << messages[0].toStdString();
    EXPECT_EQ(testsupport::readFile(existing), QByteArray("old,1\r\n"));
    // Nothing besides the old file is in the folder, so the failed save left no partial or
    // temporary file behind.
    EXPECT_EQ(QDir(program.path(u"信息价"_s)).entryList(QDir::Files), QStringList {u"old.csv"_s});
}

} // namespace pricetest
