/*
 * Tests json::Tree, a strict JSON reader that reports an error message and the position where
 * reading failed. Valid input must give numbers, booleans, null, decoded strings and objects whose
 * keys keep their written order. Anything outside strict JSON must be refused, and so must
 * repeated keys, text after the value and deep nesting.
 */
#include "platform/sheet/JsonTree.h"

#include <QStringList>

#include <gtest/gtest.h>

using bv::sheet::json::Tree;

namespace {

// Only the success flag is returned; the message and position are discarded.
bool parses(const QByteArray& text)
{
    Tree t;
    QString err;
    qsizetype at = -1;
    return t.parse(text, err, at);
}

} // namespace

TEST(JsonTree, ReadsValuesAndDecodesStrings)
{
    Tree t;
    QString err;
    qsizetype at = 0;
    // The escaped surrogate pair must decode to the single code point U+1F600, and \n, \" and \t
    // must decode to their characters.
    ASSERT_TRUE(t.parse(R"({"a": [1, -2.5e3, true, null, "x\"y\\n\u00e7\ud83d\ude00\t"], "b": {"c": "Ação"}, "d": false})",
                        err, at))
        << err.toStdString();
    const auto root = t.root().toObject();
    EXPECT_EQ(root.size(), 3);
    const auto a = root.value(QLatin1String("a")).toArray();
    ASSERT_EQ(a.size(), 5);
    EXPECT_DOUBLE_EQ(a[0].toDouble(), 1);
    EXPECT_DOUBLE_EQ(a[1].toDouble(), -2500);
    EXPECT_TRUE(a[2].isBool() && a[2].toBool());
    // null is none of number, string or undefined.
    EXPECT_FALSE(a[3].isDouble() || a[3].isString() || a[3].isUndefined());
    EXPECT_EQ(a[4].toString(), QString::fromUtf8("x\"y\\n\u00e7\U0001F600\t"));
    EXPECT_EQ(root.value(QLatin1String("b")).toObject().value(QLatin1String("c")).toString(), QString::fromUtf8("Ação"));
    EXPECT_TRUE(root.value(QLatin1String("d")).isBool());
    EXPECT_TRUE(root.value(QLatin1String("zz")).isUndefined());
    QStringList keys;
    for (auto it = root.begin(); it != root.end(); ++it)
        keys << it.key();
    // Iteration follows the order of the document: a, b, d.
    EXPECT_EQ(keys, QStringList({"a", "b", "d"}));
}

TEST(JsonTree, RefusesWhatIsNotStrictJson)
{
    const char* bad[] = {
        "",
        "   ",
        "{",
        "{\"a\": 1,}",
        "[1, 2,]",
        "{\"a\" 1}",
        "{a: 1}",
        "[01]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[-]",
        "[+1]",
        "[1e999]",
        "[NaN]",
        "[tru]",
        "[nul]",
        "[\"a\tb\"]",
        "[\"abc]",
        "[\"\\x\"]",
        "[\"\\u12G4\"]",
        "[\"\\u12\"]",
        "{\"a\": 1} x",
        "{\"a\": 1, \"a\": 2}",
        "{\"\\u0061\": 1, \"a\": 2}",
        "[1] [2]",
    };
    for (const char* b : bad)
        EXPECT_FALSE(parses(b)) << b;
    EXPECT_TRUE(parses(" {\"a\": [], \"b\": {}, \"c\": \"\\/\"} \r\n"));
}

TEST(JsonTree, TellsWhereAndRefusesDeepNesting)
{
    Tree t;
    QString err;
    qsizetype at = 0;
    EXPECT_FALSE(t.parse("{\"a\": [1, 2 3]}", err, at));
    // 12 is the offset of the '3' where a ',' or ']' was expected.
    EXPECT_EQ(at, 12);
    EXPECT_FALSE(err.isEmpty());
    // 100 nested arrays are refused and 60 are accepted, so the depth limit lies between the two.
    EXPECT_FALSE(parses(QByteArray(100, '[') + QByteArray(100, ']')));
    EXPECT_TRUE(parses(QByteArray(60, '[') + QByteArray(60, ']')));
    // up to 64 members, repeated keys are found wherever they are
    QByteArray big = "{";
    // 63 members plus one more make 64. The repeated "k31" must be found even though it is the
    // 64th member and its first copy sits in the middle.
    for (int i = 0; i < 63; ++i)
        big += "\"k" + QByteArray::number(i) + "\": " + QByteArray::number(i) + ",";
    EXPECT_TRUE(parses(big + "\"last\": 0}"));
    EXPECT_FALSE(parses(big + "\"k31\": 0}"));
}
