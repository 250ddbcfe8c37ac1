/*
 * Drives a resizable dialog through real show, resize, hide and maximize events and checks its
 * anchors, minimum size, background region, stored placement and size grip. The tests share
 * AnchoredDialog, which opens at 400 x 300 and registers its anchors in OnInitDialog. Tests that
 * show the dialog therefore wait for isInitDone() before they rely on it, and wait again after a
 * change of size or state. The placement tests go through the application profile, each in a
 * section of its own.
 */
#include "corestone/UI/rszdlg/ResizableDialog.h"

#include "platform/appprofile/AppProfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QSizeGrip>
#include <QUuid>
#include <gtest/gtest.h>

using namespace UI::rszdlg;

namespace {

template <class Predicate>
bool waitFor(Predicate done)
{
    // Gives up after 3 seconds. The condition is asked once more at the end, so one met in the
    // last round of events still counts.
    QDeadlineTimer deadline(3000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QString uniqueSection()
{
    // Eight digits of a random UUID keep a placement saved by one test or run from being read by
    // another.
    return QStringLiteral("Test") + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

// A dialog of 400 x 300 with three controls anchored as a derived dialog would.
class AnchoredDialog : public CResizableDialog {
public:
    AnchoredDialog()
    {
        resize(400, 300);
        filling = new QPushButton(this);
        filling->setGeometry(10, 10, 100, 50);
        corner = new QPushButton(this);
        corner->setGeometry(350, 250, 40, 40);
        centred = new QPushButton(this);
        centred->setGeometry(180, 10, 40, 20);
        frame = new QGroupBox(this);
        frame->setGeometry(5, 100, 100, 100);
    }

    // A default QSize is invalid, which leaves the minimum to the base class. To take effect it
    // must be set before the dialog is initialised.
    QSize ownMinimum;
    QPushButton* filling;
    QPushButton* corner;
    QPushButton* centred;
    QGroupBox* frame;

protected:
    bool OnInitDialog() override
    {
        CResizableDialog::OnInitDialog();
        // The two corners follow opposite corners of the dialog, so the control stretches and
        // keeps its margins.
        AddAnchor(filling, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);
        AddAnchor(corner, ANCHOR_BOTTOM_RIGHT);
        // Both corners sit at 50 percent of the width and 0 of the height: the control shifts by
        // half the growth and keeps its size.
        AddAnchor(centred, QSize(50, 0), QSize(50, 0));
        AddAnchor(frame, ANCHOR_TOP_LEFT);
        if (ownMinimum.isValid())
            SetMinTrackSize(ownMinimum);
        return true;
    }
};

} // namespace

TEST(ResizableDialog, ControlsFollowTheirAnchors)
{
    AnchoredDialog dialog;
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return dialog.isInitDone(); }));
    // The odd width makes half of it 250.5, so the test also pins down the rounding.
    dialog.resize(501, 400);
    ASSERT_TRUE(waitFor([&] { return dialog.size() == QSize(501, 400); }));
    // The dialog grew by 101 x 100, so 100 x 50 becomes 201 x 150.
    EXPECT_EQ(dialog.filling->geometry(), QRect(10, 10, 201, 150));
    EXPECT_EQ(dialog.corner->geometry(), QRect(451, 350, 40, 40));
    // Centred: 501 * 50 / 100 truncates to 250.
    EXPECT_EQ(dialog.centred->geometry(), QRect(230, 10, 40, 20));
    EXPECT_EQ(dialog.frame->geometry(), QRect(5, 100, 100, 100));
    // The grip sits in the lower right corner.
    const QSizeGrip* grip = dialog.sizeGrip();
    ASSERT_NE(grip, nullptr);
    // QRect's bottomRight() is the last pixel inside, hence one less than 501 x 400.
    EXPECT_EQ(grip->geometry().bottomRight(), QPoint(500, 399));
}

TEST(ResizableDialog, CannotShrinkBelowItsOpeningSizeUnlessTheDerivedDialogSaysSo)
{
    AnchoredDialog plain;
    plain.show();
    ASSERT_TRUE(waitFor([&] { return plain.isInitDone(); }));
    EXPECT_EQ(plain.minimumSize(), QSize(400, 300));

    AnchoredDialog own;
    own.ownMinimum = QSize(200, 150);
    own.show();
    ASSERT_TRUE(waitFor([&] { return own.isInitDone(); }));
    EXPECT_EQ(own.minimumSize(), QSize(200, 150));
}

TEST(ResizableDialog, ShownAgainItKeepsItsOpeningMinimumAndItsAnchors)
{
    AnchoredDialog dialog;
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return dialog.isInitDone(); }));
    dialog.resize(450, 350);
    ASSERT_TRUE(waitFor([&] { return dialog.size() == QSize(450, 350); }));
    dialog.hide();
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return dialog.isInitDone(); }));
    // Taking the size at the second show, 450 x 350, as the opening size would raise the minimum
    // and block the resize below.
    EXPECT_EQ(dialog.minimumSize(), QSize(400, 300));
    dialog.resize(400, 300);
    ASSERT_TRUE(waitFor([&] { return dialog.size() == QSize(400, 300); }));
    // Back at 400 x 300 the controls must be exactly where they began, so showing again may not
    // measure the anchors anew from the larger size.
    EXPECT_EQ(dialog.filling->geometry(), QRect(10, 10, 100, 50));
    EXPECT_EQ(dialog.corner->geometry(), QRect(350, 250, 40, 40));
}

TEST(ResizableDialog, BackgroundPaintsUnderGroupBoxesOnly)
{
    AnchoredDialog dialog;
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return dialog.isInitDone(); }));
    const QRegion paintable = dialog.ClipChildren(QRegion(dialog.rect()));
    EXPECT_FALSE(paintable.contains(dialog.filling->geometry().center()));
    EXPECT_TRUE(paintable.contains(dialog.frame->geometry().center()));
    // This point lies outside all four controls.
    EXPECT_TRUE(paintable.contains(QPoint(300, 150)));
}

TEST(ResizableDialog, PlacementIsRestoredAndSaved)
{
    const QString section = uniqueSection();
    // The first four numbers are edges, not a size: 410 - 10 gives the width 400 and 320 - 20 the
    // height 300.
    ASSERT_TRUE(platform::writeProfileString(section, QStringLiteral("WindowPlacement"),
                                             QStringLiteral("10,20,410,320,1,0")));
    {
        AnchoredDialog dialog;
        dialog.EnableSaveRestore(section, true);
        // The placement is applied by EnableSaveRestore itself, before the dialog is shown.
        EXPECT_EQ(dialog.geometry(), QRect(10, 20, 400, 300));
        dialog.show();
        ASSERT_TRUE(waitFor([&] { return dialog.isInitDone(); }));
        dialog.resize(450, 320);
        ASSERT_TRUE(waitFor([&] { return dialog.size() == QSize(450, 320); }));
        dialog.hide();
    }
    const QString saved = platform::getProfileString(section, QStringLiteral("WindowPlacement"));
    const QStringList numbers = saved.split(u',');
    ASSERT_EQ(numbers.size(), 6) << saved.toStdString();
    // Compares differences of edges, so the test holds wherever the window ended up on the screen.
    EXPECT_EQ(numbers[2].toInt() - numbers[0].toInt(), 450);
    EXPECT_EQ(numbers[3].toInt() - numbers[1].toInt(), 320);
    EXPECT_EQ(numbers[4], QStringLiteral("1"));
}

TEST(ResizableDialog, DamagedPlacementsAreIgnored)
{
    // One number too few, no numbers at all, and a right edge of 5 that lies left of the left edge
    // 10.
    for (const QString& value : {QStringLiteral("10,20,410,320,1"), QStringLiteral("a,b,c,d,e,f"),
                                 QStringLiteral("10,20,5,5,1,0")}) {
        const QString section = uniqueSection();
        ASSERT_TRUE(platform::writeProfileString(section, QStringLiteral("WindowPlacement"), value));
        AnchoredDialog dialog;
        dialog.EnableSaveRestore(section, true);
        EXPECT_EQ(dialog.size(), QSize(400, 300)) << value.toStdString();
    }
}

TEST(ResizableDialog, GripIsDisabledWhileMaximized)
{
    AnchoredDialog dialog;
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return dialog.isInitDone(); }));
    EXPECT_TRUE(dialog.sizeGrip()->isEnabled());
    dialog.showMaximized();
    ASSERT_TRUE(waitFor([&] { return dialog.isMaximized(); }));
    EXPECT_FALSE(dialog.sizeGrip()->isEnabled());
    dialog.showNormal();
    ASSERT_TRUE(waitFor([&] { return !dialog.isMaximized(); }));
    EXPECT_TRUE(dialog.sizeGrip()->isEnabled());
}
