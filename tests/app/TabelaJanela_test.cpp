// The table commands of the Tools menu in the real window: the insert
// dialog, the format dialog and the row and column commands on the table at
// the caret of a text topic, kept in the plan's text.
#include "ApoioJanela.h"
#include "foundation/Comando.h"
#include "foundation/Objetos.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "panes/frmEdicaoTexto.h"
#include "panes/frmFormatTable.h"
#include "panes/frmInserirTabela.h"
#include "platform/richtextedit/RichTextControl.h"
#include "shell/FrmCorFonte.h"
#include "shell/GradeTamanhoTabela.h"
#include "shell/mdlCommandBars.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace bv::richtext;

// Acts on the dialog of class T once it runs modally; a dialog that never
// shows up is not waited for, and one left open is closed.
template <class T> void quandoModal(std::function<void(T&)> acao)
{
    auto tentativas = std::make_shared<int>(0);
    auto* relogio = new QTimer;
    relogio->setInterval(10);
    QObject::connect(relogio, &QTimer::timeout, [relogio, tentativas, acao] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<T*>(modal)) {
            relogio->stop();
            relogio->deleteLater();
            acao(*d);
            if (d->isVisible())
                d->close();
            return;
        }
        if (++*tentativas > 300) {
            relogio->stop();
            relogio->deleteLater();
            if (modal)
                modal->close();
        }
    });
    relogio->start();
}

class TabelaJanela : public JanelaReal {
protected:
    TabelaJanela() : JanelaReal(QStringLiteral("Tabelas.plnx")) {}

    frmEdicaoTexto* pane() const { return qobject_cast<frmEdicaoTexto*>(janela->FormEdicaoTextos()); }
    RichTextControl& controle() const { return pane()->Controle(); }
    // Opens the plan at its first text topic, with a line of text and the
    // plan saved, so that only the table commands mark it modified.
    void abreTopicoTexto()
    {
        ASSERT_TRUE(main->AplicacaoInicializa(caminho));
        long t = 0;
        for (long k = 1; k <= main->Sumario()->Count() && !t; ++k)
            if (main->Sumario()->Item(k)->Classe() == ClasseTopico::Texto)
                t = k;
        ASSERT_GT(t, 0);
        topico = int(t);
        ASSERT_TRUE(main->NavegadorMoverPara(topico));
        ASSERT_NE(pane(), nullptr);
        janela->tTexto()->moveCursor(QTextCursor::End);
        QTest::keyClicks(janela->tTexto(), QStringLiteral("Antes da tabela"));
        janela->ExecutaAcao(Comando::Salvar);
        ASSERT_FALSE(modificado());
    }
    bool modificado() const { return TestaStatus(*main->Plano(), TPlano::StatusModificado); }
    void caretNaCelula(int tabela, int linha, int coluna)
    {
        QTextCursor c(janela->tTexto()->document());
        c.setPosition(controle().tableCellStart(tabela, linha, coluna));
        janela->tTexto()->setTextCursor(c);
        QApplication::processEvents();
    }
    // Inserts a table of `linhas` x `colunas` through Ferramentas > Tabela >
    // Inserir Tabela.
    int insereTabela(const QString& linhas, const QString& colunas)
    {
        quandoModal<frmInserirTabela>([&](frmInserirTabela& d) {
            d.txtNumero(0)->setText(linhas);
            d.txtNumero(1)->setText(colunas);
            d.bOk()->click();
        });
        janela->ExecutaAcao(Comando::InserirTabela);
        QApplication::processEvents();
        return controle().tableAtInputPos();
    }
    int larguraEsperada(int colunas) const
    {
        const int w = controle().pageWidth() - controle().pageMarginR() - 1500;
        return int(std::nearbyint(double(w) / colunas));
    }
    QList<int> larguras(RichTextControl& c, int tabela) const
    {
        QList<int> v;
        for (int col = 1; col <= c.tableColumns(tabela); ++col)
            v << c.tableCellAttribute(tabela, 0, col, CellWidth);
        return v;
    }

    // Shows the window and drops the size picker down from the toolbar's
    // table button; null when it did not show.
    QMenu* abreGrade()
    {
        janela->show();
        janela->activateWindow();
        if (!QTest::qWaitForWindowActive(janela.get()))
            return nullptr;
        QToolBar* barra = janela->Comandos().BarraFerramentas(IdBarraFormatacao);
        auto* botao = barra ? qobject_cast<QToolButton*>(
                                  barra->widgetForAction(janela->Comandos().Acao(Comando::InserirTabela)))
                            : nullptr;
        QMenu* menu = botao ? botao->menu() : nullptr;
        if (!menu)
            return nullptr;
        menu->popup(botao->mapToGlobal(QPoint(0, botao->height())));
        return QTest::qWaitForWindowExposed(menu) && menu->windowHandle() ? menu : nullptr;
    }

    int topico = 0;
};

} // namespace

TEST_F(TabelaJanela, InserirFormatarLinhasEColunasFicamNoTexto)
{
    abreTopicoTexto();
    const int id = insereTabela(QStringLiteral("2"), QStringLiteral("3"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(TabelaAtual, id);
    EXPECT_EQ(controle().tableRows(id), 2);
    EXPECT_EQ(controle().tableColumns(id), 3);
    EXPECT_TRUE(modificado());
    janela->ExecutaAcao(Comando::Salvar);

    // A row and a column after the cell (1, 2), which holds "X".
    caretNaCelula(id, 1, 2);
    QTest::keyClicks(janela->tTexto(), QStringLiteral("X"));
    janela->ExecutaAcao(Comando::Salvar);
    janela->ExecutaAcao(Comando::InserirLinhaTabela);
    EXPECT_EQ(controle().tableRows(id), 3);
    EXPECT_TRUE(modificado());
    janela->ExecutaAcao(Comando::InserirColunaTabela);
    ASSERT_EQ(controle().tableColumns(id), 4);
    EXPECT_EQ(larguras(controle(), id), QList<int>(4, larguraEsperada(4)));
    EXPECT_EQ(controle().tableRowAtInputPos(), 1);
    EXPECT_EQ(controle().tableColAtInputPos(), 2);

    // The format dialog on the cell at the caret.
    janela->ExecutaAcao(Comando::Salvar);
    quandoModal<frmFormatTable>([](frmFormatTable& d) {
        d.btnCor(12)->click();
        d.bOk()->click();
    });
    janela->ExecutaAcao(Comando::FormatarTabela);
    const int vermelho = int(CorPaleta(12).rgb() & 0xFFFFFF);
    EXPECT_EQ(controle().tableCellAttribute(id, 1, 2, CellBackground), vermelho);
    EXPECT_NE(controle().tableCellAttribute(id, 1, 1, CellBackground), vermelho);
    EXPECT_NE(controle().tableCellAttribute(id, 2, 2, CellBackground), vermelho);
    EXPECT_TRUE(modificado());

    // Delete the row and the column of the caret's cell (2, 1).
    caretNaCelula(id, 2, 1);
    janela->ExecutaAcao(Comando::ExcluirLinhaTabela);
    EXPECT_EQ(controle().tableRows(id), 2);
    caretNaCelula(id, 1, 1);
    janela->ExecutaAcao(Comando::ExcluirColunaTabela);
    EXPECT_EQ(controle().tableColumns(id), 3);
    EXPECT_EQ(controle().tableRows(id), 2);
    const QList<int> agora = larguras(controle(), id);
    // The red cell moved to column 1 of row 1.
    EXPECT_EQ(controle().tableCellAttribute(id, 1, 1, CellBackground), vermelho);

    EXPECT_TRUE(prompt->erros.isEmpty());
    EXPECT_EQ(prompt->beeps, 0);

    // The text written back keeps the table: save, close, reopen.
    const QByteArray rtf = aplicacao->TextoLe();
    EXPECT_EQ(rtf.count("\\cellx"), 2 * 3);
    janela->ExecutaAcao(Comando::Salvar);
    janela->ExecutaAcao(Comando::Fechar);
    ASSERT_FALSE(main->PlanoAberto());
    janela->ExecutaAcao(Comando::ArquivoRecente1);
    ASSERT_TRUE(main->PlanoAberto());
    ASSERT_TRUE(main->NavegadorMoverPara(topico));
    QTextCursor c = janela->tTexto()->document()->find(QStringLiteral("X"));
    ASSERT_FALSE(c.isNull());
    janela->tTexto()->setTextCursor(c);
    const int reaberta = controle().tableAtInputPos();
    ASSERT_GT(reaberta, 0);
    EXPECT_EQ(controle().tableRows(reaberta), 2);
    EXPECT_EQ(controle().tableColumns(reaberta), 3);
    EXPECT_EQ(larguras(controle(), reaberta), agora);
    EXPECT_EQ(controle().tableCellAttribute(reaberta, 1, 1, CellBackground), vermelho);
}

// The drop-down of the toolbar's table button in the real window, driven
// through the platform window of the drop-down as a mouse would drive it:
// a left-button drag from the first cell to the twelfth row and ninth
// column, and the release inserts the table into the text topic.
TEST_F(TabelaJanela, GradeArrastadaInsereATabelaNoTopico)
{
    abreTopicoTexto();
    QMenu* menu = abreGrade();
    ASSERT_NE(menu, nullptr);
    GradeTamanhoTabela* grade = janela->Comandos().GradeTabela();
    QWindow* janelaMenu = menu->windowHandle();
    auto ponto = [&](int linha, int coluna) {
        return grade->mapTo(menu, grade->Celula(linha, coluna).center());
    };
    EXPECT_EQ(grade->Label1()->text(), QString());

    QTest::mousePress(janelaMenu, Qt::LeftButton, {}, ponto(0, 0));
    QTest::mouseMove(janelaMenu, ponto(2, 3));
    EXPECT_EQ(grade->Label1()->text(), QStringLiteral("3 linha(s) X 4 coluna(s)"));
    QTest::mouseMove(janelaMenu, ponto(11, 8));
    EXPECT_EQ(grade->Label1()->text(), QStringLiteral("12 linha(s) X 9 coluna(s)"));
    QTest::mouseRelease(janelaMenu, Qt::LeftButton, {}, ponto(11, 8));
    QApplication::processEvents();

    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(grade->M_Linhas, 11);
    EXPECT_EQ(grade->M_Colunas, 8);
    const int id = controle().tableAtInputPos();
    ASSERT_GT(id, 0);
    EXPECT_EQ(controle().tableRows(id), 12);
    EXPECT_EQ(controle().tableColumns(id), 9);
    EXPECT_EQ(larguras(controle(), id), QList<int>(9, larguraEsperada(9)));
    EXPECT_EQ(TabelaAtual, id);
    // Typing goes on in the text.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(janela->tTexto()));
    EXPECT_TRUE(modificado());
    EXPECT_EQ(prompt->beeps, 0);
    EXPECT_TRUE(prompt->erros.isEmpty());
    EXPECT_EQ(aplicacao->TextoLe().count("\\cellx"), 12 * 9);
}

// The keys: once the picker drops down it has the keyboard; the arrows move
// the block's corner, Enter inserts the table and Escape closes it.
TEST_F(TabelaJanela, GradePeloTecladoInsereATabela)
{
    abreTopicoTexto();
    QMenu* menu = abreGrade();
    ASSERT_NE(menu, nullptr);
    GradeTamanhoTabela* grade = janela->Comandos().GradeTabela();
    QWindow* janelaMenu = menu->windowHandle();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(grade));
    // The first arrow marks the first cell; then one row down and two
    // columns right.
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right})
        QTest::keyClick(janelaMenu, k);
    EXPECT_EQ(grade->Label1()->text(), QStringLiteral("2 linha(s) X 3 coluna(s)"));
    QTest::keyClick(janelaMenu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(menu->isVisible());
    const int id = controle().tableAtInputPos();
    ASSERT_GT(id, 0);
    EXPECT_EQ(controle().tableRows(id), 2);
    EXPECT_EQ(controle().tableColumns(id), 3);

    // Escape closes the drop-down and inserts nothing.
    janela->tTexto()->moveCursor(QTextCursor::End);
    const QString antes = janela->tTexto()->toHtml();
    ASSERT_EQ(abreGrade(), menu);
    QTest::keyClick(menu->windowHandle(), Qt::Key_Right);
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(janela->tTexto()->toHtml(), antes);
}

TEST_F(TabelaJanela, ForaDaTabelaOsComandosNadaFazem)
{
    abreTopicoTexto();
    const long id = pane()->CriaTabela(2, 2);
    ASSERT_GT(id, 0);
    janela->ExecutaAcao(Comando::Salvar);
    QTextCursor inicio(janela->tTexto()->document());
    janela->tTexto()->setTextCursor(inicio);
    QApplication::processEvents();
    ASSERT_EQ(controle().tableAtInputPos(), 0);
    ASSERT_EQ(TabelaAtual, 0);
    const QByteArray antes = aplicacao->TextoLe();
    const auto caixas = prompt->caixas.size();
    for (int acao : {4073, 4074, 4075, 4076})
        janela->ExecutaAcao(acao);
    EXPECT_FALSE(main->TabelaInserirLinha());
    EXPECT_FALSE(main->TabelaInserirColuna());
    EXPECT_FALSE(main->TabelaExcluirLinha());
    EXPECT_FALSE(main->TabelaExcluirColuna());
    EXPECT_EQ(aplicacao->TextoLe(), antes);
    EXPECT_FALSE(modificado());
    // Quietly: no message, no beep.
    EXPECT_EQ(prompt->caixas.size(), caixas);
    EXPECT_EQ(prompt->beeps, 0);
    EXPECT_TRUE(prompt->erros.isEmpty());

    // The format dialog with the caret outside every table sends nothing.
    quandoModal<frmFormatTable>([](frmFormatTable& d) {
        d.btnCor(12)->click();
        d.bOk()->click();
    });
    EXPECT_TRUE(main->FormatarTabela());
    EXPECT_EQ(aplicacao->TextoLe(), antes);
    EXPECT_FALSE(modificado());
}

TEST_F(TabelaJanela, DialogoCanceladoNaoInsereTabela)
{
    abreTopicoTexto();
    const QString antes = janela->tTexto()->toHtml();
    quandoModal<frmInserirTabela>([](frmInserirTabela& d) {
        d.txtNumero(0)->setText(QStringLiteral("3"));
        d.txtNumero(1)->setText(QStringLiteral("3"));
        d.bcancela()->click();
    });
    janela->ExecutaAcao(Comando::InserirTabela);
    EXPECT_EQ(janela->tTexto()->toHtml(), antes);
    EXPECT_FALSE(modificado());
}

TEST_F(TabelaJanela, ColunaInseridaRepartePorIgualComArredondamentoPar)
{
    abreTopicoTexto();
    // (11906 - 1500) / 4 = 2601.5 goes to 2602; (11902 - 1500) / 4 = 2600.5 to 2600.
    struct Caso {
        int larguraMenosMargem;
        int esperado;
    };
    for (const Caso caso : {Caso{11906, 2602}, Caso{11902, 2600}}) {
        controle().setPageMarginR(1440);
        controle().setPageWidth(caso.larguraMenosMargem + 1440);
        const long id = pane()->CriaTabela(1, 3);
        ASSERT_GT(id, 0);
        caretNaCelula(int(id), 1, 3);
        ASSERT_TRUE(main->TabelaInserirColuna());
        EXPECT_EQ(larguras(controle(), int(id)), QList<int>(4, caso.esperado)) << caso.larguraMenosMargem;
        janela->tTexto()->moveCursor(QTextCursor::End);
    }
}

TEST_F(TabelaJanela, ForaDeUmTopicoDeTextoOsComandosNadaFazem)
{
    abreTopicoTexto();
    long planilha = 0;
    for (long k = 1; k <= main->Sumario()->Count() && !planilha; ++k)
        if (main->Sumario()->Item(k)->Classe() == ClasseTopico::Planilha)
            planilha = k;
    ASSERT_GT(planilha, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(int(planilha)));
    // Whatever the hidden text pane holds, it is not the current topic's.
    const long id = pane()->CriaTabela(2, 2);
    ASSERT_GT(id, 0);
    caretNaCelula(int(id), 1, 1);
    EXPECT_FALSE(main->TabelaInserirLinha());
    EXPECT_FALSE(main->TabelaInserirColuna());
    EXPECT_FALSE(main->TabelaExcluirLinha());
    EXPECT_FALSE(main->TabelaExcluirColuna());
    EXPECT_EQ(controle().tableRows(int(id)), 2);
    EXPECT_EQ(controle().tableColumns(int(id)), 2);
}
