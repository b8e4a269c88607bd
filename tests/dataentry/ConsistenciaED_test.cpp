// The host's calling order around the data-entry screens on a real plan:
// every screen created when the plan opens, a screen read once and embedded
// when its topic is shown, written back when the topic is left, and the two
// consistency drivers with their list shapes.
#include "ApoioED.h"
#include "app/Funcoes.h"
#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/framework/clsEntDadProxy.h"
#include "dataentry/framework/mdlConsistenciaED.h"
#include "model/TDAOBravento.h"
#include "model/TInconsistencia.h"
#include "model/TPlano.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class HostED : public EDTeste {
protected:
    clsEntDadProxyComum& contrato()
    {
        return *dynamic_cast<clsEntDadProxyComum*>(main->DaoBravento()->EntradasDeDados());
    }
    int topicosED() const
    {
        int n = 0;
        for (const auto& l : *main->Sumario())
            n += l->Classe() == QStringLiteral("E");
        return n;
    }
    long primeiroTexto() const
    {
        for (long k = 1; k <= main->Sumario()->Count(); ++k)
            if (main->Sumario()->Item(k)->Classe() == QStringLiteral("T"))
                return k;
        return 0;
    }
    bool modificado() { return TestaStatusPlano(*main->Plano(), TPlano::StatusModificado); }
    static bool TestaStatusPlano(TPlano& p, int bit) { return (p.Status() & bit) != 0; }
};

} // namespace

TEST_F(HostED, AoAbrirCriaTodasAsTelasSemLerNenhuma)
{
    abre();
    // ENTMOI and ENTMOD share a screen, so do the capital topics: every
    // data-entry topic of the outline has its screen, each made once.
    EXPECT_GE(contrato().Registro().Carregados(), 9);
    for (const auto& l : *main->Sumario()) {
        if (l->Classe() == QStringLiteral("E")) {
            EXPECT_FALSE(l->LoadForm()) << l->Titulo().toStdString();
        }
    }
    EXPECT_GE(janelas.relatorios, 1); // the silent check of all screens ran
}

TEST_F(HostED, MostrarLeUmaVezEEmbuteATela)
{
    abre();
    const long p = posicaoDaChave(QStringLiteral("CENARIOS"));
    ASSERT_GT(p, 0);
    defineED(378, 2, bv::sheet::Value::fromNumber(1.2));
    auto* c = dynamic_cast<AddSimp_frmCenarios*>(mostra(QStringLiteral("CENARIOS")));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(janelas.janelaED, c->Janela());
    EXPECT_EQ(janelas.telaED, QStringLiteral("CENARIOS"));
    EXPECT_TRUE(main->Sumario()->Item(p)->LoadForm());
    EXPECT_EQ(c->txtIndice(0)->text(), QStringLiteral("20"));
    // A second showing does not read the store again.
    defineED(378, 2, bv::sheet::Value::fromNumber(1.5));
    ASSERT_TRUE(main->NavegadorMoverPara(int(primeiroTexto())));
    mostra(QStringLiteral("CENARIOS"));
    EXPECT_EQ(c->txtIndice(0)->text(), QStringLiteral("20"));
}

TEST_F(HostED, SairDoTopicoGravaAtelaSoMarcaOPlanoQuandoMuda)
{
    abre();
    main->Plano()->setStatus(TPlano::StatusLimpo);
    auto* c = dynamic_cast<AddSimp_frmCenarios*>(mostra(QStringLiteral("CENARIOS")));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(main->NavegadorMoverPara(int(primeiroTexto())));
    EXPECT_FALSE(modificado()) << "looking at a screen marks nothing";

    mostra(QStringLiteral("CENARIOS"));
    c->txtIndice(2)->setFocus();
    QTest::keyClicks(c->txtIndice(2), QStringLiteral("10"));
    EXPECT_TRUE(modificado());
    main->Plano()->setStatus(TPlano::StatusLimpo);
    ASSERT_TRUE(main->NavegadorMoverPara(int(primeiroTexto())));
    EXPECT_DOUBLE_EQ(numeroED(380, 2), 1.1);
    EXPECT_TRUE(modificado()) << "the store changed";
}

TEST_F(HostED, VerificacaoDaTelaAtualDaCabecalhoEResultado)
{
    abre();
    ASSERT_TRUE(main->NavegadorMoverPara(int(primeiroTexto())));
    auto vazia = ConEntDad();
    ASSERT_NE(vazia, nullptr);
    EXPECT_EQ(vazia->Count(), 0);

    auto* c = dynamic_cast<AddSimp_frmCenarios*>(mostra(QStringLiteral("CENARIOS")));
    ASSERT_NE(c, nullptr);
    auto ok = ConEntDad();
    ASSERT_EQ(ok->Count(), 2);
    EXPECT_EQ(ok->Item(1)->Descricao, main->ItemAtual()->Titulo());
    EXPECT_EQ(ok->Item(1)->ImageIndex, 1);
    EXPECT_FALSE(ok->Item(1)->Key.isEmpty());
    EXPECT_EQ(ok->Item(2)->Descricao, QStringLiteral("Todos os dados estão consistentes."));
    EXPECT_EQ(ok->Item(2)->ImageIndex, 2);

    c->txtIndice(0)->setText(QStringLiteral("x"));
    c->txtIndice(1)->setText(QStringLiteral("y"));
    auto achados = ConEntDad();
    ASSERT_EQ(achados->Count(), 3);
    EXPECT_EQ(achados->Item(1)->ImageIndex, 1);
    EXPECT_TRUE(achados->Item(2)->Descricao.contains(c->lblRecurso(1)->text())); // the last found first
    EXPECT_TRUE(achados->Item(3)->Descricao.contains(c->lblRecurso(0)->text()));
}

TEST_F(HostED, VerificacaoDeTodasListaOsTopicosDeCimaParaBaixo)
{
    abre();
    auto lista = ConEntDadTodas(*main->DaoBravento()->EntradasDeDados());
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->Count(), 2 * topicosED());
    long primeiro = 0;
    for (long k = 1; k <= main->Sumario()->Count() && !primeiro; ++k)
        if (main->Sumario()->Item(k)->Classe() == QStringLiteral("E"))
            primeiro = k;
    EXPECT_EQ(lista->Item(1)->Descricao, main->Sumario()->Item(primeiro)->Titulo());
    // Screens never shown were read for the check, but stay unread for the host.
    EXPECT_FALSE(main->Sumario()->Item(primeiro)->LoadForm());
}
