/*
 * Fixes the value rules of cell ids and cell ranges, whose bounds are inclusive. Validity is a
 * separate question: spans, counts and InRange work on the stored numbers alone, so code that may
 * hold an empty or reversed range has to test IsValid itself.
 */
#include "corestone/grid/CellRange.h"

#include <gtest/gtest.h>

using namespace UI::grid;

TEST(GridCellRange, DefaultIsEmptyAndInvalid)
{
    const CCellRange range;
    EXPECT_EQ(range, CCellRange(-1, -1, -1, -1));
    EXPECT_FALSE(range.IsValid());
    EXPECT_EQ(range.Count(), 1); // no validity test in Count
    EXPECT_TRUE(range.InRange(-1, -1));
}

TEST(GridCellRange, ValidityAndSpans)
{
    struct Case {
        CCellRange range;
        bool valid;
        int rowSpan, colSpan;
    } cases[] = {
        {{0, 0, 0, 0}, true, 1, 1},
        {{2, 1, 5, 3}, true, 4, 3},
        {{3, 0, 2, 0}, false, 0, 1},
        {{0, -1, 2, 2}, false, 3, 4},
    };
    // A span is last minus first plus one, so rows 3 to 2 give 0 and columns -1 to 2 give 4,
    // though both ranges are invalid.
    for (const Case& c : cases) {
        EXPECT_EQ(c.range.IsValid(), c.valid);
        EXPECT_EQ(c.range.GetRowSpan(), c.rowSpan);
        EXPECT_EQ(c.range.GetColSpan(), c.colSpan);
        EXPECT_EQ(c.range.Count(), c.rowSpan * c.colSpan);
    }
}

TEST(GridCellRange, IntersectOfDisjointRangesIsInvalid)
{
    const CCellRange a(0, 0, 2, 2), b(5, 5, 7, 7), c(1, 1, 4, 4);
    EXPECT_FALSE(a.Intersect(b).IsValid());
    EXPECT_EQ(a.Intersect(c), CCellRange(1, 1, 2, 2));
    EXPECT_EQ(a.Intersect(c).GetTopLeft(), CCellID(1, 1));
    EXPECT_TRUE(c.InRange(CCellID(4, 1)));
    EXPECT_FALSE(c.InRange(CCellID(5, 1)));
}

TEST(GridCellID, Equality)
{
    EXPECT_TRUE(CCellID(2, 3) == CCellID(2, 3));
    EXPECT_TRUE(CCellID(2, 3) != CCellID(3, 2));
    EXPECT_EQ(CCellID(), CCellID(-1, -1));
}
