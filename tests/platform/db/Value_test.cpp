/*
 * Checks the Value conversions: the text of null, of numbers and of empty text; the error number
 * each required conversion raises on null, on non-numeric text or on a value outside its type's
 * range; and rounding and text parsing when conversion succeeds.
 */
#include "platform/db/Error.h"
#include "platform/db/Value.h"

#include <gtest/gtest.h>

using namespace bv::db;

namespace {
// Runs f and returns the number of the Error it throws, or 0 when f returns normally; exceptions
// of any other type are not caught here.
int numero(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}
} // namespace

TEST(Value, TextOfNullIsEmptyAndNumbersHaveNoGrouping)
{
    EXPECT_EQ(asText(QVariant()), "");
    EXPECT_EQ(asText(QVariant(qlonglong(-15000))), "-15000");
    EXPECT_EQ(asText(QVariant(3.0)), "3");
    EXPECT_EQ(asText(QVariant(QString(""))), "");
}

TEST(Value, RequiredConversionsFailWithClassicNumbers)
{
    struct Caso {
        QVariant valor;
        int erro;
    };
    const Caso casos[] = {
        {QVariant(), err::InvalidUseOfNull},
        {QVariant(QString("abc")), err::TypeMismatch},
        {QVariant(qlonglong(40000)), err::Overflow},
    };
    // 40000 is outside asInteger's range, and 1 << 40 is outside asLong's, so both must give
    // Overflow.
    for (const auto& c : casos)
        EXPECT_EQ(numero([&] { asInteger(c.valor); }), c.erro) << c.valor.toString().toStdString();
    EXPECT_EQ(numero([&] { asByte(QVariant(256)); }), err::Overflow);
    EXPECT_EQ(numero([&] { asLong(QVariant(qlonglong(1) << 40)); }), err::Overflow);
    EXPECT_EQ(numero([&] { asBool(QVariant()); }), err::InvalidUseOfNull);
}

TEST(Value, ConversionsRoundHalfToEvenAndReadText)
{
    // Half-way values round to the even neighbour: 0.5 gives 0 and 1.5 gives 2.
    EXPECT_EQ(asInteger(QVariant(0.5)), 0);
    EXPECT_EQ(asInteger(QVariant(1.5)), 2);
    EXPECT_EQ(asLong(QVariant(QString(" 42 "))), 42);
    EXPECT_TRUE(asBool(QVariant(qlonglong(1))));
    EXPECT_TRUE(asBool(QVariant(qlonglong(-1))));
    EXPECT_FALSE(asBool(QVariant(qlonglong(0))));
    EXPECT_TRUE(asBool(QVariant(QString("True"))));
}
