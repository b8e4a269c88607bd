/*
 * Tests expandHeaderFooter, which turns a header or footer code into left, center and right texts.
 * The page number, page count, sheet name, file name and print time come from a
 * HeaderFooterContext.
 */
#include "platform/sheet/HeaderFooter.h"

#include <gtest/gtest.h>

using namespace bv::sheet;

TEST(HeaderFooter, CodesExpand)
{
    HeaderFooterContext ctx;
    ctx.page = 3;
    ctx.pageCount = 9;
    ctx.sheetName = QStringLiteral("Receitas");
    ctx.fileName = QStringLiteral("plano.plnx");
    ctx.printedAt = QDateTime(QDate(2031, 3, 15), QTime(14, 5));

    struct Case {
        const char* code;
        const char* left;
        const char* center;
        const char* right;
    };
    // Text with no section code goes to the center. &P+6 and &P-1 do arithmetic on the page number
    // (3 gives 9 and 2). && is a literal '&'. Font, style and size codes drop out. A trailing '&'
    // and a P not preceded by '&' stay as written.
    const Case cases[] = {
        {"&CPágina &P", "", "Página 3", ""},
        {"&C&P+6", "", "9", ""},
        {"&P-1 de &N", "", "2 de 9", ""},
        {"&L&A&C&D&R&T", "Receitas", "15/03/2031", "14:05"},
        {"&LA && B&R&F", "A & B", "", "plano.plnx"},
        {"&B&I&\"Arial,Bold\"&12Título", "", "Título", ""},
        {"sem código", "", "sem código", ""},
        {"P+&P+x", "", "P+3+x", ""},
        {"fim &", "", "fim &", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const HeaderFooterSections s = expandHeaderFooter(QString::fromUtf8(c.code), ctx);
        EXPECT_EQ(s.left, QString::fromUtf8(c.left));
        EXPECT_EQ(s.center, QString::fromUtf8(c.center));
        EXPECT_EQ(s.right, QString::fromUtf8(c.right));
    }
}

TEST(HeaderFooter, EmptyCodeIsEmpty)
{
    // An empty code with a default context gives three empty sections.
    EXPECT_TRUE(expandHeaderFooter(QString(), {}).isEmpty());
}
