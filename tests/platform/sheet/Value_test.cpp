// The one test of blankness: a cell shows nothing when it is empty or holds
// a text of blanks only. Every reader of a cell asks this one test.
#include "platform/sheet/Value.h"

#include <gtest/gtest.h>

using bv::sheet::ErrorCode;
using bv::sheet::Value;

TEST(Value, BlankIsEmptyOrATextOfBlanksOnly)
{
    const struct {
        const char* name;
        Value value;
        bool blank;
    } cases[] = {
        {"empty", Value::empty(), true},
        {"empty text", Value::fromText(QString()), true},
        {"spaces", Value::fromText(QStringLiteral("   ")), true},
        {"tab and line break", Value::fromText(QStringLiteral("\t \r\n")), true},
        {"non-breaking space", Value::fromText(QString(QChar(0x00A0))), true},
        {"text", Value::fromText(QStringLiteral(" a ")), false},
        {"zero as text", Value::fromText(QStringLiteral("0")), false},
        {"number zero", Value::fromNumber(0), false},
        {"false", Value::fromBool(false), false},
        {"error", Value::fromError(ErrorCode::NA), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.isBlank(), c.blank) << c.name;
}
