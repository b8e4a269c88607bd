// A small bakery planned only through the screens of a SIMPLIFICADO plan:
// one investment, three employees with charges, an accountant, rent, two
// products, their sales, taxes and commission, own capital and one SAC
// loan. The plan is saved, closed and reopened; its projection sheets must
// then hold the figures worked out by hand below, to the cent, and every
// screen must pass its check.
#include "ApoioSimp.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/mdlConsistenciaED.h"
#include "dataentry/simplified/AddSimp_frmEntCusVar.h"
#include "dataentry/simplified/AddSimp_frmEntCusfix.h"
#include "dataentry/simplified/AddSimp_frmEntMOI.h"
#include "dataentry/simplified/AddSimp_frmEntTer.h"
#include "dataentry/simplified/AddSimp_frmEntinvIni.h"
#include "dataentry/simplified/AddSimp_frmEntrec.h"
#include "dataentry/simplified/AddSimp_frmEstCap.h"
#include "foundation/mdlPlanFunc.h"
#include "model/TDAOBravento.h"
#include "model/TInconsistencia.h"
#include "model/TPlano.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

namespace {

class PontaAPonta : public SimpTeste {
protected:
    template <typename Tela> Tela* topico(const char* chave)
    {
        auto* t = dynamic_cast<Tela*>(mostra(QString::fromLatin1(chave)));
        if (t)
            exibe(t);
        return t;
    }
    // A yearly screen set to constant years, its items typed in.
    template <typename Tela> Tela* anual(const char* chave, const QList<std::pair<QString, QString>>& itens)
    {
        auto* t = topico<Tela>(chave);
        EXPECT_NE(t, nullptr) << chave;
        if (!t)
            return nullptr;
        clica(t->Modo()->oValFix());
        int r = 1;
        for (const auto& [nome, media] : itens) {
            if (!nome.isEmpty())
                digita(*t->F1Cargos(), r, 1, nome);
            digita(*t->F1Cargos(), r, 2, media);
            ++r;
        }
        return t;
    }
    double projecao(const char* planilhaNome, int linha, int ano)
    {
        const long s = NumeroPlanilhaPorNome(planilha(), QString::fromUtf8(planilhaNome));
        EXPECT_GT(s, 0) << planilhaNome;
        return planilha().NumberSRC(int(s), linha, 1 + ano);
    }
};

} // namespace

TEST_F(PontaAPonta, PadariaPelasTelasFechadaEReabertaDaAsProjecoesCalculadas)
{
    abre(QStringLiteral("SIMPLIFICADO"), 2, 4);
    ASSERT_FALSE(HasFatalFailure());
    const QString caminho = main->Plano()->Path();

    auto* inv = topico<AddSimp_frmEntinvIni>("ENTINVINI");
    ASSERT_NE(inv, nullptr);
    digita(*inv->F1Investimentos(), 1, 1, QStringLiteral("Forno e equipamentos"));
    digita(*inv->F1Investimentos(), 1, 2, QStringLiteral("60.000,00"));

    auto* moi = anual<AddSimp_frmEntMOI>("ENTMOI", {{QStringLiteral("Padeiro"), QStringLiteral("2000")},
                                        {QStringLiteral("Atendente"), QStringLiteral("1.500")},
                                        {QStringLiteral("Gerente"), QStringLiteral("3000")}});
    ASSERT_NE(moi, nullptr);
    digita(moi->tEncargos(), QStringLiteral("20"));
    ASSERT_NE(anual<AddSimp_frmEntTer>("AUTONOMOS", {{QStringLiteral("Contador"), QStringLiteral("500")}}), nullptr);
    // the fixed costs come named: only the rent (item 4) is typed
    auto* fixos = anual<AddSimp_frmEntCusfix>("ENTCUSFIX", {{QString(), QStringLiteral("0")},
                                              {QString(), QStringLiteral("0")},
                                              {QString(), QStringLiteral("0")},
                                              {QString(), QStringLiteral("2000")}});
    ASSERT_NE(fixos, nullptr);

    auto* cv = topico<AddSimp_frmEntCusVar>("ENTCUSVAR");
    ASSERT_NE(cv, nullptr);
    ASSERT_EQ(cv->TabEd()->count(), 2);
    digita(cv->TxtNomeProd(), QStringLiteral("Pão"));
    digita(cv->TxtUnidade(), QStringLiteral("kg"));
    clica(cv->Opt_fab());
    digita(cv->txtEmbalagem(), QStringLiteral("0,10"));
    digita(cv->txtFretes(), QStringLiteral("0"));
    digita(cv->txtCompraCustos(), QStringLiteral("4"));
    digita(cv->txtVenda(), QStringLiteral("12"));
    cv->TabEd()->setCurrentIndex(1);
    digita(cv->TxtNomeProd(), QStringLiteral("Bolo"));
    digita(cv->TxtUnidade(), QStringLiteral("un"));
    clica(cv->Opt_com());
    digita(cv->txtEmbalagem(), QStringLiteral("0,50"));
    digita(cv->txtFretes(), QStringLiteral("0"));
    digita(cv->txtCompraCustos(), QStringLiteral("10"));
    digita(cv->txtVenda(), QStringLiteral("25"));

    // quantities (the plan's revenue mode), constant years
    auto* rec = topico<AddSimp_frmEntrec>("ENTREC");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->F1Cargos()->Texto(2, 1, AddSimp_frmEntrec::Vendas), QStringLiteral("Bolo"));
    clica(rec->Modo()->oValFix());
    digita(*rec->F1Cargos(), 1, 3, QStringLiteral("3000"));
    digita(*rec->F1Cargos(), 2, 3, QStringLiteral("400"));
    digita(rec->txtComissao(), QStringLiteral("2"));
    digita(rec->txtImpostoFat(), QStringLiteral("6"));
    digita(rec->txtLucroApurado(), QStringLiteral("15"));

    auto* cap = topico<AddSimp_frmEstCap>("ESTCAP");
    ASSERT_NE(cap, nullptr);
    digita(cap->tCapital(0), QStringLiteral("50000"));
    digita(cap->txtAtratividade(), QStringLiteral("12"));
    clica(cap->chkEmprestimo());
    digita(cap->txtDescricao(), QStringLiteral("Banco do Bairro"));
    digita(cap->txtDatEnt(), QStringLiteral("01/03/2031"));
    digita(cap->txtValorFin(), QStringLiteral("40000"));
    digita(cap->txtPerCarencia(), QStringLiteral("0"));
    digita(cap->txtPerAmortizacao(), QStringLiteral("24"));
    cap->cmbJurosAmortiz()->setCurrentIndex(2); // SAC
    digita(cap->txtTaxa(), QStringLiteral("1"));

    // leaving the topic stores the last screen; then save, close, reopen
    ASSERT_NE(mostra(QStringLiteral("CENARIOS")), nullptr);
    ASSERT_TRUE(main->PlanoSalvar(true));
    ASSERT_TRUE(main->PlanoFechar());
    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));

    auto lista = ConEntDadTodas(*main->DaoBravento()->EntradasDeDados());
    ASSERT_NE(lista, nullptr);
    QStringList achados;
    for (long k = 1; k <= lista->Count(); ++k)
        achados << lista->Item(k)->Descricao;
    EXPECT_EQ(achados.count(QString::fromUtf8(TodosConsistentes)), achados.size() / 2) << achados.join(" | ").toStdString();

    // Worked by hand. Year I (and, the years being constant, II to V):
    //   sales 12 x (3000 kg x 12,00 + 400 un x 25,00)            552.000,00
    //   taxes on sales 6 %                                         33.120,00
    //   variable costs 12 x (3000 x 4,10 + 400 x 10,50)           198.000,00
    //   + commission 2 % of sales                                  11.040,00
    //   fixed costs 12 x 2.000                                     24.000,00
    //   staff 12 x 6.500 x 1,20 + 12 x 500                         99.600,00
    //   depreciation 10 % of 60.000                                 6.000,00
    // The SAC loan of 40.000,00 comes in the plan's first month and is
    // repaid in 24 equal parts of 1.666,67 from the second; interest is 1 %
    // of the balance before each payment:
    //   year I   months 2-12:  1 % x (11 x 40.000 - 55 x 1.666,67)  3.483,33
    //   year II  months 13-24: 1 % x (12 x 40.000 - 198 x 1.666,67) 1.500,00
    //   year III month 25:     1 % x 1.666,67                          16,67
    const double vendas = 552000, impostos = 33120, variaveis = 209040, despesas = 24000, pessoal = 99600,
                 depreciacao = 6000;
    const double juros[] = {40000 * 0.01 * 11 - 400.0 / 24 * 55, 40000 * 0.01 * 12 - 400.0 / 24 * 198,
                            400.0 / 24, 0, 0};
    const double amortizacao[] = {40000.0 / 24 * 11, 40000.0 / 24 * 12, 40000.0 / 24, 0, 0};
    for (int ano = 1; ano <= 5; ++ano) {
        SCOPED_TRACE(ano);
        const double operacional = vendas - impostos - variaveis - despesas - pessoal - depreciacao;
        const double antesDosImpostos = operacional - juros[ano - 1];
        const double impostoLucro = 0.15 * antesDosImpostos;
        EXPECT_NEAR(projecao("Projeção dos Resultados", 6, ano), vendas, 0.005);
        EXPECT_NEAR(projecao("Projeção dos Resultados", 7, ano), impostos, 0.005);
        EXPECT_NEAR(projecao("Projeção dos Resultados", 9, ano), variaveis, 0.005);
        EXPECT_NEAR(projecao("Projeção dos Resultados", 12, ano), despesas, 0.005);
        EXPECT_NEAR(projecao("Projeção dos Resultados", 13, ano), pessoal, 0.005);
        EXPECT_NEAR(projecao("Projeção dos Resultados", 15, ano), depreciacao, 0.005);
        EXPECT_NEAR(projecao("Projeção dos Resultados", 17, ano), operacional, 0.005);
        EXPECT_NEAR(projecao("Projeção dos Resultados", 19, ano), juros[ano - 1], 0.005);
        EXPECT_NEAR(projecao("Projeção dos Resultados", 23, ano), impostoLucro, 0.005);
        EXPECT_NEAR(projecao("Projeção dos Resultados", 24, ano), antesDosImpostos - impostoLucro, 0.005);
        EXPECT_NEAR(projecao("Projeção Fluxo de Caixa", 9, ano), ano == 1 ? 40000 : 0, 0.005);
        EXPECT_NEAR(projecao("Projeção Fluxo de Caixa", 10, ano), ano == 1 ? 50000 : 0, 0.005);
        EXPECT_NEAR(projecao("Projeção Fluxo de Caixa", 20, ano), juros[ano - 1], 0.005);
        EXPECT_NEAR(projecao("Projeção Fluxo de Caixa", 21, ano), amortizacao[ano - 1], 0.005);
        EXPECT_NEAR(projecao("Projeção Fluxo de Caixa", 22, ano), ano == 1 ? 60000 : 0, 0.005);
    }
}
