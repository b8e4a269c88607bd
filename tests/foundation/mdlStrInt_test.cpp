/*
 * Runs table-driven checks of the text and value helpers: a search for a character's position with
 * a direction argument, a case-insensitive replacement that never rescans its own output, and the
 * greatest or least of plain arguments or variant lists.
 */
#include "ImpressaoQt.h"
#include "foundation/mdlStrInt.h"

#include <gtest/gtest.h>

// Positions count from 1, and -1 means not found. With "1.2.3", direction 0 finds the first dot
// (2) and direction 1 the last (4). A direction of 7 acts like 1. The match is case-sensitive. An
// empty needle, or one of two characters, gives -1.
TEST(mdlStrInt, PosicaoCaractere)
{
    struct {
        const char* texto;
        const char* c;
        long direcao;
        long esperado;
    } casos[] = {
        {"3.2", ".", 0, 2},   {"12.", ".", 0, 3},  {"1", "1", 0, 1},    {"1.2.3", ".", 1, 4},
        {"1.2.3", ".", 0, 2}, {"", ".", 0, -1},    {"abc", "B", 0, -1}, {"abc", "bc", 0, -1},
        {"abc", "", 0, -1},   {"abca", "a", 7, 4},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PosicaoCaractere(c.texto, c.c, c.direcao), c.esperado) << c.texto << " " << c.c;
}

TEST(mdlStrInt, SubstituiTextoIgnoresCaseAndEnds)
{
    struct {
        const char* texto;
        const char* procura;
        const char* substituto;
        const char* esperado;
    } casos[] = {
        {"a%NL%b", "%nl%", "\n", "a\nb"},
        {"xAx", "a", "b", "xbx"},
        {"aaa", "a", "b", "bbb"},
        // The replacement holds the searched text: it is never replaced again.
        {"%1% e %1%", "%1%", "%1%!", "%1%! e %1%!"},
        {"ab", "a", "AA", "AAb"},
        {"abc", "", "x", "abc"},
        {"abc", "z", "x", "abc"},
        {"", "a", "x", ""},
    };
    for (const auto& c : casos) {
        QString t = c.texto;
        // SubstituiTexto changes t in place, so a fresh copy is made for each case.
        SubstituiTexto(t, c.procura, c.substituto);
        EXPECT_EQ(t, c.esperado) << c.texto;
    }
}

TEST(mdlStrInt, MaiorMenorValor)
{
    EXPECT_EQ(MaiorValor(3, 9, 2), 9);
    EXPECT_EQ(MenorValor(3, 9, 2), 2);
    EXPECT_EQ(MaiorValor(4), 4);
    EXPECT_DOUBLE_EQ(MaiorValor(1.5, 2.25), 2.25);
    EXPECT_EQ(MaiorValor(QVariantList{1, 10.5, 3}).toDouble(), 10.5);
    EXPECT_EQ(MenorValor(QVariantList{QString("b"), QString("a"), QString("c")}).toString(), "a");
    // Ties keep the earlier value.
    const QVariant r = MaiorValor(QVariantList{2, 2.0});
    EXPECT_EQ(r.typeId(), QMetaType::Int);
    // An empty list has no answer, so both helpers throw instead of returning a null variant.
    EXPECT_THROW(MaiorValor(QVariantList{}), std::invalid_argument);
    EXPECT_THROW(MenorValor(QVariantList{}), std::invalid_argument);
}
