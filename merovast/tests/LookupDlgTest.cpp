/*
 * Checks the dialog that lists the project's distinct sub-items and finds the components holding
 * the selected one. The item list is filled by the time the constructor returns, so each test
 * builds its project first. OnFind works from the current row, refills the found list and writes
 * the summary with its count.
 */
#include "ReportTestSupport.h"

#include "merovast/reportout/dialogs/DlgSeekFind.h"
#include "platform/text/NumberText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace lookupdlgtest {

QStringList texts(const QListWidget* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text();
    return all;
}

using LookupDlgTest = favreport::ProjectFixture;

TEST_F(LookupDlgTest, TheComponentsHoldingASubItemAreListedSorted)
{
    buildSample();
    CDlgSeekFind dlg;
    const QStringList items = texts(dlg.ItemList());
    // The first text ends in two blanks where the second has Q235; a blank sorts before Q, so it
    // comes first. Q235 is listed once although two components hold it.
    EXPECT_EQ(items, (QStringList{QStringLiteral("角钢 L50×5  "), QStringLiteral("角钢 L50×5 Q235"),
                                  QStringLiteral("钢板 -10 Q345")}));
    EXPECT_EQ(dlg.ItemList()->currentRow(), 0);
    EXPECT_TRUE(dlg.FindButton()->isEnabled());

    dlg.ItemList()->setCurrentRow(1);
    dlg.OnFind();
    const QStringList found = texts(dlg.FoundList());
    ASSERT_EQ(found.size(), 2);
    // Only the end of the path is compared, which leaves the levels above out of the test.
    EXPECT_TRUE(found[0].endsWith(QStringLiteral("梁\\B1"))) << found[0].toStdString();
    EXPECT_TRUE(found[1].endsWith(QStringLiteral("梁\\B2"))) << found[1].toStdString();
    EXPECT_EQ(dlg.Summary()->text(), QStringLiteral("一共查到 2 个含有子目<角钢 L50×5 Q235>的构件，列表如下:"));

    // A second search empties the list first.
    dlg.ItemList()->setCurrentRow(2);
    dlg.OnFind();
    // Were the earlier two results kept, there would be 3 here.
    ASSERT_EQ(dlg.FoundList()->count(), 1);
    EXPECT_TRUE(dlg.FoundList()->item(0)->text().endsWith(QStringLiteral("B1")));
}

TEST_F(LookupDlgTest, SameNamedComponentsAreListedAndCountedEach)
{
    // A component and its copy, which keeps the name.
    buildSample();
    CStlStructEle2* copy = member(beams, QStringLiteral("B1"));
    // Same three texts as an existing sub-item, so no new line appears and row 2 still means the
    // steel plate.
    row(copy, QStringLiteral("钢板"), QStringLiteral("-10"), QStringLiteral("Q345"), QStringLiteral("0.5"));
    CDlgSeekFind dlg;
    dlg.ItemList()->setCurrentRow(2);
    dlg.OnFind();
    const QStringList found = texts(dlg.FoundList());
    ASSERT_EQ(found.size(), 2);
    // Equal paths are not merged: each component counts, even when the user cannot tell the lines
    // apart.
    EXPECT_EQ(found[0], found[1]);
    EXPECT_TRUE(found[0].endsWith(QStringLiteral("梁\\B1"))) << found[0].toStdString();
    EXPECT_EQ(dlg.Summary()->text(), QStringLiteral("一共查到 2 个含有子目<钢板 -10 Q345>的构件，列表如下:"));
}

TEST_F(LookupDlgTest, AProjectWithoutSubItemsGivesAnEmptyListAndNoSearch)
{
    member(root(), QStringLiteral("空构件"));
    CDlgSeekFind dlg;
    EXPECT_EQ(dlg.ItemList()->count(), 0);
    EXPECT_FALSE(dlg.FindButton()->isEnabled());
    // Called directly although the button is disabled: with no current row the search must do
    // nothing.
    dlg.OnFind();
    EXPECT_EQ(dlg.FoundList()->count(), 0);
    EXPECT_TRUE(dlg.Summary()->text().isEmpty());
}

TEST_F(LookupDlgTest, TheLookupOpensBesideTheFrameWithoutTakingTheFocus)
{
    buildSample();
    QWidget frame;
    frame.resize(800, 600);
    // A QPointer turns null when its object is destroyed, which makes the last check possible
    // without touching a dead dialog.
    QPointer<CDlgSeekFind> dlg = merovast::ShowSeekFindDlg(&frame);
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    EXPECT_TRUE(dlg->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(dlg->ItemList()->count(), 3);
    dlg->close();
    // Closing only schedules the deletion, and no event loop runs here to carry it out, so the
    // pending deletions are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dlg) << "it deletes itself when closed";
}

} // namespace lookupdlgtest
