#include "corestone/services/ProdVersion.h"

#include <gtest/gtest.h>

using misc::CProdVersion;

TEST(ProdVersion, ComparesEveryNumberInTurn)
{
    const struct {
        const char16_t* mine;
        const char16_t* other;
        bool newer;
    } cases[] = {
        {u"1.2.10", u"1.2.9", true}, // numbers, not texts
        {u"1.2.9", u"1.2.10", false},
        {u"1.2.10", u"1.2.10", false},
        {u"2.0.24.9", u"1.0.25.3", true}, // the first number that differs decides
        {u"1.0.25.3", u"2.0.24.9", false},
        {u"1.0.25.9", u"1.0.25.0", true},
        {u"1.0.25.0", u"1.0.25.9", false},
        {u"1.2.3.1", u"1.2.3", true}, // a missing number counts as 0
        {u"1.2.3", u"1.2.3.1", false},
        {u"1.2.3.0", u"1.2.3", false},
        {u"1.2.3", u"1.2.3.0", false},
        {u"1.3", u"1.2.9.9", true}, // short texts never index past their parts
        {u"", u"0.0.1", false},
        {u"0.0.1", u"", true},
        {u"1..3", u"1.0.2", true},
        {u"1.2.03", u"1.2.3", false}, // each part read as the runtime reads a number
        {u"1.2. 4x", u"1.2.3", true},
        {u"1.2.x", u"1.2.0", false},
        {u"1.2.99999999999", u"1.2.2147483646", true}, // too large saturates
    };
    for (const auto& c : cases) {
        const QString mine = QString::fromUtf16(c.mine);
        const QString other = QString::fromUtf16(c.other);
        EXPECT_EQ(CProdVersion(mine).IsNewest(CProdVersion(other)), c.newer)
            << mine.toStdString() << " against " << other.toStdString();
    }
}

TEST(ProdVersion, KeepsItsText)
{
    const CProdVersion version(QStringLiteral("3.1.0.27"));
    const CProdVersion copy = version;
    EXPECT_EQ(copy.GetVersionStr(), QStringLiteral("3.1.0.27"));
}
