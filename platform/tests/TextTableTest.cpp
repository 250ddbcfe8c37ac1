/*
 * Checks that cells appended whole, built through pending() and endCell(), or taken from a
 * QStringList keep their order, and that empty texts still count as cells.
 */
#include "platform/text/TextTable.h"

#include <gtest/gtest.h>

using platform::CTextTable;

TEST(TextTable, CellsWrittenWholeOrPieceByPieceReadBackInOrder)
{
    CTextTable table;
    table.append(u"钢柱");
    table.append(u"");
    table.append(QString());
    table.pending() += u"质量:";
    table.pending() += u"94.50 kg";
    table.endCell();
    table.append(QString());
    ASSERT_EQ(table.size(), 5);
    EXPECT_EQ(table.at(0), u"钢柱");
    EXPECT_TRUE(table.at(1).isEmpty());
    EXPECT_TRUE(table.at(2).isEmpty());
    EXPECT_EQ(table.at(3), u"质量:94.50 kg");
    EXPECT_TRUE(table.at(4).isEmpty());
    // An index before the first or past the last cell reads as empty instead of failing.
    EXPECT_TRUE(table.at(-1).isEmpty());
    EXPECT_TRUE(table.at(5).isEmpty());
    // Two characters in the first cell and eleven in the fourth; the empty cells add nothing.
    EXPECT_EQ(table.charCount(), 13);

    const QStringList list {QStringLiteral("a"), QString(), QStringLiteral("HW300×300×10×15"), QStringLiteral("")};
    EXPECT_EQ(CTextTable::fromList(list).toList(), list);
    table.appendList(list);
    EXPECT_EQ(table.size(), 9);
    EXPECT_EQ(table.at(7), u"HW300×300×10×15");
}
