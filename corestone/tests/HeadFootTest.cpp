/*
 * Follows the six head and foot texts through variable expansion, the settings file, drawing and
 * the editing dialog. CReportPrint loads the texts from a CReportSettingFile, tests change single
 * items, and Save writes them back for a later Load. Variables such as &p stay unexpanded in the
 * items and in the file; they are replaced from the static CPrintJobState when a band is drawn. A
 * PrintJob therefore has to be alive around each expansion that expects page numbers or a file
 * name.
 */
#include "ReportTestSupport.h"

#include "corestone/grid/GridCtrl.h"
#include "corestone/report/DlgHeadFoot.h"
#include "corestone/report/HeadFoot.h"
#include "corestone/report/PrintJobState.h"
#include "corestone/report/ReportPrint.h"
#include "corestone/report/ReportSettingFile.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

using namespace reporttest;
using report::CReportSettingFile;

namespace {

// Sets the print job state for one test and clears it again.
struct PrintJob {
    PrintJob(int page, int pages, const QString& path)
    {
        info.m_nCurPage = page;
        info.SetMaxPage(pages);
        // The shared state receives the address of this object's own member, so the job must stay
        // in scope while texts are expanded, and the destructor has to withdraw the pointer before
        // the member goes away.
        report::CPrintJobState::SetPrintInfo(&info);
        report::CPrintJobState::SetFilePath(path);
    }
    ~PrintJob()
    {
        report::CPrintJobState::SetPrintInfo(nullptr);
        report::CPrintJobState::SetFilePath(QString());
    }
    UI::grid::CPrintInfo info;
};

// Only the path is built here; the ini file itself appears with the first write to it.
QString settingsFile() { return testsupport::makeTempDir(QStringLiteral("headfoot")) + QStringLiteral("/merovast.ini"); }

// The six texts: header left, middle, right, footer left, middle, right.
QStringList texts(report::CReportPrint& printer)
{
    QStringList all;
    for (int i = 0; i < 3; ++i)
        all << printer.PageHead().Item(i).GetText();
    for (int i = 0; i < 3; ++i)
        all << printer.PageFoot().Item(i).GetText();
    return all;
}

} // namespace

TEST(HeadFoot, VariablesExpand)
{
    PrintJob job(2, 5, QStringLiteral("/home/est/项目/工程1.kqd"));
    // The text is read from left to right: a doubled ampersand gives one literal ampersand, an
    // unknown letter loses its ampersand, and a lone ampersand at the end stays. So "&&&p" on page
    // 2 is first "&&", giving "&", then "&p", giving "2".
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"第 &p 页, 共 &P 页", "第 2 页, 共 5 页"},
        {"工程文件：&f", "工程文件：工程1.kqd"},
        {"A&&B", "A&B"},
        {"x&q", "xq"},
        {"50&", "50&"},
        {"&", "&"},
        {"&&&p", "&2"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::ExpandHeadFootText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expanded)) << c.text;
    // The clock can't be predicted, so only the shape is checked; the anchors rule out seconds or
    // other trailing text.
    const QString time = report::ExpandHeadFootText(QStringLiteral("时间 &T"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^时间 \\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}$")).match(time).hasMatch())
        << time.toStdString();

    // Without a file path &f expands to nothing, while the words in front of it remain.
    report::CPrintJobState::SetFilePath(QString());
    EXPECT_EQ(report::ExpandHeadFootText(QStringLiteral("工程文件：&f")), QStringLiteral("工程文件："));
}

TEST(HeadFoot, MissingSettingsKeepTheDefaults)
{
    const QString file = settingsFile();
    // An unrelated key makes the file exist without any head or foot entry, a different case from
    // the file further down that doesn't exist at all.
    platform::profile::writeString(file, QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("1"));
    CReportSettingFile settings(file);
    report::CReportPrint printer;
    printer.Load(&settings);
    EXPECT_EQ(texts(printer),
        (QStringList {QString(), QString(), QStringLiteral("&T"), QStringLiteral("工程文件：&f"), QString(),
            QStringLiteral("第 &p 页, 共 &P 页")}));

    CReportSettingFile missing(testsupport::makeTempDir(QStringLiteral("nofile")) + QStringLiteral("/none.ini"));
    report::CReportPrint other;
    // The old text shows that Load overwrites an item even when neither the file nor a default
    // supplies anything for it.
    other.PageHead().Item(0).SetText(QStringLiteral("old"));
    other.Load(&missing);
    EXPECT_EQ(other.PageHead().Item(0).GetText(), QString()) << "an item without default takes the empty text";
    EXPECT_EQ(other.PageFoot().Item(2).GetText(), QStringLiteral("第 &p 页, 共 &P 页"));
}

TEST(HeadFoot, ClearedTextStaysBlankAfterTheNextStart)
{
    const QString file = settingsFile();
    {
        // The inner block ends the first settings and printer objects, so the second load stands
        // for a new program start and has only the file to draw on.
        CReportSettingFile settings(file);
        report::CReportPrint printer;
        printer.Load(&settings);
        printer.PageFoot().Item(0).SetText(QString());
        printer.PageHead().Item(1).SetText(QStringLiteral("钢结构 &P"));
        printer.Save(&settings);
    }
    // An empty text is stored as the marker &N. A missing key would bring the default back on the
    // next load, so a cleared text has to leave something in the file.
    EXPECT_EQ(platform::profile::getString(file, QStringLiteral("PageFoot"), QStringLiteral("LeftText")), QStringLiteral("&N"));
    EXPECT_EQ(platform::profile::getString(file, QStringLiteral("PageHead"), QStringLiteral("MidText")), QStringLiteral("钢结构 &P"));
    // The right foot text is kept under the key LeftRight. Renaming the key would cut off texts in
    // settings files already saved.
    EXPECT_EQ(platform::profile::getString(file, QStringLiteral("PageFoot"), QStringLiteral("LeftRight")),
        QStringLiteral("第 &p 页, 共 &P 页"));
    // This item was empty from the start rather than cleared, and it gets the same marker.
    EXPECT_EQ(platform::profile::getString(file, QStringLiteral("PageHead"), QStringLiteral("LeftText")), QStringLiteral("&N"));

    CReportSettingFile settings(file);
    report::CReportPrint printer;
    printer.Load(&settings);
    // The marker loads as a single space, not as an empty text.
    EXPECT_EQ(printer.PageFoot().Item(0).GetText(), QStringLiteral(" "));
    EXPECT_EQ(printer.PageHead().Item(1).GetText(), QStringLiteral("钢结构 &P"));

    // The footer left prints blank, not "工程文件：".
    PrintJob job(1, 1, QStringLiteral("/p/工程1.kqd"));
    RecordingCanvas dc;
    dc.font.lfHeight = 350;
    printer.PageFoot().Draw(&dc, 500, 19500, 28700);
    // All three foot items are drawn, blank ones included, so the index of a recorded text equals
    // its item number.
    ASSERT_EQ(dc.texts.size(), 3u);
    EXPECT_EQ(dc.texts[0].text, QStringLiteral(" "));

    // Saved again unchanged, it stays blank on the start after.
    printer.Save(&settings);
    // Saving has to turn the single space back into the marker, or the stored value would change
    // from one start to the next.
    EXPECT_EQ(platform::profile::getString(file, QStringLiteral("PageFoot"), QStringLiteral("LeftText")), QStringLiteral("&N"));
    report::CReportPrint third;
    third.Load(&settings);
    EXPECT_EQ(third.PageFoot().Item(0).GetText(), QStringLiteral(" "));
}

TEST(HeadFoot, SettingTextsAreReadBackCutToTheirLongestLength)
{
    CReportSettingFile settings(settingsFile());
    const QString longText(5000, u'长');
    // The overload taking a text stores it, and the one taking only the item reads it; 5000
    // characters go in and 4094 come back.
    settings.Text(CReportSettingFile::FootMid, longText);
    EXPECT_EQ(settings.Text(CReportSettingFile::FootMid), longText.left(4094));
    settings.Text(CReportSettingFile::HeadRight, QStringLiteral("打印 &T"));
    EXPECT_EQ(settings.Text(CReportSettingFile::HeadRight), QStringLiteral("打印 &T"));
    EXPECT_EQ(settings.Text(CReportSettingFile::HeadLeft), QString());
}

TEST(HeadFoot, BandsArePlacedFromTheTopAndTheBottom)
{
    PrintJob job(2, 5, QStringLiteral("/p/工程1.kqd"));
    report::CPageHead head;
    report::CPageFoot foot;
    head.Item(0).SetText(QStringLiteral("左"));
    head.Item(1).SetText(QStringLiteral("中间"));
    RecordingCanvas dc;
    dc.font.lfHeight = 350;
    head.Draw(&dc, 500, 19500, 28700);
    foot.Draw(&dc, 500, 19500, 28700);
    ASSERT_EQ(dc.lines.size(), 2u);
    EXPECT_EQ(dc.lines[0], (Line {500, -1300, 19500, -1300}));
    EXPECT_EQ(dc.lines[1], (Line {500, -27400, 19500, -27400}));
    ASSERT_EQ(dc.texts.size(), 6u);
    // The expanded time is taken from the recording, because its right-aligned position depends on
    // its length.
    const QString time = dc.texts[2].text;
    EXPECT_EQ(dc.texts[0].x, 500);
    EXPECT_EQ(dc.texts[0].y, -800);
    // The expected positions count 100 units per character. "中间" is 200 wide, so its centred start
    // is (500 + 19500 - 200 + 1) / 2 = 9900 in integer division.
    EXPECT_EQ(dc.texts[1].x, (500 + 19500 - 200 + 1) / 2);
    EXPECT_EQ(dc.texts[2].x, 19500 - 100 * static_cast<int>(time.size()));
    EXPECT_EQ(dc.texts[2].y, -800);
    EXPECT_EQ(dc.texts[3].text, QStringLiteral("工程文件：工程1.kqd"));
    EXPECT_EQ(dc.texts[3].x, 500);
    EXPECT_EQ(dc.texts[3].y, -27600);
    EXPECT_EQ(dc.texts[5].text, QStringLiteral("第 2 页, 共 5 页"));
    // The expanded text has 12 characters, so it is 1200 wide and starts at 18300 to end at the
    // right edge.
    EXPECT_EQ(dc.texts[5].x, 19500 - 1200);
    EXPECT_EQ(dc.texts[5].y, -27600);
}

TEST(HeadFoot, DialogShowsTheTextsAndOkTakesThemAsTyped)
{
    report::CPageHead head;
    report::CPageFoot foot;
    head.Item(0).SetText(QStringLiteral("公司"));
    {
        report::CDlgHeadFoot dialog(&head, &foot);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("页眉和页脚"));
        // The edits are found by object name: 5000, 5002 and 5005 hold the head's left, middle and
        // right texts, and 5008, 5010 and 5013 those of the foot. Renaming one makes findChild
        // return null, which is dereferenced here.
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edit5000"))->text(), QStringLiteral("公司"));
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edit5005"))->text(), QStringLiteral("&T"));
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edit5008"))->text(), QStringLiteral("工程文件：&f"));
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edit5013"))->text(), QStringLiteral("第 &p 页, 共 &P 页"));
        dialog.findChild<QLineEdit*>(QStringLiteral("edit5002"))->setText(QStringLiteral(" 中 "));
        dialog.findChild<QLineEdit*>(QStringLiteral("edit5008"))->clear();
        dialog.reject();
    }
    EXPECT_EQ(head.Item(1).GetText(), QString()) << "cancel keeps the texts";
    EXPECT_EQ(foot.Item(0).GetText(), QStringLiteral("工程文件：&f"));

    report::CDlgHeadFoot dialog(&head, &foot);
    dialog.findChild<QLineEdit*>(QStringLiteral("edit5002"))->setText(QStringLiteral(" 中 "));
    dialog.findChild<QLineEdit*>(QStringLiteral("edit5008"))->clear();
    dialog.findChild<QLineEdit*>(QStringLiteral("edit5010"))->setText(QStringLiteral("&p/&P"));
    dialog.accept();
    // Outer spaces survive, and a cleared edit gives a truly empty text; the single space comes in
    // only through saving and loading.
    EXPECT_EQ(head.Item(1).GetText(), QStringLiteral(" 中 "));
    EXPECT_EQ(foot.Item(0).GetText(), QString());
    EXPECT_EQ(foot.Item(1).GetText(), QStringLiteral("&p/&P"));
}

TEST(HeadFoot, PageHeadFootSettingTellsWhetherOkClosedTheDialog)
{
    report::CReportPrint printer;
    for (const bool ok : {true, false}) {
        // PageHeadFootSetting doesn't return until its modal dialog closes. The timer is therefore
        // queued beforehand and fires inside the dialog's own event loop, where it types a text
        // and closes the dialog.
        QTimer::singleShot(0, [ok] {
            auto* dialog = qobject_cast<report::CDlgHeadFoot*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>(QStringLiteral("edit5000"))->setText(QStringLiteral("typed"));
            ok ? dialog->accept() : dialog->reject();
        });
        // The accepted first round leaves "typed" in the item, so it must be reset for the
        // cancelled round to prove anything.
        printer.PageHead().Item(0).SetText(QStringLiteral("before"));
        EXPECT_EQ(printer.PageHeadFootSetting(), ok);
        EXPECT_EQ(printer.PageHead().Item(0).GetText(), ok ? QStringLiteral("typed") : QStringLiteral("before"));
    }
}
