// The investments screen of a SIMPLIFICADO plan: rows 3 to 22 of
// "EntradaDados", the total, the three checks.
#include "ApoioSimp.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/simplified/AddSimp_frmEntinvIni.h"
#include "model/TInconsistencia.h"
#include "platform/sheetview/GridView.h"

#include <QApplication>
#include <QLabel>

using bv::sheet::Value;

namespace {
class Investimentos : public SimpTeste {
protected:
    AddSimp_frmEntinvIni* abreInvestimentos()
    {
        return abreTela<AddSimp_frmEntinvIni>(QStringLiteral("ENTINVINI"));
    }
};
} // namespace

TEST_F(Investimentos, LeDigitaEGravaCelulaACelula)
{
    abre(QStringLiteral("SIMPLIFICADO"));
    defineED(3, 1, Value::fromText(QStringLiteral("Forno")));
    defineED(3, 2, Value::fromNumber(30000));
    defineED(4, 1, Value::fromText(QStringLiteral("123")));
    defineED(4, 2, Value::fromNumber(6000));
    auto* t = dynamic_cast<AddSimp_frmEntinvIni*>(mostra(QStringLiteral("ENTINVINI")));
    ASSERT_NE(t, nullptr);
    exibe(t);
    GradeED& g = *t->F1Investimentos();
    EXPECT_EQ(g.Pasta().SheetName(1), QStringLiteral("Obras Civis"));
    EXPECT_EQ(g.Texto(1, 1, 1), QStringLiteral("Forno"));
    EXPECT_EQ(g.Numero(1, 2, 1), 30000);
    EXPECT_EQ(g.Pasta().value(1, 2, 1), Value::fromText(QStringLiteral("123")));
    EXPECT_EQ(t->lTotInvIni()->text(), QStringLiteral("36.000,00")) << "the total shows once read";

    digita(g, 3, 1, QStringLiteral("Balcão"));
    digita(g, 3, 2, QStringLiteral("2.500,50"));
    EXPECT_EQ(t->lTotInvIni()->text(), QStringLiteral("38.500,50"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(5, 1), Value::fromText(QStringLiteral("Balcão")));
    EXPECT_EQ(valorED(5, 2), Value::fromNumber(2500.5));
    EXPECT_EQ(valorED(4, 1), Value::fromText(QStringLiteral("123"))) << "a description of digits stays a text";
    // the rows left blank stay blank (the grid shows them as 0)
    for (int r = 6; r <= 22; ++r) {
        EXPECT_TRUE(valorED(r, 1).isEmpty()) << r;
        EXPECT_TRUE(valorED(r, 2).isEmpty()) << r;
    }
    // a value cleared to 0 is stored as 0
    digita(g, 2, 2, QStringLiteral("0"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(4, 2), Value::fromNumber(0));
}

// A stored value reaches the grid as a number cell shows it, as on the
// detailed screens: a boolean as 1 or 0, an error as 0, a number kept as
// text as its number, a word as it stands.
TEST_F(Investimentos, ValorArmazenadoChegaAGradeComoNumero)
{
    abre(QStringLiteral("SIMPLIFICADO"));
    const struct {
        Value armazenado, naGrade;
    } casos[] = {
        {Value::fromBool(true), Value::fromNumber(1)},
        {Value::fromError(bv::sheet::ErrorCode::Ref), Value::fromNumber(0)},
        {Value::fromText(QStringLiteral("2.500,5")), Value::fromNumber(2500.5)},
        {Value::fromText(QStringLiteral("caro")), Value::fromText(QStringLiteral("caro"))},
    };
    int linhaED = AddSimp_frmEntinvIni::LinhaItem1;
    for (const auto& c : casos) {
        defineED(linhaED, 1, Value::fromText(QStringLiteral("Forno")));
        defineED(linhaED++, 2, c.armazenado);
    }
    auto* t = dynamic_cast<AddSimp_frmEntinvIni*>(mostra(QStringLiteral("ENTINVINI")));
    ASSERT_NE(t, nullptr);
    int linha = 1;
    for (const auto& c : casos)
        EXPECT_EQ(t->F1Investimentos()->Pasta().value(1, linha++, 2), c.naGrade) << linha - 1;
}

TEST_F(Investimentos, TresVerificacoesComAsMensagensExatas)
{
    auto* t = abreInvestimentos();
    ASSERT_NE(t, nullptr);
    TInconsistencia vazia;
    EXPECT_TRUE(t->ConsistenciaCompleta(true, &vazia));
    GradeED& g = *t->F1Investimentos();
    g.DefineTexto(1, 1, QStringLiteral("Forno"), 1);
    g.DefineTexto(1, 2, QStringLiteral("abc"), 1);
    g.DefineTexto(2, 1, QStringLiteral("Balcão"), 1); // a description alone: value 0
    g.DefineTexto(4, 1, QStringLiteral("Mesa"), 1);   // row 3 blank between
    g.DefineNumero(5, 2, 100, 1);                     // a value with no description
    TInconsistencia lista;
    EXPECT_FALSE(t->ConsistenciaCompleta(true, &lista));
    EXPECT_EQ(mensagens(lista),
              (QStringList{QStringLiteral("Obras Civis: Não podem existir linhas em branco entre as informações.\n"
                                          "Por favor, entre com as informações em seqüência."),
                           QStringLiteral("Obras Civis: O valor da coluna [Valor] na 1ª linha deve ser numérico. "
                                          "Verifique."),
                           QStringLiteral("Obras Civis: Entre com todas as informações para a 5ª linha.")}));

    // Aloud: a box for the blank row, one for the first incomplete row,
    // each titled with the sheet; the cursor ends on the last one.
    EXPECT_FALSE(t->ConsistenciaCompleta(false, nullptr));
    ASSERT_EQ(caixas().size(), 2);
    EXPECT_EQ(caixas()[0].titulo, QStringLiteral("Obras Civis"));
    EXPECT_TRUE(caixas()[0].texto.startsWith(QStringLiteral("Não podem existir linhas em branco")));
    EXPECT_EQ(caixas()[1].texto, QStringLiteral("Entre com todas as informações para a 5ª linha."));
    EXPECT_EQ(g.Grade().activeRow(), 5);
    EXPECT_EQ(g.Grade().activeColumn(), 1);
    EXPECT_TRUE(g.isAncestorOf(QApplication::focusWidget()));
}
