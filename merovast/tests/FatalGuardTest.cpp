/*
 * Checks the text made from an exception that escaped: each sample goes as an exception_ptr
 * through DescribeException, whose result goes on to FatalText, and the outcome is compared with
 * fixed wording.
 */
#include "formwell/model/vlSingleton.h"
#include "merovast/app/FatalGuard.h"
#include "platform/archive/CException.h"
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>
#include <stdexcept>

using testsupport::u;

TEST(FatalGuard, NamesWhatEscapedTheEventLoop)
{
    // A null slot makes Get throw. Catching that exception here tests the message vlSingleton
    // really produces, slot number 15 included, and not a copy of it.
    vlSingleton::Singleton().Set(vlSingleton::TYPE_HELP, nullptr);
    std::exception_ptr emptySlot;
    try {
        vlSingleton::Singleton().Get(vlSingleton::TYPE_HELP);
    } catch (...) {
        emptySlot = std::current_exception();
    }
    ASSERT_TRUE(emptySlot);
    const QString longName(400, u'x');
    const struct {
        std::exception_ptr error;
        QString text;
    } cases[] = {
        {emptySlot, u("异常: vlSingleton::Get(15)，需要重新启动软件！")},
        {std::make_exception_ptr(std::runtime_error("CMainFrame::OnUpdateEditUndo")),
         u("异常:CMainFrame::OnUpdateEditUndo，需要重新启动软件！")},
        // Standard texts are ANSI (GB2312 bytes of "错误").
        {std::make_exception_ptr(std::logic_error("\xb4\xed\xce\xf3")), u("异常:错误，需要重新启动软件！")},
        {std::make_exception_ptr(42), u("异常:未知类型，需要重新启动软件！")},
        {std::exception_ptr(), u("异常:未知类型，需要重新启动软件！")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(merovast::FatalText(merovast::DescribeException(c.error)), c.text);

    // The archive layer's own description, cut to 254 characters as an MFC message buffer holds it.
    const auto archive = std::make_exception_ptr(platform::CArchiveException(platform::CArchiveException::badIndex, longName));
    // The name alone has 400 characters, so the full message passes the limit. Comparing with
    // left(254) shows that only the end is dropped.
    const QString text = merovast::DescribeException(archive);
    EXPECT_EQ(text.size(), 254);
    EXPECT_EQ(text, platform::CArchiveException(platform::CArchiveException::badIndex, longName).GetErrorMessage().left(254));
}
