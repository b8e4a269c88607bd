// The host's calling order around the data-entry screens on a real plan:
// every screen created when the plan opens, a screen read once and embedded
// when its topic is shown, written back when the topic is left, and the two
// consistency drivers with their list shapes.
#include "ApoioED.h"
#include "app/Funcoes.h"
#include "dataentry/detailed/AddUni_frmEntCusVar.h"
#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/framework/clsEntDadProxy.h"
#include "dataentry/framework/mdlConsistenciaED.h"
#include "dataentry/simplified/AddSimp_frmEntCusVar.h"
#include "model/TDAOBravento.h"
#include "model/TInconsistencia.h"
#include "model/TPlano.h"

#include <QLabel>
#include <QTabBar>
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
            n += l->Classe() == ClasseTopico::EntradaDados;
        return n;
    }
    long primeiroTexto() const
    {
        for (long k = 1; k <= main->Sumario()->Count(); ++k)
            if (main->Sumario()->Item(k)->Classe() == ClasseTopico::Texto)
                return k;
        return 0;
    }
    bool modificado() { return TestaStatus(*main->Plano(), TPlano::StatusModificado); }
};

} // namespace

TEST_F(HostED, AoAbrirCriaTodasAsTelasSemLerNenhuma)
{
    abre();
    // ENTMOI and ENTMOD share a screen, so do the capital topics: every
    // data-entry topic of the outline has its screen, each made once.
    EXPECT_GE(contrato().Registro().Carregados(), 9);
    for (const auto& l : *main->Sumario()) {
        if (l->Classe() == ClasseTopico::EntradaDados) {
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
    // One heading per topic (a new plan's products still lack names and prices).
    long titulos = 0;
    for (long k = 1; k <= lista->Count(); ++k)
        titulos += lista->Item(k)->ImageIndex == 1;
    EXPECT_EQ(titulos, topicosED());
    long primeiro = 0;
    for (long k = 1; k <= main->Sumario()->Count() && !primeiro; ++k)
        if (main->Sumario()->Item(k)->Classe() == ClasseTopico::EntradaDados)
            primeiro = k;
    EXPECT_EQ(lista->Item(1)->Descricao, main->Sumario()->Item(primeiro)->Titulo());
    // Screens never shown were read for the check, but stay unread for the host.
    EXPECT_FALSE(main->Sumario()->Item(primeiro)->LoadForm());
}

// A new plan has the template's largest product count. Each product the
// business does not use reports, above its findings, how to lower the count;
// a product with anything typed gets its findings alone, as before.
class ProdutosSemUso : public HostED {
protected:
    void confere(const QString& modelo);
};

void ProdutosSemUso::confere(const QString& modelo)
{
    abre(modelo, 10);
    const long pos = posicaoDaChave(QStringLiteral("ENTCUSVAR"));
    ASSERT_GT(pos, 0);
    const QString titulo = main->Sumario()->Item(pos)->Titulo();
    // The products topic's findings, as the report lists them.
    auto achados = [&](const TInconsistencia& lista) {
        QStringList out;
        bool dentro = false;
        for (long k = 1; k <= lista.Count(); ++k) {
            const auto& i = *lista.Item(k);
            if (i.ImageIndex == 1)
                dentro = i.Descricao == titulo;
            else if (dentro)
                out << i.Descricao;
        }
        return out;
    };
    auto dica = [](int p) {
        return QStringLiteral("Produto %1: em branco. Se o negócio tem menos produtos, reduza a quantidade em "
                              "Arquivo > Propriedades/Configurações...")
            .arg(p);
    };
    auto confereLista = [&](const QStringList& lista, int primeiroVazio) {
        for (int p = 1; p <= 10; ++p) {
            SCOPED_TRACE(p);
            const QString prefixo = QStringLiteral("Produto %1: ").arg(p);
            int primeiro = -1;
            for (int k = 0; k < lista.size() && primeiro < 0; ++k)
                if (lista[k].startsWith(prefixo))
                    primeiro = k;
            ASSERT_GE(primeiro, 0);
            // The screen's own message stays as it was.
            if (p >= primeiroVazio) {
                const QString nome = QStringLiteral("Verifique se o campo Nome/Descrição está preenchido.");
                EXPECT_TRUE(lista.contains(prefixo + nome));
                EXPECT_EQ(lista.count(dica(p)), 1);
                EXPECT_EQ(lista[primeiro].toStdString(), dica(p).toStdString())
                    << "the hint comes first for its product";
            } else {
                EXPECT_FALSE(lista.contains(dica(p)));
            }
        }
    };
    auto todas = ConEntDadTodas(*main->DaoBravento()->EntradasDeDados());
    ASSERT_NE(todas, nullptr);
    confereLista(achados(*todas), 1);

    // The user types a name for the first product, on the real field.
    IFormularioED* tela = mostra(QStringLiteral("ENTCUSVAR"));
    QLineEdit* nome = nullptr;
    if (auto* d = dynamic_cast<AddUni_frmEntCusVar*>(tela))
        nome = d->produto(1).TxtNomeProd;
    else if (auto* s = dynamic_cast<AddSimp_frmEntCusVar*>(tela))
        nome = s->TxtNomeProd();
    ASSERT_NE(nome, nullptr);
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("Pao"));
    auto atual = ConEntDad();
    ASSERT_NE(atual, nullptr);
    confereLista(achados(*atual), 2);
}

TEST_F(ProdutosSemUso, DetalhadoDizComoReduzirAQuantidade)
{
    confere(QStringLiteral("UNIVERSAL"));
}

TEST_F(ProdutosSemUso, SimplificadoDizComoReduzirAQuantidade)
{
    confere(QStringLiteral("SIMPLIFICADO"));
}
