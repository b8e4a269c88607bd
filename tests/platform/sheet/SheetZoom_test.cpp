#include "MemoryWorkbook.h"
#include "platform/sheet/SheetZoom.h"

#include <gtest/gtest.h>

using namespace bv::sheet;

namespace {
struct ZoomCase {
    double w, h;
    double pageW, pageH;
    int minimum;
    int expected;
};
} // namespace

TEST(FitZoom, Table)
{
    const ZoomCase cases[] = {
        // 20000 high x 12000 wide on a 10000 x 15000 page: 0.75 * 89 = 66.75.
        {12000, 20000, 10000, 15000, 10, 67},
        // Minimum 70: b = 2 gives 134, capped at 89.
        {12000, 20000, 10000, 15000, 70, 89},
        // An area that fits at 100 % still prints at 89 %.
        {1000, 1000, 10000, 15000, 10, 89},
        // A minimum above 89 is honoured.
        {12000, 20000, 10000, 15000, 95, 95},
        // ... up to 100.
        {12000, 20000, 10000, 15000, 400, 100},
        // Ties round to even: 89 * 0.5 = 44.5 -> 44.
        {20000, 100, 10000, 15000, 10, 44},
        // An empty area is one blank page at 100 %.
        {0, 20000, 10000, 15000, 10, 100},
        {12000, 0, 10000, 15000, 10, 100},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " min " << c.minimum);
        EXPECT_EQ(fitZoom(c.w, c.h, QSizeF(c.pageW, c.pageH), c.minimum), c.expected);
    }
}

TEST(FitZoom, PageFollowsSheetOrientation)
{
    const QSizeF portrait(10000, 15000);
    EXPECT_EQ(pageSizeForSheet(portrait, false, false), portrait);
    EXPECT_EQ(pageSizeForSheet(portrait, false, true), QSizeF(15000, 10000));
    EXPECT_EQ(pageSizeForSheet(QSizeF(15000, 10000), true, false), QSizeF(10000, 15000));
    EXPECT_EQ(pageSizeForSheet(QSizeF(15000, 10000), true, true), QSizeF(15000, 10000));
}

TEST(FitZoom, VisibleAreaLeavesHiddenRowsAndColumnsOut)
{
    bvtest::MemorySheet sheet;
    sheet.widths.insert(2, 20); // 145 pixels
    sheet.hiddenCols.insert(3);
    sheet.hiddenRows.insert(2);
    sheet.heights.insert(3, 30);
    // Columns: 75 + 145 pixels (the third hidden) at 15 twips a pixel;
    // rows: 15 + 30 points (the second hidden) at 20 twips a point.
    EXPECT_EQ(visibleAreaTwips(sheet, 3, 3), QSizeF(220 * 15, 45 * 20));
    EXPECT_EQ(visibleAreaTwips(sheet, 0, 0), QSizeF(0, 0));
    EXPECT_EQ(fitZoom(0, 0, QSizeF(10000, 15000), 10), 100) << "nothing visible: one blank page";
}
