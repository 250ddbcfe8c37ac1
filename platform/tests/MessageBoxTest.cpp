/*
 * Runs message boxes without a user: a recorder answers messageBox and keeps the texts it was
 * given, while defaultAnswer is checked directly as a function of the type flags.
 */
#include "platform/msgbox/MessageBox.h"
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MessageBox, HandlerSeesTextAndGivesTheAnswer)
{
    testsupport::MessageBoxRecorder recorder(IDNO);
    EXPECT_EQ(messageBox(QStringLiteral("保存吗？"), {}, MB_YESNO | MB_ICONQUESTION), IDNO);
    // Asserted before the text is read, because front() on an empty list is undefined.
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_EQ(recorder.texts().front(), QStringLiteral("保存吗？"));
}

TEST(MessageBox, DefaultAnswerFollowsTheDefaultButton)
{
    const struct {
        unsigned type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON3, IDCANCEL}, // past the last button stays on the last
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultAnswer(c.type), c.answer) << c.type;
}
