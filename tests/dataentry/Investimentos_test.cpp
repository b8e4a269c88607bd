// The detailed investments screen ("Investimentos") on a real UNIVERSAL
// plan: dated items written cell by cell with the rate columns crossed,
// items without a date left without one, totals and checks.
#include "ApoioDetalhado.h"
#include "dataentry/detailed/AddUni_frmEntinvIni.h"
#include "dataentry/framework/mdlConsistenciaED.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/TDAOBravento.h"
#include "model/TItemSumario.h"
#include "platform/sheet/DateSerial.h"

#include <QLabel>
#include <QRegularExpression>

using bv::sheet::Value;

namespace {

class Investimentos : public TelaDetalhadaTeste {
protected:
    AddUni_frmEntinvIni* abreInvestimentos()
    {
        abre(QStringLiteral("UNIVERSAL"), 2, 4);
        main->Plano()->setDataInicioImplantacao(QStringLiteral("01/02/2024"));
        defineED(3, 1, Value::fromNumber(serial(2024, 2, 1)));
        defineED(3, 2, Value::fromText(QStringLiteral("Forno")));
        defineED(3, 3, Value::fromNumber(1));
        defineED(3, 4, Value::fromNumber(15000));
        defineED(3, 5, Value::fromNumber(0.05));
        defineED(3, 6, Value::fromNumber(0.1));
        return mostraTela<AddUni_frmEntinvIni>(QStringLiteral("ENTINVINI"));
    }
    static double serial(int a, int m, int d) { return bv::sheet::dateToSerial(QDate(a, m, d)); }
};

} // namespace

// An item stored without a date shows none and keeps none: the check asks
// for it, as it did before the plan was saved (no date of the plan's is
// put in its place).
TEST_F(Investimentos, ItemSemDataFicaSemDataEColunasCruzadas)
{
    abre(QStringLiteral("UNIVERSAL"), 2, 4);
    main->Plano()->setDataInicioImplantacao(QStringLiteral("01/02/2024"));
    defineED(5, 2, Value::fromText(QStringLiteral("Mesa")));
    defineED(5, 4, Value::fromNumber(300));
    auto* sem = mostraTela<AddUni_frmEntinvIni>(QStringLiteral("ENTINVINI"));
    ASSERT_NE(sem, nullptr);
    EXPECT_TRUE(sem->F1InvIni(1)->Pasta().value(1, 3, 1).isBlank());
    TInconsistencia lista;
    EXPECT_FALSE(sem->ConsistenciaCompleta(true, &lista));
    EXPECT_TRUE(mensagens(lista).contains(
        QStringLiteral("Investimentos: Entre com todas as informações para a 3ª linha.")));
    ASSERT_TRUE(sem->EscreveDadosPlanilha());
    EXPECT_TRUE(valorED(5, 1).isEmpty());
}

TEST_F(Investimentos, ItemComDataEColunasCruzadas)
{
    auto* t = abreInvestimentos();
    ASSERT_NE(t, nullptr);
    GradeED& g = *t->F1InvIni(1);
    EXPECT_EQ(numero(g, 1, 1), serial(2024, 2, 1));
    EXPECT_EQ(numero(g, 1, AddUni_frmEntinvIni::ColCredito), 5);
    EXPECT_EQ(numero(g, 1, AddUni_frmEntinvIni::ColDepreciacao), 10);
    EXPECT_EQ(t->lTotInvIni(0)->text(), QStringLiteral("15.000,00"));

    digita(*t, g, 2, 1, QStringLiteral("15/03/2024"));
    digita(*t, g, 2, 2, QStringLiteral("Balcao"));
    digita(*t, g, 2, 3, QStringLiteral("2"));
    digita(*t, g, 2, 4, QStringLiteral("1000"));
    digita(*t, g, 2, 5, QStringLiteral("20"));
    EXPECT_EQ(t->lTotInvIni(0)->text(), QStringLiteral("17.000,00"));
    digita(*t, *t->F1InvIni(2), 1, 1, QStringLiteral("10/01/2026"));
    digita(*t, *t->F1InvIni(2), 1, 2, QStringLiteral("Segundo forno"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());

    EXPECT_EQ(numeroED(3, 1), serial(2024, 2, 1));
    EXPECT_EQ(numeroED(4, 1), serial(2024, 3, 15));
    EXPECT_EQ(textoED(4, 2), QStringLiteral("Balcao"));
    EXPECT_EQ(numeroED(4, 3), 2);
    EXPECT_EQ(numeroED(4, 4), 1000);
    EXPECT_DOUBLE_EQ(numeroED(4, 6), 0.2) << "depreciation in column 6";
    EXPECT_EQ(numeroED(4, 5), 0);
    EXPECT_DOUBLE_EQ(numeroED(3, 5), 0.05) << "tax credit in column 5";
    EXPECT_EQ(numeroED(55, 1), serial(2026, 1, 10));
    EXPECT_EQ(textoED(55, 2), QStringLiteral("Segundo forno"));

    // A date deleted clears the stored one; the rest is still written.
    apaga(*t, g, 2, 1);
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_TRUE(valorED(4, 1).isEmpty());
    EXPECT_EQ(textoED(4, 2), QStringLiteral("Balcao"));
}

TEST_F(Investimentos, VerificacaoDasDuasListas)
{
    auto* t = abreInvestimentos();
    ASSERT_NE(t, nullptr);
    TInconsistencia lista;
    EXPECT_TRUE(t->ConsistenciaCompleta(true, &lista));
    GradeED& g = *t->F1InvIni(1);
    digita(*t, g, 2, 2, QStringLiteral("Mesa"));   // no date
    g.DefineTexto(3, 1, QStringLiteral("amanha")); // not a date, as an older plan may hold it
    digita(*t, g, 3, 2, QStringLiteral("Cadeiras"));
    digita(*t, g, 3, 6, QStringLiteral("100,01"));
    digita(*t, *t->F1InvIni(2), 3, 1, QStringLiteral("01/01/2026")); // after a blank row
    digita(*t, *t->F1InvIni(2), 3, 2, QStringLiteral("Toldo"));
    TInconsistencia l2;
    EXPECT_FALSE(t->ConsistenciaCompleta(true, &l2));
    EXPECT_EQ(
        mensagens(l2),
        (QStringList{
            QStringLiteral("Ampliações: Não podem existir linhas em branco entre as informações.\nPor favor, "
                           "entre com as informações em seqüência."),
            QStringLiteral("Investimentos: Data inválida na linha 3."),
            QStringLiteral(
                "Investimentos: O valor da coluna [Crédito Imposto (%)] na 3ª linha deve estar entre "
                "Zero e 100. Verifique."),
            QStringLiteral("Investimentos: Não podem existir linhas em branco entre as informações.\nPor "
                           "favor, entre com as informações em seqüência."),
            QStringLiteral("Investimentos: Entre com todas as informações para a 2ª linha."),
        }));
}

// A date stored as text (as a plan moved from the simplified family by an
// earlier version holds it) makes the projections show error values. The
// check of the screens names the sheet and the screen that feeds it, under
// that screen's topic, once: the sheets above it repeat the same errors.
// Printing, previewing and exporting then warn as for any finding; the
// date typed again on the screen clears it.
TEST_F(Investimentos, ValorDeErroNasProjecoesEAchadoDaTelaQueAsAlimenta)
{
    abre(QStringLiteral("UNIVERSAL"), 2, 4);
    defineED(3, 1, Value::fromText(QStringLiteral("01/03/2024")));
    defineED(3, 2, Value::fromText(QStringLiteral("Forno")));
    defineED(3, 3, Value::fromNumber(1));
    defineED(3, 4, Value::fromNumber(15000));
    defineED(3, 6, Value::fromNumber(0.1));
    const long p = posicaoDaChave(QStringLiteral("ENTINVINI"));
    ASSERT_GT(p, 0);
    const QString titulo = main->Sumario()->Item(p)->Titulo();
    ASSERT_TRUE(planilha().value(folha(QStringLiteral("Projeção dos Resultados")), 19, 14).isError());

    auto lista = ConEntDadTodas(*main->DaoBravento()->EntradasDeDados());
    ASSERT_NE(lista, nullptr);
    // Read from the front, each topic's heading comes before its findings.
    QStringList erros, topicos;
    QString topico;
    for (long k = 1; k <= lista->Count(); ++k) {
        const auto e = lista->Item(k);
        if (e->ImageIndex == 1)
            topico = e->Descricao;
        else if (e->Descricao.contains(QStringLiteral("valor de erro"))) {
            erros << e->Descricao;
            topicos << topico;
        }
    }
    ASSERT_EQ(erros.size(), 1) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(topicos.front(), titulo);
    const QRegularExpression texto(
        QStringLiteral("^A planilha \"Investimentos\" tem [0-9]+ células com valor de erro \\(#VALUE!\\), "
                       "calculadas com os dados da tela \"%1\": confira os valores informados\\.$")
            .arg(QRegularExpression::escape(titulo)));
    EXPECT_TRUE(texto.match(erros.front()).hasMatch()) << erros.front().toStdString();

    for (const auto& [acao, nome] : {std::pair{AcaoConsistencia::Imprimir, "imprimir"},
                                     std::pair{AcaoConsistencia::Exportar, "exportar"}}) {
        prompt->caixas.clear();
        prompt->respostas.push_back(Resposta::Nao);
        EXPECT_FALSE(main->ConsisteTodasEntradaDeDados(acao)) << nome;
        ASSERT_EQ(prompt->caixas.size(), 1) << nome;
        EXPECT_TRUE(prompt->caixas.front().texto.startsWith(QStringLiteral("O documento possui pelo menos")));
    }

    // The user types the date again: the on-the-fly check of the screen
    // finds nothing more.
    auto* t = mostraTela<AddUni_frmEntinvIni>(QStringLiteral("ENTINVINI"));
    ASSERT_NE(t, nullptr);
    digita(*t, *t->F1InvIni(1), 1, 1, QStringLiteral("01/03/2024"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_TRUE(valorED(3, 1).isNumber());
    auto depois = ConEntDad();
    ASSERT_NE(depois, nullptr);
    for (long k = 1; k <= depois->Count(); ++k)
        EXPECT_FALSE(depois->Item(k)->Descricao.contains(QStringLiteral("valor de erro")))
            << depois->Item(k)->Descricao.toStdString();
    EXPECT_EQ(depois->Item(depois->Count())->Descricao, QStringLiteral("Todos os dados estão consistentes."));
}
