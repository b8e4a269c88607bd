// The main road through the real window and panes: open a plan from the
// command line, walk every topic with "next", type formatted text and a
// table, save, close, reopen from the recent list and find the text again.
#include "ApoioJanela.h"
#include "PlanoTeste.h"
#include "UsuarioComum.h"
#include "app/TMain.h"
#include "dataentry/EntradaDeDados.h"
#include "foundation/ArquivosRecentes.h"
#include "foundation/Comando.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "model/NovoPlano.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "panes/DialogoLocalizar.h"
#include "panes/frmEdicaoPlanilha.h"
#include "panes/frmNavegador.h"
#include "platform/db/Database.h"
#include "platform/db/FileFaults.h"
#include "platform/sheet/SheetAccess.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheetview/GridView.h"
#include "shell/AplicacaoPrincipal.h"
#include "shell/Globais.h"
#include "shell/MDIBravento.h"
#include "shell/mdlCommandBars.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class JanelaPlano : public JanelaReal {
protected:
    JanelaPlano() : JanelaReal(QStringLiteral("Padaria.plnx")) {}
    int primeiroTexto()
    {
        TSumario* s = main->Sumario();
        for (long k = 1; s && k <= s->Count(); ++k)
            if (s->Item(k)->Classe() == ClasseTopico::Texto)
                return static_cast<int>(k);
        return 0;
    }
};

} // namespace

TEST_F(JanelaPlano, CaminhoCompleto)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    ASSERT_TRUE(main->PlanoAberto());
    EXPECT_TRUE(janela->windowTitle().contains(QStringLiteral("PADARIA PÃO QUENTE")));
    QTreeWidget* arvore = janela->tNavegador();
    ASSERT_NE(arvore, nullptr);
    auto* navegador = qobject_cast<frmNavegador*>(janela->FormNavegador());
    ASSERT_NE(navegador, nullptr);
    EXPECT_EQ(navegador->Quantidade(), main->Sumario()->Count());
    EXPECT_TRUE(navegador->No(1)->font(0).bold());

    // Every topic, one "next" at a time.
    const long n = main->Sumario()->Count();
    for (long k = 2; k <= n; ++k) {
        janela->ExecutaAcao(Comando::ProximoTopico);
        ASSERT_EQ(main->ItemAtual()->OrdemSumario(), k);
        if (main->ItemAtual()->Classe() == ClasseTopico::Planilha) {
            auto* planilha = qobject_cast<frmEdicaoPlanilha*>(janela->FormEdicaoPlanilhas());
            ASSERT_NE(planilha, nullptr);
            EXPECT_EQ(planilha->fPlanilha()->currentSheet(), main->ItemAtual()->Pasta());
        }
    }
    // Only the screen-size notice (the offscreen screen is small).
    for (const auto& c : prompt->caixas)
        EXPECT_TRUE(c.texto.contains(QStringLiteral("1024 X 768"))) << c.texto.toStdString();
    const auto caixasAntes = prompt->caixas.size();
    EXPECT_TRUE(prompt->erros.isEmpty());

    // Formatted text and a table in a text topic.
    const int t = primeiroTexto();
    ASSERT_GT(t, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(t));
    QTextEdit* texto = janela->tTexto();
    ASSERT_NE(texto, nullptr);
    EXPECT_TRUE(texto->isEnabled());
    texto->moveCursor(QTextCursor::End);
    QTest::keyClicks(texto, QStringLiteral("Paes artesanais "));
    janela->ExecutaAcao(Comando::Negrito);
    QTest::keyClicks(texto, QStringLiteral("todos os dias"));
    ASSERT_NE(janela->EditorTexto(), nullptr);
    janela->EditorTexto()->CriaTabela(2, 3);
    EXPECT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));

    janela->ExecutaAcao(Comando::Salvar);
    EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    janela->ExecutaAcao(Comando::Fechar);
    EXPECT_FALSE(main->PlanoAberto());
    EXPECT_EQ(prompt->caixas.size(), caixasAntes);
    EXPECT_EQ(CaminhoArquivoRecente(1), caminho);

    janela->ExecutaAcao(Comando::ArquivoRecente1);
    ASSERT_TRUE(main->PlanoAberto());
    ASSERT_TRUE(main->NavegadorMoverPara(t));
    texto = janela->tTexto();
    EXPECT_TRUE(texto->toPlainText().contains(QStringLiteral("Paes artesanais todos os dias")));
    QTextCursor c = texto->document()->find(QStringLiteral("todos os dias"));
    ASSERT_FALSE(c.isNull());
    EXPECT_GT(c.charFormat().fontWeight(), QFont::Normal);
    bool tabela = false;
    for (QTextBlock b = texto->document()->begin(); b.isValid(); b = b.next())
        if (QTextCursor(b).currentTable())
            tabela = true;
    EXPECT_TRUE(tabela);

    // And it is drawn on the screen.
    janela->show();
    QApplication::processEvents();
    const QImage img = texto->viewport()->grab().toImage();
    int escuros = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                ++escuros;
    EXPECT_GT(escuros, 50);
}

// An empty topic starts in the plan's body-text style: what the user types
// there takes the font, size, effects, colour and alignment that the plan's
// properties give the body text, not the editor's own font.
TEST_F(JanelaPlano, TopicoVazioComecaNoEstiloDoTextoDoPlano)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    TPlano& p = *main->Plano();
    p.setFonte(0, QStringLiteral("DejaVu Serif"));
    p.setTamanhoFonte(0, 13);
    p.setEfeito(0, 1 | 2); // bold and italic
    p.setCorFonte(0, 4);   // dark red in the palette
    p.setAlinhamento(0, 2);

    const long atual = main->ItemAtual()->OrdemSumario();
    QTextEdit* texto = nullptr;
    for (long k = 1; !texto && k <= main->Sumario()->Count(); ++k) {
        if (k == atual || main->Sumario()->Item(k)->Classe() != ClasseTopico::Texto)
            continue;
        ASSERT_TRUE(main->NavegadorMoverPara(static_cast<int>(k)));
        if (janela->tTexto()->toPlainText().trimmed().isEmpty())
            texto = janela->tTexto();
    }
    ASSERT_NE(texto, nullptr) << "no empty text topic";
    EXPECT_FALSE(texto->document()->isModified());
    EXPECT_FALSE(texto->document()->isUndoAvailable());

    texto->setFocus();
    QTest::keyClicks(texto, QStringLiteral("Paes artesanais"));
    const QTextCursor c = texto->document()->find(QStringLiteral("artesanais"));
    ASSERT_FALSE(c.isNull());
    const QTextCharFormat f = c.charFormat();
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 13);
    EXPECT_GT(f.fontWeight(), QFont::Normal);
    EXPECT_TRUE(f.fontItalic());
    EXPECT_FALSE(f.fontUnderline());
    EXPECT_EQ(f.foreground().color(), QColor(0x80, 0, 0));
    EXPECT_EQ(c.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// Enter on an empty paragraph leaves a blank line in the body-text style,
// as on any other paragraph: the editor by itself would turn the empty
// paragraph back to the left and leave no blank line. The blank lines and
// the style come back after a save and two openings.
TEST_F(JanelaPlano, EnterNumParagrafoVazioDeixaUmaLinhaEmBranco)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    main->Plano()->setAlinhamento(0, 3); // justified
    const long atual = main->ItemAtual()->OrdemSumario();
    long topico = 0;
    for (long k = 1; !topico && k <= main->Sumario()->Count(); ++k) {
        if (k == atual || main->Sumario()->Item(k)->Classe() != ClasseTopico::Texto)
            continue;
        ASSERT_TRUE(main->NavegadorMoverPara(static_cast<int>(k)));
        if (janela->tTexto()->toPlainText().trimmed().isEmpty())
            topico = k;
    }
    ASSERT_NE(topico, 0) << "no empty text topic";
    QTextEdit* texto = janela->tTexto();
    texto->setFocus();
    QTest::keyClick(texto, Qt::Key_Return);
    QTest::keyClicks(texto, QStringLiteral("Paes"));
    QTest::keyClick(texto, Qt::Key_Return);
    QTest::keyClick(texto, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(texto, QStringLiteral("Bolos"));
    const auto confere = [&](const char* quando) {
        QTextDocument* d = janela->tTexto()->document();
        EXPECT_EQ(d->toPlainText(), QStringLiteral("\nPaes\n\nBolos")) << quando;
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
            EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify)
                << quando << " paragraph " << b.blockNumber();
    };
    confere("typed");
    janela->ExecutaAcao(Comando::Salvar);
    for (const char* quando : {"reopened", "reopened again"}) {
        janela->ExecutaAcao(Comando::Fechar);
        ASSERT_FALSE(main->PlanoAberto());
        janela->ExecutaAcao(Comando::ArquivoRecente1);
        ASSERT_TRUE(main->PlanoAberto());
        ASSERT_TRUE(main->NavegadorMoverPara(static_cast<int>(topico)));
        confere(quando);
    }
}

TEST_F(JanelaPlano, TextoDesenhadoComAJanelaVisivelDesdeOInicio)
{
    {
        ASSERT_TRUE(main->AplicacaoInicializa(caminho));
        const int t = 4;
        ASSERT_EQ(main->Sumario()->Item(4)->Classe(), ClasseTopico::Texto);
        ASSERT_TRUE(main->NavegadorMoverPara(t));
        QTest::keyClicks(janela->tTexto(), QStringLiteral("Texto visivel"));
        janela->ExecutaAcao(Comando::Salvar);
        janela->ExecutaAcao(Comando::Fechar);
    }
    janela->show();
    QApplication::processEvents();
    janela->ExecutaAcao(Comando::ArquivoRecente1);
    const int t = 4;
    for (int k = 2; k <= t; ++k)
        janela->ExecutaAcao(Comando::ProximoTopico);
    QApplication::processEvents();
    QTextEdit* texto = janela->tTexto();
    ASSERT_TRUE(texto->toPlainText().contains(QStringLiteral("Texto visivel")));
    const QImage img = texto->viewport()->grab().toImage();
    int escuros = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                ++escuros;
    EXPECT_GT(escuros, 50) << texto->isEnabled() << " " << texto->document()->size().height() << " "
                           << texto->verticalScrollBar()->value() << " "
                           << texto->viewport()->size().height();
}

// "CRIAR" on the command line brings up the template choice in the real
// window; cancelling it leaves the program running without a plan.
TEST_F(JanelaPlano, LinhaComandoCriarMostraEscolhaDoRoteiro)
{
    QString titulo;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            titulo = w->windowTitle();
            w->close();
        }
    });
    vigia.start(20);
    EXPECT_TRUE(main->AplicacaoInicializa(QStringLiteral("CRIAR")));
    vigia.stop();
    EXPECT_EQ(titulo, QStringLiteral("Escolha um Roteiro de Projeto"));
    EXPECT_FALSE(main->PlanoAberto());
}

// Ctrl+L and Ctrl+H open the find and replace dialogs over the pane of the
// current topic: the text of a text topic, the workbook of a spreadsheet
// topic. Replacing in the text marks the plan modified.
TEST_F(JanelaPlano, LocalizarESubstituirNoPainelDoTopico)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    const int t = primeiroTexto();
    ASSERT_TRUE(main->NavegadorMoverPara(t));
    QTextEdit* texto = janela->tTexto();
    QTest::keyClicks(texto, QStringLiteral("pao de queijo e pao doce"));
    janela->ExecutaAcao(Comando::Salvar);
    ASSERT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));

    janela->ExecutaAcao(Comando::Substituir);
    auto dialogos = texto->findChildren<DialogoLocalizar*>();
    ASSERT_EQ(dialogos.size(), 1);
    DialogoLocalizar* d = dialogos.front();
    EXPECT_TRUE(d->Substituicao());
    d->tLocalizar()->setText(QStringLiteral("pao"));
    d->tSubstituir()->setText(QStringLiteral("pão"));
    emit d->SubstituirTodos(d->tLocalizar()->text(), d->tSubstituir()->text());
    EXPECT_TRUE(texto->toPlainText().contains(QStringLiteral("pão de queijo e pão doce")));
    EXPECT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    d->close();

    for (long k = 1; k <= main->Sumario()->Count(); ++k) {
        if (main->Sumario()->Item(k)->Classe() != ClasseTopico::Planilha)
            continue;
        ASSERT_TRUE(main->NavegadorMoverPara(static_cast<int>(k)));
        auto* planilha = qobject_cast<frmEdicaoPlanilha*>(janela->FormEdicaoPlanilhas());
        ASSERT_NE(planilha, nullptr);
        janela->ExecutaAcao(Comando::Localizar);
        const auto achados = planilha->findChildren<DialogoLocalizar*>();
        ASSERT_EQ(achados.size(), 1);
        EXPECT_FALSE(achados.front()->Substituicao());
        achados.front()->close();
        return;
    }
    FAIL() << "the template has no spreadsheet topic";
}

// The workbook pane: the right button pops the topic context menu up, the
// left one does not; starting to type in an unlocked cell stops the
// on-the-fly check that an edit had started.
TEST_F(JanelaPlano, PlanilhaMenuDeContextoEPausaDaConsistencia)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    janela->show();
    long p = 0;
    for (long k = 1; k <= main->Sumario()->Count() && !p; ++k)
        if (main->Sumario()->Item(k)->Classe() == ClasseTopico::Planilha)
            p = k;
    ASSERT_GT(p, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(static_cast<int>(p)));
    auto* planilha = qobject_cast<frmEdicaoPlanilha*>(janela->FormEdicaoPlanilhas());
    ASSERT_NE(planilha, nullptr);
    QTableView* tabela = planilha->fPlanilha()->table();
    QApplication::processEvents();
    const QPoint celula = tabela->visualRect(tabela->model()->index(3, 3)).center();

    QMenu* menu = MenusContexto();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {}, celula);
    EXPECT_FALSE(menu->isVisible());
    QTest::mouseClick(tabela->viewport(), Qt::RightButton, {}, celula);
    EXPECT_TRUE(menu->isVisible());
    QStringList ids;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            ids << a->data().toString();
    EXPECT_EQ(ids.join(QLatin1Char(' ')), QStringLiteral("601 602 112 405 7 301 401 402 210 211 212"));
    menu->hide();

    main->AtualizaConsistenciaED();
    ASSERT_NE(aplicacao->TimerConsistencia(), nullptr);
    EXPECT_TRUE(aplicacao->TimerConsistencia()->isActive());
    // The topic sheets are computed and locked: a cell the user may change
    // is made for the test, in the last row of the sheet's extent.
    bv::sheet::GridView* grade = planilha->fPlanilha();
    const int linha = tabela->model()->rowCount();
    main->Planilha()->setLocked(grade->currentSheet(), {linha, 1, linha, 1}, false);
    grade->setActiveCell(linha, 1);
    ASSERT_EQ(grade->activeRow(), linha);
    QSignalSpy inicios(grade, &bv::sheet::GridView::editStarting);
    tabela->setFocus();
    QTest::keyClick(tabela, Qt::Key_5);
    EXPECT_EQ(inicios.count(), 1);
    EXPECT_FALSE(aplicacao->TimerConsistencia()->isActive());
}

// "Tela Inteira" (F9) takes the docking panes away and gives them back with
// the navigator as it was.
TEST_F(JanelaPlano, TelaInteiraTiraEDevolveOsPaineis)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    const int nos = qobject_cast<frmNavegador*>(janela->FormNavegador())->Quantidade();
    ASSERT_NE(janela->Painel(1), nullptr);
    janela->ExecutaAcao(Comando::TelaInteira);
    EXPECT_TRUE(AcaoComando(301)->isChecked());
    for (int id : {1, 2, 4, 5, 6})
        EXPECT_EQ(janela->Painel(id), nullptr) << id;
    janela->ExecutaAcao(Comando::TelaInteira);
    EXPECT_FALSE(AcaoComando(301)->isChecked());
    ASSERT_NE(janela->Painel(1), nullptr);
    auto* navegador = qobject_cast<frmNavegador*>(janela->FormNavegador());
    ASSERT_NE(navegador, nullptr);
    EXPECT_EQ(navegador->Quantidade(), nos);
    EXPECT_EQ(janela->Painel(1)->widget(), janela->FormNavegador());
}

// A renamed topic shows its own title and the template's in the navigator,
// the same after a load and after a status change.
TEST_F(JanelaPlano, NavegadorMostraOTituloCompleto)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    const int t = primeiroTexto();
    ASSERT_GT(t, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(t + 1));
    auto linha = main->Sumario()->Item(t);
    const QString modelo = linha->Titulo();
    linha->ItemPlano()->SetTitulo(QStringLiteral("Nossa missão"));
    const QString completo = QStringLiteral("Nossa missão [%1]").arg(modelo);
    ASSERT_EQ(linha->TituloCompleto(), completo);
    auto* navegador = qobject_cast<frmNavegador*>(janela->FormNavegador());
    ASSERT_TRUE(main->NavegadorMoverPara(t));
    EXPECT_EQ(navegador->No(t)->text(0), completo);
    janela->ExecutaAcao(Comando::TopicoConcluido);
    EXPECT_EQ(navegador->No(t)->text(0), completo);
}

// Looking at topics is no edit: walking every topic of a plan just opened
// leaves it unmodified, and closing it asks nothing.
class OlharOsTopicos : public JanelaReal, public ::testing::WithParamInterface<const char*> {
protected:
    OlharOsTopicos() : JanelaReal(QStringLiteral("Olhar.plnx"), QLatin1String(GetParam())) {}
    void SetUp() override
    {
        InstalaEntradaDeDados(); // the program's own families, as at start
        JanelaReal::SetUp();
    }
};

TEST_P(OlharOsTopicos, NaoModificaOPlano)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    // As the user does: a look at the size box, the caret in the text, then
    // a click on each node. Leaving the size box applies nothing.
    QComboBox* tamanhos = BarraComandos()->ComboTamanhos();
    tamanhos->setFocus();
    QApplication::processEvents();
    janela->tTexto()->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    const auto caixasAntes = prompt->caixas.size();
    const long n = main->Sumario()->Count();
    auto* navegador = qobject_cast<frmNavegador*>(janela->FormNavegador());
    QTreeWidget* arvore = navegador->tNavegador();
    for (long k = 2; k <= n; ++k) {
        QTreeWidgetItem* no = navegador->No(static_cast<int>(k));
        arvore->scrollToItem(no);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(no).center());
        QTest::qWait(5);
        ASSERT_EQ(main->ItemAtual()->OrdemSumario(), k);
        ASSERT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado))
            << k << " " << char(main->ItemAtual()->Classe()) << " "
            << main->ItemAtual()->Titulo().toStdString();
    }
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_EQ(prompt->caixas.size(), caixasAntes);
}

INSTANTIATE_TEST_SUITE_P(Modelos, OlharOsTopicos, ::testing::Values("UNIVERSAL", "SIMPLIFICADO"));

// The simplified cash flow keeps its loan's work table beyond its printed
// columns: End and the horizontal scroll stop at the sheet's own last
// column, and the whole sheet copied gives its round figures as the plain
// numbers they are.
class FluxoSimplificado : public JanelaReal {
protected:
    FluxoSimplificado() : JanelaReal(QStringLiteral("Simples.plnx"), QStringLiteral("SIMPLIFICADO")) {}
    void SetUp() override
    {
        InstalaEntradaDeDados();
        JanelaReal::SetUp();
    }
};

TEST_F(FluxoSimplificado, VistaFicaNasColunasDaPlanilhaECopiaNumerosInteiros)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    janela->resize(1024, 768);
    janela->show();
    bv::sheet::Workbook& wb = *main->Planilha();
    const int fluxo = wb.findSheet(QStringLiteral("Projeção Fluxo de Caixa"));
    ASSERT_GT(fluxo, 0);
    // Own resources of 600.000 in year I.
    wb.SetNumberSRC(wb.findSheet(QStringLiteral("EntradaDados")), 121, 2, 600000);
    wb.recalcAll();
    long p = 0;
    for (long k = 1; k <= main->Sumario()->Count() && !p; ++k)
        if (main->Sumario()->Item(k)->Classe() == ClasseTopico::Planilha &&
            main->Sumario()->Item(k)->Pasta() == fluxo)
            p = k;
    ASSERT_GT(p, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(static_cast<int>(p)));
    auto* planilha = qobject_cast<frmEdicaoPlanilha*>(janela->FormEdicaoPlanilhas());
    ASSERT_NE(planilha, nullptr);
    bv::sheet::GridView* grade = planilha->fPlanilha();
    QTableView* tabela = grade->table();
    QApplication::processEvents();
    tabela->setFocus();
    grade->setActiveCell(10, 1);
    QTest::keyClick(tabela, Qt::Key_End);
    EXPECT_EQ(grade->activeColumn(), 7) << "G, the total";
    tabela->horizontalScrollBar()->setValue(tabela->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    const int ultima = tabela->columnAt(tabela->viewport()->width() - 2);
    EXPECT_TRUE(ultima == -1 || ultima <= 6) << "column " << ultima + 1;
    EXPECT_LE(tabela->model()->columnCount(), 7);

    QApplication::clipboard()->clear();
    planilha->SelTudo();
    planilha->Copiar();
    const QString copiado = QApplication::clipboard()->text();
    EXPECT_TRUE(copiado.contains(QStringLiteral("\t600000\t"))) << copiado.left(2000).toStdString();
    EXPECT_FALSE(copiado.contains(QLatin1String("E+"))) << copiado.left(2000).toStdString();
}

// A plan file this user may not write, opened from the command line: the
// window says so at once and never saves it unasked; typed text, saved with
// the "Salvar" command, goes after a plain word to the file chosen in the
// "Salvar como" dialog, and the plan goes on there.
TEST_F(JanelaPlano, PlanoSomenteLeituraAvisaAoAbrirEGravaEmOutroArquivo)
{
    if (RodouComoUsuarioComum())
        return;
    ASSERT_TRUE(QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray antes = [this] {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    struct AutoGravacao {
        AutoGravacao() { AutoGravacaoAtiva = true; }
        ~AutoGravacao() { AutoGravacaoAtiva = false; }
    } autoGravacao;
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    ASSERT_TRUE(main->PlanoAberto());
    QStringList avisos;
    for (const auto& c : prompt->caixas)
        if (!c.texto.contains(QStringLiteral("1024 X 768")))
            avisos << c.texto;
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("somente para leitura")));
    EXPECT_FALSE(janela->TimerAutoSaveLigado());

    ASSERT_TRUE(main->NavegadorMoverPara(primeiroTexto()));
    QTextEdit* texto = janela->tTexto();
    ASSERT_NE(texto, nullptr);
    texto->moveCursor(QTextCursor::End);
    QTest::keyClicks(texto, QStringLiteral("Fornada das seis"));
    ASSERT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));

    const QString novo = pasta.filePath(QStringLiteral("Gravavel.plnx"));
    std::vector<PedidoArquivo> pedidos;
    aplicacao->RespostaArquivo = [&](const PedidoArquivo& p) -> std::optional<QString> {
        pedidos.push_back(p);
        return novo;
    };
    prompt->caixas.clear();
    janela->ExecutaAcao(Comando::Salvar);
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("escolha a seguir outro arquivo")));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].titulo, QStringLiteral("Salvar como"));
    EXPECT_TRUE(prompt->erros.isEmpty());
    EXPECT_EQ(main->Plano()->Path(), novo);
    EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    EXPECT_TRUE(janela->TimerAutoSaveLigado());
    EXPECT_TRUE(janela->windowTitle().contains(QStringLiteral("PADARIA PÃO QUENTE")));

    janela->ExecutaAcao(Comando::Fechar);
    EXPECT_FALSE(main->PlanoAberto());
    QFile original(caminho);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), antes);
    janela->ExecutaAcao(Comando::ArquivoRecente1); // the first recent plan: the new file
    ASSERT_TRUE(main->PlanoAberto());
    EXPECT_EQ(main->Plano()->Path(), novo);
    ASSERT_TRUE(main->NavegadorMoverPara(primeiroTexto()));
    EXPECT_TRUE(janela->tTexto()->toPlainText().contains(QStringLiteral("Fornada das seis")));
}

// After a save, another program replaces the plan's file (a copy of
// another plan over it, or the file deleted): the program now holds the
// only copy of what was saved. Closing the plan, from the "Fechar" command
// or by closing the window, says so plainly and offers "Salvar Como", which
// proposes a new name beside the file and writes there everything typed;
// the other program's file is left as it is. Cancelled, the plan stays
// open. A program that only sets the file's time, or none, changes
// nothing: the plan closes without a word.
TEST_F(JanelaPlano, FecharDepoisQueOutroProgramaTrocouOArquivoOfereceSalvarComo)
{
    enum class Outro { CopiaPorCima, Apaga, Touch, Nenhum };
    const struct {
        const char* nome;
        Outro outro;
        bool fechandoAJanela; // the window's close button, cancelled first
    } casos[] = {
        {"CopiaPorCima", Outro::CopiaPorCima, false},
        {"Apagado", Outro::Apaga, false},
        {"ApagadoFechandoAJanela", Outro::Apaga, true},
        {"Touch", Outro::Touch, false},
        {"Nenhum", Outro::Nenhum, false},
    };
    const auto bytes = [](const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString outroPlano = CriaPlanoTeste(pasta.path(), QStringLiteral("Outro.plnx"),
                                              {.nome = QStringLiteral("Plano do outro programa")});
    ASSERT_FALSE(outroPlano.isEmpty());
    const QByteArray doOutro = bytes(outroPlano);
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        const QString arquivo = CriaPlanoTeste(pasta.path(), nome + QStringLiteral(".plnx"),
                                               {.nome = QStringLiteral("Padaria Pão Quente")});
        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        ASSERT_TRUE(main->NavegadorMoverPara(primeiroTexto()));
        QTextEdit* texto = janela->tTexto();
        ASSERT_NE(texto, nullptr);
        texto->moveCursor(QTextCursor::End);
        QTest::keyClicks(texto, QStringLiteral("Fornada das seis"));
        janela->ExecutaAcao(Comando::Salvar);
        ASSERT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));

        switch (c.outro) {
        case Outro::CopiaPorCima:
            ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {outroPlano, arquivo}), 0);
            break;
        case Outro::Apaga:
            ASSERT_EQ(QProcess::execute(QStringLiteral("rm"), {arquivo}), 0);
            break;
        case Outro::Touch:
            ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), {arquivo}), 0);
            break;
        case Outro::Nenhum:
            break;
        }
        QApplication::processEvents();
        const bool trocado = c.outro == Outro::CopiaPorCima || c.outro == Outro::Apaga;
        std::vector<PedidoArquivo> pedidos;
        aplicacao->RespostaArquivo = [&](const PedidoArquivo& p) -> std::optional<QString> {
            pedidos.push_back(p);
            return p.caminho;
        };
        prompt->caixas.clear();
        if (c.fechandoAJanela) {
            prompt->respostas.push_back(Resposta::Cancelar);
            QCloseEvent fechar;
            QApplication::sendEvent(janela.get(), &fechar);
            EXPECT_FALSE(fechar.isAccepted());
            EXPECT_TRUE(main->PlanoAberto());
            ASSERT_EQ(prompt->caixas.size(), 1);
            EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("Outro programa substituiu")));
            EXPECT_TRUE(pedidos.empty());
            prompt->caixas.clear();
        }
        if (trocado)
            prompt->respostas.push_back(Resposta::Sim);
        janela->ExecutaAcao(Comando::Fechar);
        aplicacao->RespostaArquivo = nullptr;
        EXPECT_FALSE(main->PlanoAberto());
        if (!trocado) {
            EXPECT_TRUE(prompt->caixas.isEmpty()) << prompt->caixas.value(0).texto.toStdString();
            EXPECT_TRUE(pedidos.empty());
            continue;
        }
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("Outro programa substituiu")));
        EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("outro arquivo")));
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].titulo, QStringLiteral("Salvar como"));
        const QString recuperado = pasta.filePath(nome + QStringLiteral(" - recuperado.plnx"));
        EXPECT_EQ(pedidos[0].caminho, recuperado);
        {
            auto bd = bv::db::Database::open(recuperado, bv::db::OpenMode::ReadOnly);
            EXPECT_TRUE(bd.integrityCheck().isEmpty());
            EXPECT_EQ(bd.scalar(QStringLiteral("select count(*) from Informacao where infval like ?"),
                                {QStringLiteral("%Fornada das seis%")})
                          .toInt(),
                      1);
        }
        if (c.outro == Outro::CopiaPorCima) {
            EXPECT_EQ(bytes(arquivo), doOutro);
        } else {
            EXPECT_FALSE(QFile::exists(arquivo));
        }
        EXPECT_TRUE(prompt->erros.isEmpty());
    }
}

// A close delivered while a save writes the file (the window manager's, or
// one queued for later, as end-to-end runs close the window) never runs in
// the middle of the save: the save ends whole with the File menu disabled
// throughout, and the close is carried out after it, with nothing to ask.
// A second save asked meanwhile waits for the first too.
TEST_F(JanelaPlano, UmFecharDuranteAGravacaoEsperaAGravacaoTerminar)
{
    namespace faults = bv::db::faults;
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    janela->show();
    ASSERT_TRUE(main->NavegadorMoverPara(primeiroTexto()));
    QTextEdit* texto = janela->tTexto();
    ASSERT_NE(texto, nullptr);
    texto->moveCursor(QTextCursor::End);
    QTest::keyClicks(texto, QStringLiteral("Fornada das seis"));
    QAction* menuArquivo = janela->Comandos().Acao(Comando::MenuArquivo);
    ASSERT_NE(menuArquivo, nullptr);

    struct {
        bool chamado = false;
        bool planoAberto = false;
        bool menuHabilitado = true;
        bool janelaVisivel = false;
    } noMeio;
    int trocas = 0;
    faults::after(faults::Exchange, 1, [&] {
        ++trocas;
        // Delivered by the next turn of the event loop, whatever runs it.
        QCoreApplication::postEvent(janela.get(), new QCloseEvent);
        QTimer::singleShot(0, janela.get(), &QWidget::close);
        QTimer::singleShot(0, janela.get(), [&] { janela->ExecutaAcao(Comando::Salvar); });
        QTimer::singleShot(0, janela.get(), [&] {
            noMeio.chamado = true;
            noMeio.planoAberto = main->PlanoAberto();
            noMeio.menuHabilitado = menuArquivo->isEnabled();
            noMeio.janelaVisivel = janela->isVisible();
        });
    });
    prompt->caixas.clear();
    janela->ExecutaAcao(Comando::Salvar);
    faults::clear();
    EXPECT_EQ(trocas, 1);
    // What ran inside the save found it still under way.
    if (noMeio.chamado) {
        EXPECT_TRUE(noMeio.planoAberto);
        EXPECT_FALSE(noMeio.menuHabilitado);
        EXPECT_TRUE(noMeio.janelaVisivel);
    }
    EXPECT_TRUE(prompt->erros.isEmpty());
    {
        const QString copia = pasta.filePath(QStringLiteral("copia.plnx"));
        QFile::remove(copia);
        ASSERT_TRUE(QFile::copy(caminho, copia));
        auto bd = bv::db::Database::open(copia, bv::db::OpenMode::ReadOnly);
        EXPECT_EQ(bd.scalar(QStringLiteral("select count(*) from Informacao where infval like ?"),
                            {QStringLiteral("%Fornada das seis%")})
                      .toInt(),
                  1);
    }
    // Then the close is carried out, with nothing left to save.
    QElapsedTimer relogio;
    relogio.start();
    while ((!noMeio.chamado || janela->isVisible()) && relogio.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(noMeio.chamado);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(main->PlanoAberto());
    EXPECT_TRUE(menuArquivo->isEnabled());
    EXPECT_TRUE(prompt->caixas.isEmpty()) << prompt->caixas.value(0).texto.toStdString();
}

// A topic whose stored picture asks for an absurd size (a goal of a thousand
// million twips, a scale of a million per cent): the editor shows the topic,
// the picture no larger than the page, and the text around it is drawn.
TEST_F(JanelaPlano, FiguraDeTamanhoAbsurdoNaoApagaOTopico)
{
    QImage ponto(1, 1, QImage::Format_RGB32);
    ponto.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ponto.save(&buffer, "PNG");
    const QByteArray rtf = "{\\rtf1\\ansi\\fs40 Antes da figura\\par {\\pict\\pngblip\\picw1\\pich1"
                           "\\picwgoal1000000000\\pichgoal1000000000\\picscalex1000000\\picscaley1000000 " +
                           png.toHex() + "}\\par Depois da figura\\par}";
    bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive)
        .execute(QStringLiteral(
                     "insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', 10, 2, ?)"),
                 {QString::fromLatin1(rtf)});
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    ASSERT_TRUE(main->NavegadorMoverParaTopico(10));
    janela->resize(1024, 768);
    janela->show();
    QApplication::processEvents();
    QTextEdit* texto = janela->tTexto();
    ASSERT_NE(texto, nullptr);
    EXPECT_TRUE(texto->toPlainText().contains(QStringLiteral("Depois da figura")));
    // The whole text is within reach of the scroll bar: a page or two.
    EXPECT_LT(texto->verticalScrollBar()->maximum(), 3000);
    const QImage img = texto->viewport()->grab().toImage();
    int escuros = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                ++escuros;
    EXPECT_GT(escuros, 50);
}

// A plan whose first topic is a long text, opened from the command line
// and again from the recent list with the window up: the text is shown from
// the top of its page, its first line in view and the caret on it, as any
// other text topic is; come back to, the same.
TEST_F(JanelaPlano, TextoDoPrimeiroTopicoAbreDoComeco)
{
    QByteArray rtf = "{\\rtf1\\ansi\\fs24 ";
    for (int k = 1; k <= 120; ++k)
        rtf += "Linha " + QByteArray::number(k) + " do texto de abertura\\par ";
    rtf += "}";
    bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive)
        .execute(QStringLiteral(
                     "insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', 10, 2, ?)"),
                 {QString::fromLatin1(rtf)});
    janela->resize(1024, 768);
    janela->show();
    const auto confere = [&](const char* quando) {
        QApplication::processEvents();
        QTextEdit* texto = janela->tTexto();
        ASSERT_NE(texto, nullptr) << quando;
        ASSERT_TRUE(texto->isVisible()) << quando;
        EXPECT_EQ(texto->verticalScrollBar()->value(), 0) << quando;
        EXPECT_EQ(texto->textCursor().position(), 0) << quando;
        const QRect caret = texto->cursorRect();
        EXPECT_GE(caret.top(), 0) << quando;
        EXPECT_LE(caret.bottom(), texto->viewport()->height()) << quando;
    };
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    ASSERT_EQ(main->ItemAtual()->Classe(), ClasseTopico::Texto);
    confere("opened");
    janela->ExecutaAcao(Comando::ProximoTopico);
    janela->ExecutaAcao(Comando::TopicoAnterior);
    confere("come back to");
    janela->ExecutaAcao(Comando::Fechar);
    ASSERT_FALSE(main->PlanoAberto());
    janela->ExecutaAcao(Comando::ArquivoRecente1);
    ASSERT_TRUE(main->PlanoAberto());
    confere("reopened");
}
