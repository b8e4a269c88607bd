// The panes of the real window around the user's work: the status bar
// names the plan's file, the navigator takes the keyboard when its pane is
// activated and keeps the selected topic in view, the report pane checks
// the current screen on its own timer and answers for that screen alone,
// the focus comes back after a check, and the clipboard commands act on the
// field of a data-entry screen that has the focus.
//
// A new plan of the "UNIVERSAL" template has findings on one screen only:
// "Produtos e Custos Variáveis" (no name, unit or price for its products).
#include "ApoioJanela.h"
#include "DigitacaoED.h"
#include "JanelaAtiva.h"
#include "app/TMain.h"
#include "dataentry/EntradaDeDados.h"
#include "dataentry/detailed/AddUni_frmEntCusVar.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/framework/GradeED.h"
#include "foundation/Comando.h"
#include "model/TItemSumario.h"
#include "model/TModeloEscolha.h"
#include "model/TPlano.h"
#include "panes/frmConsistencia.h"
#include "panes/frmEdicaoED.h"
#include "panes/frmNavegador.h"
#include "platform/sheetview/GridView.h"
#include "shell/MDIBravento.h"
#include "shell/mdlCommandBars.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace {

const QString Produtos = QStringLiteral("Produtos e Custos Variáveis");

class PaineisJanela : public JanelaReal, protected DigitacaoED {
protected:
    PaineisJanela() : JanelaReal(QStringLiteral("Padaria.plnx")) {}
    void SetUp() override
    {
        InstalaEntradaDeDados(); // the program's own families, as at start
        JanelaReal::SetUp();
        ASSERT_TRUE(main->AplicacaoInicializa(caminho));
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }
    frmConsistencia* relatorio() const { return qobject_cast<frmConsistencia*>(janela->FormAvisos()); }
    frmNavegador* navegador() const { return qobject_cast<frmNavegador*>(janela->FormNavegador()); }
    QTimer* onTheFly() const
    {
        return relatorio() ? relatorio()->findChild<QTimer*>(QStringLiteral("tmrConsistenciaOnTheFly"))
                           : nullptr;
    }
    int posicao(const char* chave) const
    {
        TSumario* s = main->Sumario();
        for (long k = 1; k <= s->Count(); ++k)
            if (s->Item(k)->EntradaDadosKey() == QLatin1String(chave))
                return static_cast<int>(k);
        return 0;
    }
    // A click on the topic's node, as the user moves.
    void clicaNo(int k)
    {
        QTreeWidget* arvore = navegador()->tNavegador();
        QTreeWidgetItem* no = navegador()->No(k);
        arvore->scrollToItem(no);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(no).center());
        QApplication::processEvents();
        ASSERT_EQ(main->ItemAtual()->OrdemSumario(), k);
    }
    template <typename Tela> Tela& tela(const char* chave)
    {
        clicaNo(posicao(chave));
        auto* host = qobject_cast<frmEdicaoED*>(janela->FormEdicaoEDs());
        auto* t = host ? dynamic_cast<Tela*>(host->Tela()) : nullptr;
        if (!t)
            throw std::runtime_error(chave);
        return *t;
    }
    // The findings the report shows for a topic.
    int achados(const QString& titulo) const
    {
        for (const auto& t : relatorio()->Relatorio().Topicos())
            if (t.titulo == titulo)
                return static_cast<int>(t.achados.size());
        return -1;
    }
    // Whether the report pane is the tab in front.
    bool relatorioNaFrente() const
    {
        QApplication::processEvents();
        return !janela->Painel(5)->visibleRegion().isEmpty();
    }
    // Lets the on-the-fly timer fire now.
    void disparaOnTheFly()
    {
        QTimer* t = onTheFly();
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->isActive());
        t->setInterval(1);
        QTest::qWait(50);
        EXPECT_FALSE(t->isActive());
        t->setInterval(frmConsistencia::IntervaloOnTheFlyMs);
    }
};

} // namespace

TEST_F(PaineisJanela, BarraDeStatusMostraONomeDoArquivoSemPastaNemExtensao)
{
    EXPECT_EQ(janela->TextoStatus(PainelBarraStatus::Arquivo), QStringLiteral("Arquivo: Padaria"));
}

// Activating the "Roteiro" pane (a click on its title bar) gives the topic
// tree the keyboard: the arrows then walk the topics.
TEST_F(PaineisJanela, AtivarORoteiroDaOTecladoAArvore)
{
    janela->tTexto()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), janela->tTexto());
    QWidget* titulo = janela->Painel(1)->titleBarWidget();
    ASSERT_NE(titulo, nullptr);
    QTest::mouseClick(titulo, Qt::LeftButton, {}, QPoint(30, titulo->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), janela->tNavegador());
}

// After "Expandir todos os tópicos" and "Retrair todos os tópicos" the
// selected node is in view.
TEST_F(PaineisJanela, ExpandirERetrairMostramONoSelecionado)
{
    QTreeWidget* arvore = janela->tNavegador();
    const int ultimo = static_cast<int>(main->Sumario()->Count());
    main->NavegadorMoverUltimo();
    ASSERT_EQ(arvore->currentItem(), navegador()->No(ultimo));
    const auto selecionadoVisivel = [arvore] {
        QApplication::processEvents();
        const QRect r = arvore->visualItemRect(arvore->currentItem());
        return r.isValid() && arvore->viewport()->rect().contains(r);
    };
    arvore->scrollToTop();
    ASSERT_FALSE(selecionadoVisivel()) << "the outline is longer than the pane";
    janela->ExecutaAcao(Comando::RetrairTopicos);
    EXPECT_TRUE(selecionadoVisivel());
    // Expanded from the top, the last topic would lie below the pane.
    arvore->scrollToTop();
    janela->ExecutaAcao(Comando::ExpandirTopicos);
    EXPECT_TRUE(selecionadoVisivel());
}

// The first on-the-fly check runs five seconds after the report pane is
// created, with no edit before it.
TEST_F(PaineisJanela, PrimeiraVerificacaoCincoSegundosDepoisDoPainel)
{
    QTimer* t = onTheFly();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isActive());
    EXPECT_EQ(t->interval(), 5000);
    QSignalSpy verificacoes(relatorio(), &frmConsistencia::tituloAlterado);
    disparaOnTheFly();
    EXPECT_EQ(verificacoes.count(), 1);
}

// Copy, cut and paste on a data-entry screen act on the text field that has
// the focus, through the menu's commands as through their keys.
TEST_F(PaineisJanela, CopiarRecortarEColarNoCampoDaTela)
{
    auto& t = tela<AddUni_frmEntCusVar>("ENTCUSVAR");
    QLineEdit& nome = *t.produto(1).TxtNomeProd;
    mostraPagina(t, &nome);
    nome.setFocus();
    QTest::keyClicks(&nome, QStringLiteral("Pao"));
    nome.selectAll();
    QApplication::clipboard()->clear();
    janela->ExecutaAcao(Comando::Copiar);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Pao"));
    janela->ExecutaAcao(Comando::Recortar);
    EXPECT_EQ(nome.text(), QString());
    janela->ExecutaAcao(Comando::Colar);
    janela->ExecutaAcao(Comando::Colar);
    EXPECT_EQ(nome.text(), QStringLiteral("PaoPao"));
    EXPECT_EQ(prompt->beeps, 0);
    // The paste is the user's change: the screen's check is owed.
    EXPECT_TRUE(onTheFly()->isActive());
}

// A clean screen passes its own check while another screen has findings:
// its topic can be concluded and the report stays where it was after an
// edit pause; the screen with findings brings the report forward.
TEST_F(PaineisJanela, TelaLimpaPassaComAchadosEmOutraTela)
{
    // Two untouched products: three findings and the count hint each.
    ASSERT_EQ(achados(Produtos), 8);
    auto& fixos = tela<AddUni_frmEntCusfix>("ENTCUSFIX");
    (void)fixos;
    janela->Painel(4)->raise();
    ASSERT_FALSE(relatorioNaFrente());

    main->AtualizaConsistenciaED(); // an edit, then the pause
    disparaOnTheFly();
    EXPECT_FALSE(relatorioNaFrente());

    janela->ExecutaAcao(Comando::TopicoConcluido);
    EXPECT_EQ(main->ItemAtual()->StatusEdicao(), StatusTopico::Concluido);
    EXPECT_FALSE(relatorioNaFrente());
    EXPECT_EQ(achados(Produtos), 8) << "the other topic's findings stay reported";

    tela<AddUni_frmEntCusVar>("ENTCUSVAR");
    janela->ExecutaAcao(Comando::TopicoConcluido);
    EXPECT_EQ(main->ItemAtual()->StatusEdicao(), StatusTopico::EmEdicao);
    EXPECT_TRUE(relatorioNaFrente());
}

// After a check the keyboard is where the user left it: the check of every
// screen (which holds the window meanwhile) and the on-the-fly check.
TEST_F(PaineisJanela, FocoVoltaOndeEstavaDepoisDaVerificacao)
{
    auto& t = tela<AddUni_frmEntCusVar>("ENTCUSVAR");
    QLineEdit& unidade = *t.produto(2).TxtUnidade;
    mostraPagina(t, &unidade);
    unidade.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &unidade);
    janela->ExecutaAcao(Comando::VerificarConsistencia);
    EXPECT_EQ(QApplication::focusWidget(), &unidade);
    main->AtualizaConsistenciaED();
    disparaOnTheFly();
    EXPECT_TRUE(relatorioNaFrente());
    EXPECT_EQ(QApplication::focusWidget(), &unidade);
}

// Findings mended and the screen left at once: the report drops them then,
// not at some later check.
TEST_F(PaineisJanela, AchadoCorrigidoSaiDoRelatorioAoDeixarATela)
{
    auto& t = tela<AddUni_frmEntCusVar>("ENTCUSVAR");
    auto& p = t.produto(1);
    digita(t, *p.TxtNomeProd, QStringLiteral("Pao frances"));
    digita(t, *p.TxtUnidade, QStringLiteral("un"));
    digita(t, *p.TxtValVenda[0], QStringLiteral("0,50"));
    ASSERT_EQ(achados(Produtos), 8) << "not checked yet";
    clicaNo(posicao("ENTCUSFIX"));
    EXPECT_EQ(achados(Produtos), 4) << "the second product's three findings and its count hint";
}

// A cell edit pauses the owed check; an edit left with Escape takes nothing
// and gives the check its five seconds back, so that a finding mended just
// before does not stay in the report until the next change.
TEST_F(PaineisJanela, EdicaoDeCelulaDesistidaRetomaAVerificacao)
{
    auto& t = tela<AddUni_frmEntCusfix>("ENTCUSFIX");
    bv::sheet::GridView& grade = t.F1Cargos()->Grade();
    mostraPagina(t, t.F1Cargos());
    main->AtualizaConsistenciaED(); // a change: the check is owed
    ASSERT_TRUE(onTheFly()->isActive());
    grade.setActiveCell(1, 2); // the first item's value
    QTableView* tabela = grade.table();
    tabela->setFocus();
    QTest::keyClick(tabela, Qt::Key_5);
    ASSERT_TRUE(grade.isEditing());
    EXPECT_FALSE(onTheFly()->isActive()) << "no check while the edit lasts";
    QTest::keyClick(foco(tabela), Qt::Key_Escape);
    ASSERT_FALSE(grade.isEditing());
    EXPECT_TRUE(onTheFly()->isActive());
    QSignalSpy verificacoes(relatorio(), &frmConsistencia::tituloAlterado);
    disparaOnTheFly();
    EXPECT_EQ(verificacoes.count(), 1);
}

// However the plan comes to the front (opened from the recent list over the
// plan open or from the start page, its template changed), what the user
// types at once lands in the topic shown, with no click first.
TEST_F(PaineisJanela, TeclasVaoAoTopicoDepoisDeAbrirOPlano)
{
    const struct {
        const char* como;
        std::function<void()> abre;
    } modos[] = {
        {"recente sobre o plano aberto", [this] { janela->ExecutaAcao(Comando::ArquivoRecente1); }},
        {"recente da página inicial",
         [this] {
             janela->ExecutaAcao(Comando::Fechar);
             janela->ExecutaAcao(Comando::ArquivoRecente1);
         }},
        {"troca de roteiro",
         [this] {
             aplicacao->RespostaTrocaModelo = [this](const QString&) -> std::optional<TModeloEscolha> {
                 bv::db::Database bd = main->BDBravento();
                 TModeloEscolha m;
                 m.load(bd, QStringLiteral("SIMPLIFICADO"));
                 return m;
             };
             janela->ExecutaAcao(Comando::TrocarRoteiro);
             aplicacao->RespostaTrocaModelo = nullptr;
         }},
    };
    int vez = 0;
    for (const auto& m : modos) {
        SCOPED_TRACE(m.como);
        // The typing before is saved: nothing to ask when the plan goes.
        if (main->PlanoAberto() && TestaStatus(*main->Plano(), TPlano::StatusModificado))
            janela->ExecutaAcao(Comando::Salvar);
        ASSERT_TRUE(AtivaJanela(janela.get()));
        janela->tTexto()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), janela->tTexto());
        m.abre();
        ASSERT_TRUE(main->PlanoAberto());
        QApplication::processEvents();
        ASSERT_TRUE(AtivaJanela(janela.get()));
        QTextEdit* texto = janela->tTexto();
        ASSERT_NE(texto, nullptr);
        ASSERT_EQ(main->ItemAtual()->Classe(), ClasseTopico::Texto);
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr) << "the keys go nowhere";
        const QString palavra = QStringLiteral("Padaria%1").arg(++vez);
        teclas(foco, palavra);
        EXPECT_TRUE(texto->toPlainText().contains(palavra))
            << foco->metaObject()->className() << " " << foco->objectName().toStdString();
    }
}
