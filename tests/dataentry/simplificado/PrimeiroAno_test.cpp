// A new SIMPLIFICADO plan filled as a first-time user fills it: the monthly
// average of year I on each yearly screen, nothing else. Years II to V of
// the planning horizon carry year I, in the screens and in the projections.
#include "ApoioSimp.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/simplified/AddSimp_TelaAnual.h"
#include "dataentry/simplified/AddSimp_frmEntrec.h"
#include "model/TPlano.h"

#include <QRadioButton>
#include <gtest/gtest.h>

using bv::sheet::Value;

namespace {
class PrimeiroAno : public SimpTeste {};
} // namespace

TEST_F(PrimeiroAno, MediaDoAnoIChegaATodosOsAnosDasProjecoes)
{
    abre(QStringLiteral("SIMPLIFICADO"), 1, 4);
    main->Plano()->setReceitaPorFaturamento(false);
    defineED(84, 1, Value::fromText(QStringLiteral("Caderno")));
    defineED(84, 2, Value::fromText(QStringLiteral("un")));
    defineED(84, 3, Value::fromText(QStringLiteral("C")));
    defineED(84, 7, Value::fromNumber(20));

    const struct {
        const char* chave;
        const char* nome;
        const char* media;
    } telas[] = {
        {"ENTMOI", "Vendedor", "2.000"}, {"AUTONOMOS", "Contador", "500"}, {"ENTCUSFIX", nullptr, "800"}};
    for (const auto& k : telas) {
        auto* t = dynamic_cast<AddSimp_TelaAnual*>(mostra(QString::fromLatin1(k.chave)));
        ASSERT_NE(t, nullptr) << k.chave;
        exibe(t);
        EXPECT_TRUE(t->Modo()->oValFix()->isChecked()) << k.chave << ": a new plan starts constant";
        if (k.nome)
            digita(*t->F1Cargos(), 1, 1, QString::fromLatin1(k.nome));
        digita(*t->F1Cargos(), 1, 2, QString::fromLatin1(k.media));
        ASSERT_TRUE(t->EscreveDadosPlanilha()) << k.chave;
    }
    auto* receitas = dynamic_cast<AddSimp_frmEntrec*>(mostra(QStringLiteral("ENTREC")));
    ASSERT_NE(receitas, nullptr);
    exibe(receitas);
    digita(*receitas->F1Cargos(), 1, 3, QStringLiteral("150"));
    ASSERT_TRUE(receitas->EscreveDadosPlanilha());
    planilha().Recalc();

    // Years I to V: columns B to F.
    const struct {
        const char* folha;
        int linha;
        double ano;
        const char* oque;
    } linhas[] = {
        {"Equipe", 7, 24000, "the role"},
        {"Equipe", 29, 6000, "the contractor"},
        {"Despesas", 11, 9600, "the first expense"},
        {"Vendas", 19, 1800, "the quantity sold"},
        {"Vendas", 6, 36000, "the turnover"},
    };
    for (const auto& l : linhas)
        for (int c = 2; c <= 6; ++c)
            EXPECT_NEAR(projecao(QString::fromUtf8(l.folha), l.linha, c), l.ano, 0.005)
                << l.oque << ", year " << c - 1;
}
