#include "ImpressaoQt.h"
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
