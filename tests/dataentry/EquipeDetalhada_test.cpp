// The detailed staff screen ("Equipe") on a real UNIVERSAL plan: what it
// reads, what typing does, what it writes cell by cell, its checks and its
// value modes.
#include "ApoioDetalhado.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "foundation/mdlMultiLanguage.h"

#include <QLabel>

using bv::sheet::Value;

namespace {

class EquipeDetalhada : public TelaDetalhadaTeste {
protected:
    AddUni_frmEntMOI* abreEquipe(int periodo = 4)
    {
        return abreTela<AddUni_frmEntMOI>(QStringLiteral("ENTMOI"), periodo);
    }
    // Two roles as a user types them.
    void digitaDoisCargos(AddUni_frmEntMOI& t)
    {
        GradeED& c = *t.F1Cargos();
        digita(t, c, 1, 1, QStringLiteral("Gerente"));
        digita(t, c, 1, 2, QStringLiteral("1"));
        digita(t, c, 1, 3, QStringLiteral("5.000,00"));
        digita(t, c, 2, 1, QStringLiteral("Vendedor"));
        digita(t, c, 2, 2, QStringLiteral("2"));
        digita(t, c, 2, 3, QStringLiteral("1500"));
    }
    std::unique_ptr<TInconsistencia> verifica(AddUni_frmEntMOI& t, bool* resultado = nullptr)
    {
        auto lista = std::make_unique<TInconsistencia>();
        const bool ok = t.ConsistenciaCompleta(true, lista.get());
        if (resultado)
            *resultado = ok;
        return lista;
    }
};

} // namespace

TEST_F(EquipeDetalhada, LeCargosEncargosEBeneficiosSemMarcarOPlano)
{
    abre();
    defineED(112, 1, Value::fromText(QStringLiteral("Gerente")));
    defineED(112, 18, Value::fromNumber(1));
    defineED(112, 19, Value::fromNumber(5000));
    defineED(113, 1, Value::fromText(QStringLiteral("Vendedor")));
    defineED(113, 18, Value::fromNumber(2));
    defineED(113, 19, Value::fromNumber(1500));
    for (int c = 2; c <= 13; ++c) {
        defineED(112, c, Value::fromNumber(c == 2 ? 5000 : 5500));
        defineED(113, c, Value::fromNumber(3000));
        defineED(133, c, Value::fromNumber(400));
        defineED(134, c, Value::fromText(QString())); // a blank reads as 0
    }
    for (int c = 14; c <= 17; ++c) {
        defineED(112, c, Value::fromNumber(66000 + c));
        defineED(133, c, Value::fromNumber(5000));
    }
    defineED(132, 2, Value::fromNumber(0.125));
    defineED(136, 1, Value::fromText(QStringLiteral("V")));
    // A plan stored before food and transport had a mode of their own:
    // variable, as typed.
    defineED(135, 1, Value::empty());
    planoLimpo();

    auto* t = mostraTela<AddUni_frmEntMOI>(QStringLiteral("ENTMOI"));
    ASSERT_NE(t, nullptr);
    GradeED& cargos = *t->F1Cargos();
    GradeED& valores = *t->F1Valores();
    GradeED& encargos = *t->F1Encargos();
    EXPECT_EQ(cargos.Texto(1, 1, 1), QStringLiteral("Gerente"));
    EXPECT_EQ(numero(cargos, 2, 2), 2);
    EXPECT_EQ(numero(cargos, 2, 3), 1500);
    EXPECT_EQ(numero(cargos, 2, 4), 3000);
    EXPECT_TRUE(cargos.Pasta().value(1, 3, 1).isEmpty());
    EXPECT_EQ(numero(cargos, 3, 3), 0);
    // Names and month 1 follow the names grid; the rest is as stored.
    EXPECT_EQ(valores.Texto(2, 1, 1), QStringLiteral("Vendedor"));
    EXPECT_EQ(numero(valores, 1, 2), 5000);
    EXPECT_EQ(numero(valores, 1, 3), 5500);
    EXPECT_EQ(numero(valores, 1, 14), 5000 + 11 * 5500) << "Total Ano I sums the months";
    EXPECT_EQ(numero(valores, 1, 15), 66014) << "grid column 15 is store column 14";
    EXPECT_EQ(numero(valores, 1, 18), 66017);
    EXPECT_EQ(numero(valores, 21, 2), 8000);
    EXPECT_EQ(t->lblColaboradores()->text(), QStringLiteral("3"));
    EXPECT_EQ(t->lblTotalSalarios()->text(), QStringLiteral("8.000,00"));
    EXPECT_EQ(t->tEncMOD()->text(), QStringLiteral("12,50"));
    EXPECT_EQ(numero(encargos, AddUni_frmEntMOI::Salarios, 2), 8000);
    EXPECT_EQ(numero(encargos, AddUni_frmEntMOI::Encargos, 7), 0.125);
    EXPECT_EQ(numero(encargos, AddUni_frmEntMOI::Subtotal, 2), 9000);
    EXPECT_EQ(numero(encargos, AddUni_frmEntMOI::Alimentacao, 14), 4800);
    EXPECT_EQ(numero(encargos, AddUni_frmEntMOI::Alimentacao, 16), 5000);
    EXPECT_EQ(numero(encargos, AddUni_frmEntMOI::TotalCustos, 2), 9400);
    EXPECT_TRUE(t->oCreVar()->isChecked());
    EXPECT_FALSE(t->oValFix()->isChecked());

    EXPECT_FALSE(modificado()) << "reading marks nothing";
    EXPECT_EQ(numeroED(112, 2), 5000);
    // Writing back what was read changes no stored value.
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_FALSE(modificado()) << "nothing changed";
}

TEST_F(EquipeDetalhada, DigitadoGravaCelulaACelulaPorValor)
{
    auto* t = abreEquipe();
    ASSERT_NE(t, nullptr);
    planoLimpo();
    const int planilhaAtual = planilha().Sheet();
    digitaDoisCargos(*t);
    EXPECT_TRUE(modificado()) << "the first change activates the screen";
    EXPECT_EQ(t->lblColaboradores()->text(), QStringLiteral("3"));
    EXPECT_EQ(t->lblTotalSalarios()->text(), QStringLiteral("8.000,00"));
    clica(*t, *t->oValFix());
    digita(*t, *t->tEncMOD(), QStringLiteral("12,5"));
    EXPECT_EQ(t->tEncMOD()->text(), QStringLiteral("12,50"));
    GradeED& encargos = *t->F1Encargos();
    // Food and transport typed period by period.
    clica(*t, *t->ModoAuxilios()->oCreVar());
    digita(*t, encargos, AddUni_frmEntMOI::Alimentacao, 2, QStringLiteral("400"));
    digita(*t, encargos, AddUni_frmEntMOI::Alimentacao, 15, QStringLiteral("5.200"));
    digita(*t, encargos, AddUni_frmEntMOI::Transporte, 13, QStringLiteral("350,75"));
    EXPECT_EQ(numero(encargos, AddUni_frmEntMOI::Subtotal, 3), 8000 * 1.125);

    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(textoED(112, 1), QStringLiteral("Gerente"));
    EXPECT_EQ(numeroED(112, 18), 1);
    EXPECT_EQ(numeroED(112, 19), 5000);
    EXPECT_EQ(textoED(113, 1), QStringLiteral("Vendedor"));
    EXPECT_EQ(numeroED(113, 18), 2);
    EXPECT_EQ(numeroED(113, 19), 1500);
    for (int c = 2; c <= 13; ++c) {
        EXPECT_TRUE(valorED(112, c).isNumber()) << c;
        EXPECT_EQ(numeroED(112, c), 5000) << c;
        EXPECT_EQ(numeroED(113, c), 3000) << c;
    }
    for (int c = 14; c <= 17; ++c) {
        EXPECT_EQ(numeroED(112, c), 60000) << "constant: twelve times month 12, every year";
        EXPECT_EQ(numeroED(113, c), 36000) << c;
    }
    EXPECT_TRUE(valorED(114, 1).isEmpty());
    EXPECT_EQ(numeroED(114, 19), 0);
    EXPECT_EQ(numeroED(114, 5), 0) << "a blank is stored as 0 (or left blank)";
    EXPECT_EQ(numeroED(132, 2), 0.125);
    EXPECT_EQ(numeroED(133, 2), 400);
    EXPECT_EQ(numeroED(133, 3), 400) << "a month not typed repeats the one before";
    EXPECT_EQ(numeroED(133, 14), 5200);
    EXPECT_EQ(numeroED(133, 15), 5200);
    EXPECT_EQ(numeroED(134, 12), 0);
    EXPECT_EQ(numeroED(134, 13), 350.75);
    EXPECT_EQ(textoED(136, 1), QStringLiteral("F"));
    EXPECT_EQ(textoED(135, 1), QStringLiteral("V"));
    EXPECT_EQ(planilha().Sheet(), planilhaAtual) << "the workbook's current sheet stays";
}

TEST_F(EquipeDetalhada, ChecagemSilenciosaListaAsMensagensNaOrdem)
{
    auto* t = abreEquipe();
    ASSERT_NE(t, nullptr);
    bool ok = false;
    EXPECT_EQ(verifica(*t, &ok)->Count(), 0);
    EXPECT_TRUE(ok) << "an empty screen passes";

    GradeED& c = *t->F1Cargos();
    digita(*t, c, 1, 1, QStringLiteral("Gerente"));
    apaga(*t, c, 1, 3); // a salary left blank (read as 0 until emptied)
    digita(*t, c, 3, 1, QStringLiteral("Analista"));
    digita(*t, c, 3, 2, QStringLiteral("1"));
    digita(*t, c, 3, 3, QStringLiteral("100"));
    digita(*t, c, 4, 1, QStringLiteral("Auxiliar"));
    c.DefineTexto(4, 2, QStringLiteral("dois")); // as an older plan may hold it
    digita(*t, c, 4, 3, QStringLiteral("10"));
    auto lista = verifica(*t, &ok);
    EXPECT_FALSE(ok);
    const QString qtde = QStringLiteral("Equipe: O valor da coluna [Qtde.] na 4ª linha deve ser numérico. Verifique.");
    EXPECT_EQ(mensagens(*lista),
              (QStringList{qtde, qtde,
                           QStringLiteral("Equipe: ") + FormataMensagem(QString::fromUtf8(MensagensED::LinhaEmBranco)),
                           QStringLiteral("Equipe: Entre com todas as informações para a 1ª linha.")}));
}

TEST_F(EquipeDetalhada, EncargosQueNaoSaoNumeroSaoRecusados)
{
    auto* t = abreEquipe();
    ASSERT_NE(t, nullptr);
    digita(*t, *t->tEncMOD(), QStringLiteral("20"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(numeroED(132, 2), 0.2);

    t->tEncMOD()->setText(QStringLiteral("vinte")); // typed letters never reach the field
    bool ok = true;
    auto lista = verifica(*t, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(mensagens(*lista), QStringList{AddUni_frmEntMOI::MsgEncargosIncorreto});
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_TRUE(valorED(132, 2).isNumber()) << "never stored as typed text";
    EXPECT_EQ(numeroED(132, 2), 0.2);

    t->tEncMOD()->setText(QStringLiteral("-3")); // nor a typed minus
    EXPECT_EQ(mensagens(*verifica(*t)), QStringList{AddUni_frmEntMOI::MsgEncargosNegativo});
    // A blank field becomes "0" at once.
    digita(*t, *t->tEncMOD(), QStringLiteral(" "));
    EXPECT_EQ(t->tEncMOD()->text(), QStringLiteral("0,00"));
}

TEST_F(EquipeDetalhada, ChecagemEmVozAltaMostraACaixaEACelula)
{
    auto* t = abreEquipe();
    ASSERT_NE(t, nullptr);
    digita(*t, *t->F1Cargos(), 1, 1, QStringLiteral("Gerente"));
    apaga(*t, *t->F1Cargos(), 1, 2);
    t->F1Cargos()->Grade().setActiveCell(5, 3);
    t->TabEd()->setCurrentIndex(2);
    EXPECT_FALSE(t->ConsistenciaCompleta(false, nullptr));
    const auto caixas = this->caixas();
    ASSERT_GE(caixas.size(), 1);
    EXPECT_EQ(caixas[0].titulo, QStringLiteral("Equipe"));
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Entre com todas as informações para a 1ª linha."));
    EXPECT_EQ(caixas[0].icone, Icone::Atencao);
    EXPECT_EQ(t->TabEd()->currentIndex(), 0) << "the page of the grid is shown";
    EXPECT_EQ(t->F1Cargos()->Grade().activeRow(), 1);
    EXPECT_EQ(t->F1Cargos()->Grade().activeColumn(), 1);
}

TEST_F(EquipeDetalhada, ConstanteEVariavelTrancamERepetem)
{
    auto* t = abreEquipe();
    ASSERT_NE(t, nullptr);
    digitaDoisCargos(*t);
    GradeED& v = *t->F1Valores();
    clica(*t, *t->oValFix());
    for (int c = 3; c <= 18; ++c) {
        EXPECT_TRUE(bloqueada(v, 1, c)) << c;
        EXPECT_EQ(fundo(v, 20, c), QStringLiteral("#E3E3E3")) << c;
    }
    EXPECT_EQ(v.Pasta().FormulaSRC(1, 1, 14).toUpper(), QStringLiteral("M1*12"));
    EXPECT_EQ(numero(v, 2, 15), 36000);

    clica(*t, *t->oCreVar());
    EXPECT_FALSE(bloqueada(v, 1, 3));
    EXPECT_TRUE(fundo(v, 1, 3).isEmpty());
    EXPECT_TRUE(bloqueada(v, 1, 14)) << "Total Ano I stays computed";
    EXPECT_EQ(fundo(v, 1, 14), QStringLiteral("#E3E3E3"));
    EXPECT_TRUE(bloqueada(v, 1, 2)) << "month 1 follows the names grid";
    // The repeating formulas stay: month 5 carries into 6..12, not 2..4.
    digita(*t, v, 1, 6, QStringLiteral("7000"));
    EXPECT_EQ(numero(v, 1, 5), 5000);
    EXPECT_EQ(numero(v, 1, 7), 7000);
    EXPECT_EQ(numero(v, 1, 13), 7000);
    EXPECT_EQ(numero(v, 1, 14), 4 * 5000 + 8 * 7000) << "Total Ano I sums the months again";
    EXPECT_EQ(numero(*t->F1Encargos(), AddUni_frmEntMOI::Salarios, 13), 7000 + 3000)
        << "the charges grid follows the values grid";
}

TEST_F(EquipeDetalhada, PeriodoDeUmAnoEscondeZeraELimpaSoOsCargos)
{
    abre(QStringLiteral("UNIVERSAL"), 2, 1);
    valoresVariaveis();
    for (int c = 14; c <= 17; ++c) {
        defineED(112, c, Value::fromNumber(1000));
        defineED(133, c, Value::fromNumber(200));
    }
    auto* t = mostraTela<AddUni_frmEntMOI>(QStringLiteral("ENTMOI"));
    ASSERT_NE(t, nullptr);
    GradeED& v = *t->F1Valores();
    EXPECT_FALSE(v.Pasta().isColHidden(1, 15));
    for (int c = 16; c <= 18; ++c) {
        EXPECT_TRUE(v.Pasta().isColHidden(1, c)) << c;
        EXPECT_EQ(numero(v, 1, c), 0) << c;
    }
    EXPECT_EQ(numero(v, 1, 15), 1000);
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(numeroED(112, 14), 1000);
    for (int c = 15; c <= 17; ++c) {
        EXPECT_TRUE(valorED(112, c).isEmpty()) << c;
        EXPECT_TRUE(valorED(131, c).isEmpty()) << c;
        EXPECT_EQ(numeroED(133, c), 200) << "food keeps its five years";
    }
}
