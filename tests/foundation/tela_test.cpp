#include "ImpressaoQt.h"
#include "foundation/TextoLinha.h"
#include "foundation/tela.h"

#include <QLineEdit>
#include <gtest/gtest.h>

TEST(tela, SelecionaTextoSelectsAll)
{
    QLineEdit e("abcdef");
    e.setSelection(1, 1);
    SelecionaTexto(&e);
    EXPECT_EQ(e.selectedText(), "abcdef");
    EXPECT_EQ(e.selectionStart(), 0);
    SelecionaTexto(nullptr);
}

// What a line of text keeps of what another program's clipboard brings.
TEST(TextoLinha, LineBreaksBecomeBlanksAndOtherControlsGo)
{
    const struct {
        QString entrada, esperado;
    } casos[] = {
        {QStringLiteral("Pão\vde queijo"),
         QStringLiteral("Pão de queijo")},                                 // a word processor's manual break
        {QStringLiteral("linha\r\noutra"), QStringLiteral("linha outra")}, // CR LF is one break
        {QStringLiteral("a\tb\nc\rd\fe"), QStringLiteral("a b c d e")},
        {QStringLiteral("a\u2028b\u2029c\u0085d"), QStringLiteral("a b c d")},
        {QStringLiteral("sem\x01\x07\x1B\x7F nada"), QStringLiteral("sem nada")},
        {QStringLiteral("Ação  dupla "), QStringLiteral("Ação  dupla ")}, // blanks are the field's own
        {QString(), QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoEmUmaLinha(c.entrada), c.esperado) << c.entrada.toStdString();
}

// A field with the check shows what it keeps as the text comes in, typed or
// pasted, with the cursor after what was put in.
TEST(TextoLinha, FieldKeepsOneLineAsTheTextComesIn)
{
    QLineEdit e;
    e.setValidator(new ValidadorTextoLinha(&e));
    e.setText(QStringLiteral("Padaria "));
    e.setCursorPosition(int(e.text().size()));
    e.insert(QStringLiteral("Pão\vQuente\x01"));
    EXPECT_EQ(e.text(), QStringLiteral("Padaria Pão Quente"));
    EXPECT_EQ(e.cursorPosition(), int(e.text().size()));
    e.setCursorPosition(7);
    e.insert(QStringLiteral("\v&"));
    EXPECT_EQ(e.text(), QStringLiteral("Padaria & Pão Quente"));
    EXPECT_EQ(e.cursorPosition(), 9);
    EXPECT_TRUE(e.hasAcceptableInput());
}
