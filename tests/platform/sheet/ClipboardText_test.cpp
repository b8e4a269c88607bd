/*
 * Checks that a block of cell texts survives being written as tab-separated text and read back,
 * that tab-separated text from other programs parses, and that the HTML form escapes cell texts.
 */
#include "platform/sheet/ClipboardText.h"

#include <gtest/gtest.h>

using namespace bv::sheet;

TEST(ClipboardText, RoundTripKeepsEveryField)
{
    // Each block holds something the writer must keep apart from its separators: tabs, line breaks
    // and quotes inside fields, empty fields, rows of unequal length and a field opening with a
    // quote.
    const TextBlock blocks[] = {
        {{"a", "b"}, {"1,5", ""}},
        {{"tab\there", "line\nbreak", "quote \"x\""}},
        {{""}},
        {{"", "", "x"}, {"y"}},
        {{"\"starts with quote"}},
    };
    for (const TextBlock& b : blocks) {
        SCOPED_TRACE(blockToTsv(b).toStdString());
        EXPECT_EQ(blockFromTsv(blockToTsv(b)), b);
    }
}

TEST(ClipboardText, ParsesWhatOtherProgramsWrite)
{
    EXPECT_EQ(blockFromTsv("1\t2\n3\t4\n"), (TextBlock{{"1", "2"}, {"3", "4"}}));
    EXPECT_EQ(blockFromTsv("1\t2\r\n3\t4"), (TextBlock{{"1", "2"}, {"3", "4"}}));
    EXPECT_EQ(blockFromTsv("só um"), (TextBlock{{"só um"}}));
    EXPECT_EQ(blockFromTsv("a\"b\tc"), (TextBlock{{"a\"b", "c"}}));
    EXPECT_EQ(blockFromTsv("\"aberto\tsem fim"), (TextBlock{{"\"aberto", "sem fim"}}));
    EXPECT_TRUE(blockFromTsv("").isEmpty());
}

TEST(ClipboardText, HtmlEscapesTexts)
{
    const QString html = blockToHtml({{"<b>", "a&b"}});
    EXPECT_TRUE(html.contains("<td>&lt;b&gt;</td>"));
    EXPECT_TRUE(html.contains("<td>a&amp;b</td>"));
}
