// What is done between two keys never changes what the keys give: a value
// typed in two parts around an act of the window lands whole where it was
// being typed. Driven in the real window, with the real print dialogs, in
// both families, as a table of acts by places where a user types:
//  - the acts: a menu opened with the mouse or the keyboard and closed with
//    Escape; Arquivo > Salvar, Salvar Como… and Propriedades, Configurar
//    Impressão and the print options, Exportar, Trocar Roteiro and Sobre,
//    each opened and cancelled; the print preview from the toolbar and the
//    menu, its question answered "Não", or "Sim" with the options cancelled,
//    or shown and closed; Ctrl+P cancelled; Editar > Copiar, Tópico em
//    Edição and Tópico Concluído; Exibir > Orientação; Ferramentas >
//    Verificar Consistência; the context menu of the field or the cell's
//    editor closed with Escape; for a text topic, the next topic and back;
//    the question about the plan's changes, in the real box, answered
//    "Cancelar" with Escape or with the button, after Arquivo > Novo,
//    Abrir (a file picked), Fechar and Sair, the toolbar's Novo and the
//    window's close button; in a text topic, a font and a size picked in
//    the toolbar's boxes with the mouse and with the keys; a click on the
//    topic's node in the navigator, which ends the entry and gives the keys
//    back to the topic;
//  - the places: a cell of the period grid (months, years), of the items
//    grid and a name's cell, a number field (Capital de giro, Cenário B, the
//    loan's value and interest), a text field, the loan's date (a picker in
//    the detailed family, a field in the simplified one), and a text topic;
//  - after each act the focus is where it was, the cell's editor open, and
//    the rest of the keys goes on after the first part: the cell takes the
//    whole value, the field shows it, the topic reads it.
// And Escape after a save on the team grid leaves the file as the same keys
// with no save leave it.
#include "TelasJanela.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/simplified/AddSimp_frmEntCusfix.h"
#include "dataentry/simplified/AddSimp_frmEntMOI.h"
#include "model/TModelo.h"
#include "platform/db/Database.h"
#include "print/DialogosImpressaoQt.h"
#include "print/ImpressaoPlano.h"
#include "print/frmOpcImpressao.h"
#include "shell/ServicoMensagensQt.h"
#include "shell/mdlCommandBars.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <functional>

namespace {

// A place where the user types: how to move into it, the keys typed in two
// parts, and what the keys gave.
struct Lugar {
    const char* nome;
    // Goes to the place's screen or topic (once for every act).
    std::function<void()> vai;
    // Moves into the place as the user does (a click), ready for the keys.
    std::function<void()> entra;
    QString antes, depois;
    // The text being typed, as the place shows it.
    std::function<QString()> texto;
    // Ends the entry (Tab, Return) and tells what the place holds then;
    // empty when the text shown is all there is to see.
    std::function<QString()> conclui;
    bool topico = false; // a text topic
    // What keeps the keys once the entry ended (the grid, the field, the
    // text).
    std::function<QWidget*()> dono = {};
};

// The table is run in parts, a family's cells, fields or text topic each,
// so that each part takes a few seconds.
enum class Grupo { Celulas, Campos, Topico };
struct Parte {
    const char* modelo;
    Grupo grupo;
};

void PrintTo(const Parte& p, std::ostream* os)
{
    const char* grupos[] = {"células", "campos", "tópico"};
    *os << p.modelo << ", " << grupos[int(p.grupo)];
}

class EntreTeclas : public TelasJanela, public ::testing::WithParamInterface<Parte> {
protected:
    EntreTeclas() : TelasJanela(QStringLiteral("EntreTeclas.plnx"), QString::fromLatin1(GetParam().modelo)) {}

    void SetUp() override
    {
        TelasJanela::SetUp();
        Impressao::InstalaImpressao([] { return std::make_unique<Impressao::DialogosImpressaoQt>(); });
        // Another plan, for Arquivo > Abrir to pick.
        outro = pasta.filePath(QStringLiteral("Outro.plnx"));
        ASSERT_TRUE(QFile::copy(caminho, outro));
    }
    void TearDown() override
    {
        QToolTip::hideText();
        Impressao::InstalaImpressao({});
        TelasJanela::TearDown();
    }

    QString outro;

    bool detalhado() const { return QLatin1String(GetParam().modelo) == QLatin1String("UNIVERSAL"); }
    // The places of the part's family and group.
    std::vector<Lugar> lugares()
    {
        switch (GetParam().grupo) {
        case Grupo::Celulas:
            return detalhado() ? celulasDetalhadas() : celulasSimplificadas();
        case Grupo::Campos:
            return detalhado() ? camposDetalhados() : camposSimplificados();
        case Grupo::Topico:
            return {topico()};
        }
        return {};
    }

    static void clicaCampo(QWidget* campo)
    {
        mostraPagina(campo);
        QTest::mouseClick(campo, Qt::LeftButton, {}, campo->rect().center());
        QApplication::processEvents();
    }

    // --- the acts -------------------------------------------------------------------------

    QAction* acao(int id) { return janela->Comandos().Acao(id); }
    QMenu* menu(int id)
    {
        for (QAction* a : janela->menuBar()->actions())
            if (a->data().toInt() == id)
                return a->menu();
        return nullptr;
    }
    // Runs `ato`; each window it brings up (a dialog, the preview, a popup
    // menu) is answered by `responde` once it is the active one, as the
    // user answers it; the main window is active again afterwards.
    void comJanelas(const std::function<void()>& ato, const std::function<bool(QWidget*)>& responde)
    {
        QWidget* vista = nullptr;
        auto atende = [&] {
            QWidget* w = QApplication::activePopupWidget();
            // Keys and clicks go to a dialog once it is the active window.
            if (!w && QApplication::activeModalWidget() &&
                QApplication::activeWindow() == QApplication::activeModalWidget())
                w = QApplication::activeModalWidget();
            if (!w || w == vista || !responde(w))
                return false;
            vista = w;
            return true;
        };
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, atende);
        vigia.start(10);
        ato();
        vigia.stop();
        // A menu of the menu bar stays up after the click that opened it.
        while (atende())
            QApplication::processEvents();
        ASSERT_TRUE(AtivaJanela(janela.get()));
        QApplication::processEvents();
    }
    // A dialog cancelled (a menu the act goes through is left alone).
    static bool cancela(QWidget* w)
    {
        auto* d = qobject_cast<QDialog*>(w);
        if (d)
            d->reject();
        return d;
    }
    // A popup menu closed with Escape.
    static bool fechaMenu(QWidget* w)
    {
        if (!qobject_cast<QMenu*>(w))
            return false;
        QTest::keyClick(w, Qt::Key_Escape);
        return true;
    }
    // A menu of the menu bar opened with a click on its title.
    QMenu* abreMenu(int idMenu)
    {
        QMenuBar* barra = janela->menuBar();
        QMenu* m = menu(idMenu);
        bool abriu = false;
        const auto aviso = QObject::connect(m, &QMenu::aboutToShow, [&abriu] { abriu = true; });
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(m->menuAction()).center());
        QApplication::processEvents();
        QObject::disconnect(aviso);
        // On a slow machine the watcher of the act may have closed it
        // already, inside the events just run.
        EXPECT_TRUE(abriu);
        return m;
    }
    // A command chosen in its menu with the mouse.
    void clicaComando(int idMenu, int id)
    {
        QMenu* m = abreMenu(idMenu);
        QAction* a = acao(id);
        ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
        QApplication::processEvents();
    }
    // A command chosen with the keyboard: the menu's access key, the arrows
    // down to the command, Return.
    void teclaComando(Qt::Key letraMenu, int idMenu, int id)
    {
        tecla(letraMenu, Qt::AltModifier);
        QMenu* m = menu(idMenu);
        ASSERT_TRUE(m->isVisible());
        ASSERT_TRUE(acao(id)->isEnabled()) << acao(id)->text().toStdString();
        for (int k = 0; k < 40 && m->activeAction() != acao(id); ++k)
            QTest::keyClick(m, Qt::Key_Down);
        ASSERT_EQ(m->activeAction(), acao(id));
        QTest::keyClick(m, Qt::Key_Return);
        QApplication::processEvents();
    }
    void clicaBarra(int id)
    {
        for (QToolBar* b : janela->findChildren<QToolBar*>())
            if (QWidget* botao = b->widgetForAction(acao(id)); botao && botao->isVisible()) {
                QTest::mouseClick(botao, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no toolbar button " << id;
    }
    // The print options: OK, then the preview closed.
    static bool visualizaEFecha(QWidget* w)
    {
        if (auto* opcoes = qobject_cast<frmOpcImpressao*>(w)) {
            opcoes->bOk->click();
            return true;
        }
        return cancela(w);
    }

    // A pane brought forward by its key, clicked into as the user reads it,
    // then closed with its title bar's button (and shown again for the
    // next round, as it was).
    void painelEFecha(Qt::Key k, int id)
    {
        tecla(k);
        QApplication::processEvents();
        QDockWidget* painel = janela->Painel(id);
        ASSERT_NE(painel, nullptr);
        ASSERT_TRUE(painel->isVisible());
        QWidget* conteudo = painel->widget();
        if (auto* leitor = conteudo->findChild<QAbstractScrollArea*>())
            conteudo = leitor->viewport();
        // Below the last line: the report's lines lead to their screens.
        QTest::mouseClick(conteudo, Qt::LeftButton, {}, QPoint(5, conteudo->height() - 3));
        QApplication::processEvents();
        ASSERT_TRUE(painel->isAncestorOf(QApplication::focusWidget()))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "");
        auto* fecha = painel->titleBarWidget()->findChild<QToolButton*>();
        ASSERT_NE(fecha, nullptr);
        QTest::mouseClick(fecha, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(painel->isVisible());
        // Shown again with the mouse on its menu command: the command does
        // not move the keys (the notes pane's does, as it asks for typing).
        if (id != Comando::Anotacoes)
            clicaComando(Comando::MenuExibir, id);
    }

    // Whatever an act that went wrong left (a menu up, the menu bar with
    // the keys) is closed before the next round.
    void recompoe()
    {
        for (int k = 0; k < 5 && QApplication::activePopupWidget(); ++k)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        if (auto* barra = qobject_cast<QMenuBar*>(QApplication::focusWidget()))
            QTest::keyClick(barra, Qt::Key_Escape);
        QApplication::processEvents();
    }

    // The question about the plan's changes, asked by the real box (the
    // program's own prompt service for the act), answered "Cancelar" with
    // Escape or with its button; Abrir picks the other plan. The plan
    // stays open.
    void cancelaPergunta(const std::function<void()>& ato, bool pelaTecla)
    {
        auto roteirizado = DefineServicoMensagens(std::make_unique<ServicoMensagensQt>());
        aplicacao->RespostaArquivo = [this](const PedidoArquivo&) -> std::optional<QString> { return outro; };
        int perguntas = 0;
        comJanelas(ato, [&](QWidget* w) {
            auto* caixa = qobject_cast<QMessageBox*>(w);
            if (!caixa)
                return cancela(w);
            if (caixa->text().startsWith(QStringLiteral("Foram efetuadas modificações")))
                ++perguntas;
            QAbstractButton* botao = nullptr;
            for (QAbstractButton* b : caixa->buttons())
                if (b->text() == QStringLiteral("&Cancelar"))
                    botao = b;
            if (pelaTecla || !botao)
                QTest::keyClick(caixa, Qt::Key_Escape);
            else
                QTest::mouseClick(botao, Qt::LeftButton);
            return true;
        });
        aplicacao->RespostaArquivo = nullptr;
        DefineServicoMensagens(std::move(roteirizado));
        EXPECT_EQ(perguntas, 1) << "the question asked once";
        EXPECT_TRUE(main->PlanoAberto());
        EXPECT_EQ(main->Plano() ? main->Plano()->Path() : QString(), caminho);
    }
    // A pick in a box of the formatting toolbar: with the mouse, the list
    // opened and another item clicked; with the keys, the font's list
    // opened and Down, Enter, the size typed in its box and Enter.
    void escolheNaBarra(int id, bool pelasTeclas)
    {
        QComboBox* caixa =
            id == Comando::Fonte ? janela->Comandos().ComboFontes() : janela->Comandos().ComboTamanhos();
        ASSERT_NE(caixa, nullptr);
        ASSERT_TRUE(caixa->isVisible() && caixa->isEnabled());
        if (caixa->isEditable() && pelasTeclas) {
            QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(8, caixa->height() / 2));
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), caixa);
            caixa->lineEdit()->selectAll();
            QTest::keyClicks(caixa, QStringLiteral("14"));
            QTest::keyClick(caixa, Qt::Key_Return);
            QApplication::processEvents();
            aplicadaNoTexto(id);
            return;
        }
        // The arrow opens the list.
        QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(caixa->width() - 6, caixa->height() / 2));
        QApplication::processEvents();
        QAbstractItemView* lista = caixa->view();
        ASSERT_TRUE(lista->isVisible());
        if (pelasTeclas) {
            QTest::keyClick(lista, Qt::Key_Down);
            QTest::keyClick(lista, Qt::Key_Return);
        } else {
            const QModelIndex item = caixa->model()->index((caixa->currentIndex() + 2) % caixa->count(), 0);
            lista->scrollTo(item);
            // The item under the mouse, as the hand moves to it, then the click.
            const QPoint onde = lista->visualRect(item).center();
            QTest::mouseMove(lista->viewport(), onde);
            QTest::mouseMove(lista->viewport(), onde + QPoint(1, 0));
            QApplication::processEvents();
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, onde);
        }
        QApplication::processEvents();
        ASSERT_FALSE(lista->isVisible());
        aplicadaNoTexto(id);
    }
    // The choice of a toolbar box stands at the caret, for what is typed next.
    void aplicadaNoTexto(int id)
    {
        QTextEdit* texto = janela->tTexto();
        ASSERT_NE(texto, nullptr);
        const QFont f = texto->currentCharFormat().font();
        if (id == Comando::Fonte) {
            EXPECT_EQ(f.family(), janela->Comandos().ComboFontes()->currentText());
        } else {
            EXPECT_EQ(QString::number(f.pointSizeF()), janela->Comandos().ComboTamanhos()->currentText());
        }
    }

    struct Ato {
        const char* nome;
        std::function<void()> faz;
        bool soTopicos = false; // leaving the place, which ends an entry: text topics only
        // The user clicks elsewhere in the window, which ends the entry as
        // any click elsewhere does; the keys come back to the place.
        bool encerra = false;
        bool umLugar = false; // the first place of each part only
    };
    std::vector<Ato> atos()
    {
        using namespace Comando;
        // "Sim" or "Não" to the question about the plan's inconsistencies,
        // should it come (answers left over are dropped after each act).
        auto responde = [this](Resposta r) { prompt->respostas.assign(3, r); };
        return {
            {"menu Arquivo clicado, Esc",
             [this] { comJanelas([this] { abreMenu(MenuArquivo); }, fechaMenu); }},
            {"menu Editar por Alt+E, Esc",
             [this] { comJanelas([this] { tecla(Qt::Key_E, Qt::AltModifier); }, fechaMenu); }},
            {"Arquivo > Salvar clicado", [this] { clicaComando(MenuArquivo, Salvar); }},
            {"Arquivo > Salvar Como… pelo teclado, cancelado",
             [this] { comJanelas([this] { teclaComando(Qt::Key_A, MenuArquivo, SalvarComo); }, cancela); }},
            {"Arquivo > Propriedades, cancelado",
             [this] { comJanelas([this] { clicaComando(MenuArquivo, Propriedades); }, cancela); }},
            {"Arquivo > Configurar Impressão, cancelado",
             [this] { comJanelas([this] { clicaComando(MenuArquivo, ConfigurarImpressao); }, cancela); }},
            {"Visualizar Impressão na barra, pergunta Não",
             [this, responde] {
                 responde(Resposta::Nao);
                 comJanelas([this] { clicaBarra(VisualizarImpressao); }, cancela);
             }},
            {"Arquivo > Visualizar Impressão pelo teclado, Sim, opções canceladas",
             [this, responde] {
                 responde(Resposta::Sim);
                 comJanelas([this] { teclaComando(Qt::Key_A, MenuArquivo, VisualizarImpressao); }, cancela);
             }},
            {"Visualizar Impressão, Sim, visualização fechada",
             [this, responde] {
                 responde(Resposta::Sim);
                 comJanelas([this] { clicaComando(MenuArquivo, VisualizarImpressao); }, visualizaEFecha);
             }},
            {"Ctrl+P, Sim, opções canceladas",
             [this, responde] {
                 responde(Resposta::Sim);
                 comJanelas([this] { tecla(Qt::Key_P, Qt::ControlModifier); }, cancela);
             }},
            {"Ferramentas > Exportar, Sim, cancelado",
             [this, responde] {
                 responde(Resposta::Sim);
                 comJanelas([this] { clicaComando(MenuFerramentas, Exportar); }, cancela);
             }},
            {"Ferramentas > Trocar Roteiro, cancelado",
             [this] { comJanelas([this] { clicaComando(MenuFerramentas, TrocarRoteiro); }, cancela); }},
            {"Ajuda > Sobre, fechado",
             [this] { comJanelas([this] { clicaComando(MenuAjuda, Sobre); }, cancela); }},
            {"Editar > Copiar", [this] { clicaComando(MenuEditar, Copiar); }},
            {"Editar > Tópico em Edição pelo teclado",
             [this] { teclaComando(Qt::Key_E, MenuEditar, TopicoEmEdicao); }},
            {"Editar > Tópico Concluído", [this] { clicaComando(MenuEditar, TopicoConcluido); }},
            {"Exibir > Orientação", [this] { clicaComando(MenuExibir, Orientacao); }},
            {"Ferramentas > Verificar Consistência",
             [this] { clicaComando(MenuFerramentas, VerificarConsistencia); }},
            {"menu de contexto, Esc",
             [this] {
                 QWidget* foco = QApplication::focusWidget();
                 ASSERT_NE(foco, nullptr);
                 if (auto* texto = qobject_cast<QTextEdit*>(foco))
                     foco = texto->viewport();
                 // Through the window, which makes the click a request for
                 // the context menu.
                 const QPoint meio = foco->mapTo(janela.get(), foco->rect().center());
                 bool abriu = false;
                 comJanelas([&] { QTest::mouseClick(janela->windowHandle(), Qt::RightButton, {}, meio); },
                            [&](QWidget* w) { return (abriu = fechaMenu(w)); });
                 EXPECT_TRUE(abriu) << "the context menu showed";
             }},
            {"F10 e F10 de novo",
             [this] {
                 tecla(Qt::Key_F10);
                 QApplication::processEvents();
                 ASSERT_TRUE(acao(ModoAprendizado)->isChecked());
                 tecla(Qt::Key_F10);
                 QApplication::processEvents();
             }},
            {"Exibir > Modo Aprendizado, botão Retornar clicado",
             [this] {
                 clicaComando(MenuExibir, ModoAprendizado);
                 auto* volta =
                     janela->FormMaisInfo()->findChild<QPushButton*>(QStringLiteral("bVoltarEdicao"));
                 ASSERT_NE(volta, nullptr);
                 QTest::mouseClick(volta, Qt::LeftButton);
                 QApplication::processEvents();
                 ASSERT_FALSE(acao(ModoAprendizado)->isChecked());
             }},
            {"Exibir > Tela Inteira e de novo",
             [this] {
                 clicaComando(MenuExibir, TelaInteira);
                 clicaComando(MenuExibir, TelaInteira);
             }},
            {"F7 (Anotações), painel fechado", [this] { painelEFecha(Qt::Key_F7, Anotacoes); }, false, true},
            {"F8 (Relatório), clique nele, painel fechado",
             [this] { painelEFecha(Qt::Key_F8, RelatorioInconsistencias); }, false, true},
            {"F5 (Orientação), clique nela, painel fechado", [this] { painelEFecha(Qt::Key_F5, Orientacao); },
             false, true},
            {"Próximo tópico e Anterior na barra",
             [this] {
                 clicaBarra(ProximoTopico);
                 clicaBarra(TopicoAnterior);
             },
             true},
            {"clique no nó do tópico no Roteiro", [this] { clicaNo(main->ItemAtual()->OrdemSumario()); },
             false, true},
            // Each act that asks once, the answer by Escape or by the
            // button in turn: the box is the same for every act.
            {"Arquivo > Novo, Cancelar por Esc",
             [this] { cancelaPergunta([this] { clicaComando(MenuArquivo, Novo); }, true); }, false, false,
             true},
            {"Novo na barra, botão Cancelar",
             [this] { cancelaPergunta([this] { clicaBarra(Novo); }, false); }, false, false, true},
            {"Arquivo > Abrir, arquivo escolhido, Cancelar por Esc",
             [this] { cancelaPergunta([this] { clicaComando(MenuArquivo, Abrir); }, true); }, false, false,
             true},
            {"Arquivo > Fechar pelo teclado, botão Cancelar",
             [this] { cancelaPergunta([this] { teclaComando(Qt::Key_A, MenuArquivo, Fechar); }, false); },
             false, false, true},
            {"Arquivo > Sair, Cancelar por Esc",
             [this] { cancelaPergunta([this] { clicaComando(MenuArquivo, Sair); }, true); }, false, false,
             true},
            {"botão fechar da janela, botão Cancelar",
             [this] {
                 cancelaPergunta([this] { janela->close(); }, false);
                 EXPECT_TRUE(janela->isVisible());
             },
             false, false, true},
            {"fonte escolhida com o mouse", [this] { escolheNaBarra(Fonte, false); }, true},
            {"fonte escolhida pelo teclado", [this] { escolheNaBarra(Fonte, true); }, true},
            {"tamanho escolhido com o mouse", [this] { escolheNaBarra(TamanhoFonte, false); }, true},
            {"tamanho digitado, Enter", [this] { escolheNaBarra(TamanhoFonte, true); }, true},
        };
    }

    // --- the places -----------------------------------------------------------------------

    Lugar celula(const char* nome, std::function<GradeED*()> grade, int linha, int coluna, QString antes,
                 QString depois, bool numero = true)
    {
        auto vai = [grade] { ASSERT_NE(grade(), nullptr); };
        return {nome,
                vai,
                [grade, linha, coluna] { clicaCelula(*grade(), linha, coluna); },
                std::move(antes),
                std::move(depois),
                [grade] {
                    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    return grade()->Grade().isEditing() && e ? e->text() : QStringLiteral("(sem editor)");
                },
                [this, grade, linha, coluna, numero] {
                    tecla(Qt::Key_Return);
                    return numero ? QString::number(grade()->Numero(linha, coluna))
                                  : grade()->Texto(linha, coluna);
                },
                false,
                [grade]() -> QWidget* { return grade()->Grade().table(); }};
    }
    Lugar campo(const char* nome, std::function<QLineEdit*()> c, QString antes, QString depois)
    {
        return {nome,
                [c] { ASSERT_NE(c(), nullptr); },
                [c] {
                    clicaCampo(c());
                    c()->selectAll();
                },
                std::move(antes),
                std::move(depois),
                [c] { return c()->text(); },
                [this] {
                    tecla(Qt::Key_Tab);
                    return QString();
                },
                false,
                [c]() -> QWidget* { return c(); }};
    }
    Lugar topico()
    {
        auto editor = [] { return qobject_cast<QTextEdit*>(QApplication::focusWidget()); };
        return {"tópico de texto",
                [this] { clicaNo(posicao(ClasseTopico::Texto)); },
                [this] {
                    auto* host = janela->FormEdicaoTextos();
                    QTextEdit* t = host ? host->findChild<QTextEdit*>() : nullptr;
                    ASSERT_NE(t, nullptr);
                    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
                    QApplication::processEvents();
                    tecla(Qt::Key_End, Qt::ControlModifier);
                    tecla(Qt::Key_Return);
                },
                QStringLiteral("ce"),
                QStringLiteral("ntro"),
                [editor] {
                    QTextEdit* t = editor();
                    if (!t)
                        return QStringLiteral("(sem foco)");
                    // The paragraph the caret is in.
                    return t->textCursor().block().text();
                },
                {},
                true,
                [this]() -> QWidget* {
                    QWidget* host = janela->FormEdicaoTextos();
                    return host ? host->findChild<QTextEdit*>() : nullptr;
                }};
    }

    template <typename Tela> std::function<Tela*()> tela(const char* chave)
    {
        return [this, chave] {
            QWidget* host = janela->FormEdicaoEDs();
            auto* atual = host ? dynamic_cast<frmEdicaoED*>(host) : nullptr;
            if (auto* t = atual ? dynamic_cast<Tela*>(atual->Tela()) : nullptr)
                return t;
            return vaiPara<Tela>(QLatin1String(chave));
        };
    }
    // A field of a screen (or of one of its loans): the screen's member
    // that holds it.
    template <typename Tela, typename Membro>
    static std::function<QLineEdit*()> campoDe(std::function<Tela*()> tela, Membro membro)
    {
        return [tela, membro]() -> QLineEdit* {
            Tela* t = tela();
            return t ? std::invoke(membro, *t) : nullptr;
        };
    }
    std::function<QLineEdit*()> cenarioB()
    {
        auto c = tela<AddSimp_frmCenarios>("CENARIOS");
        return [c] {
            AddSimp_frmCenarios* t = c();
            if (!t)
                return static_cast<QLineEdit*>(nullptr);
            if (t->CenarioAtual() != 2) {
                mostraPagina(t->tabED());
                QTest::mouseClick(t->tabED(), Qt::LeftButton, {}, t->tabED()->tabRect(1).center());
                QApplication::processEvents();
            }
            return t->txtIndice(0);
        };
    }

    std::function<AddUni_frmEstCap::Emprestimo*()> emprestimoDetalhado()
    {
        auto estrutura = tela<AddUni_frmEstCap>("ESTCAP");
        return [estrutura]() -> AddUni_frmEstCap::Emprestimo* {
            auto* t = estrutura();
            if (!t)
                return nullptr;
            if (t->EmprestimosEmUso() < 1)
                t->DefineEmprestimos(1);
            return &t->emprestimo(1);
        };
    }

    std::vector<Lugar> celulasDetalhadas()
    {
        auto custos = tela<AddUni_frmEntCusfix>("ENTCUSFIX");
        auto valores = [custos] {
            auto* t = custos();
            if (t && !t->oCreVar()->isChecked())
                clicaOpcao(*t->oCreVar());
            return t ? t->F1Valores() : nullptr;
        };
        auto itens = [custos] {
            auto* t = custos();
            return t ? t->F1Cargos() : nullptr;
        };
        using F = FormularioDetalhado;
        const int nome = AddUni_frmEntCusfix::Preconfigurados + 1;
        return {
            celula("Custos Fixos, Valores, Mês 3", valores, 3, F::PrimeiroMes + 2, QStringLiteral("25"),
                   QStringLiteral("00")),
            celula("Custos Fixos, item, valor", itens, 2, 2, QStringLiteral("12"), QStringLiteral("50")),
            celula("Custos Fixos, item, nome", itens, nome, 1, QStringLiteral("Vigil"),
                   QStringLiteral("ancia"), false),
        };
    }

    std::vector<Lugar> camposDetalhados()
    {
        auto emprestimo = emprestimoDetalhado();
        return {
            campo("Capital de giro",
                  campoDe(tela<AddUni_frmEstCap>("ESTCAP"), &AddUni_frmEstCap::TProCapGiro),
                  QStringLiteral("500"), QStringLiteral("00")),
            campo("Cenário B", cenarioB(), QStringLiteral("4"), QStringLiteral("2")),
            campo("Empréstimo, Valor", campoDe(emprestimo, &AddUni_frmEstCap::Emprestimo::txtValorFin),
                  QStringLiteral("123"), QStringLiteral("45")),
            campo(
                "Empréstimo, Juros",
                [emprestimo] {
                    auto* e = emprestimo();
                    return e ? e->txtTaxa[0] : nullptr;
                },
                QStringLiteral("1"), QStringLiteral(",5")),
            campo("Empréstimo, Descrição", campoDe(emprestimo, &AddUni_frmEstCap::Emprestimo::txtDescricao),
                  QStringLiteral("Banco do "), QStringLiteral("Povo")),
            {"Empréstimo, data (calendário)", [emprestimo] { ASSERT_NE(emprestimo(), nullptr); },
             [emprestimo] { clicaCampo(emprestimo()->Calendario); }, QStringLiteral("15/0"),
             QStringLiteral("3/2027"),
             [emprestimo] { return emprestimo()->Calendario->findChild<QLineEdit*>()->text(); },
             [this] {
                 tecla(Qt::Key_Tab);
                 return QString();
             },
             false, [emprestimo]() -> QWidget* { return emprestimo()->Calendario; }},
        };
    }

    std::function<AddSimp_frmEstCap*()> emprestimoSimplificado()
    {
        auto estrutura = tela<AddSimp_frmEstCap>("ESTCAP");
        return [estrutura]() -> AddSimp_frmEstCap* {
            AddSimp_frmEstCap* t = estrutura();
            if (t && !t->chkEmprestimo()->isChecked()) {
                mostraPagina(t->chkEmprestimo());
                QTest::mouseClick(t->chkEmprestimo(), Qt::LeftButton, {},
                                  QPoint(8, t->chkEmprestimo()->height() / 2));
            }
            return t;
        };
    }

    std::vector<Lugar> celulasSimplificadas()
    {
        auto custos = tela<AddSimp_frmEntCusfix>("ENTCUSFIX");
        auto valores = [custos] {
            auto* t = custos();
            if (t && t->Modo()->Constante())
                clicaOpcao(*t->Modo()->oCreVar());
            return t ? t->F1Valores() : nullptr;
        };
        auto itens = [custos] {
            auto* t = custos();
            return t ? t->F1Cargos() : nullptr;
        };
        return {
            celula("Custos Fixos, Ano III", valores, 3, ParAnualSimp::ColunaAno2 + 1, QStringLiteral("25"),
                   QStringLiteral("00")),
            celula("Custos Fixos, Média Mensal", itens, 2, 2, QStringLiteral("12"), QStringLiteral("50")),
            celula("Custos Fixos, nome", itens, 6, 1, QStringLiteral("Vigil"), QStringLiteral("ancia"),
                   false),
        };
    }

    std::vector<Lugar> camposSimplificados()
    {
        auto estrutura = tela<AddSimp_frmEstCap>("ESTCAP");
        auto emprestimo = emprestimoSimplificado();
        return {
            campo(
                "Capital próprio",
                [estrutura] {
                    auto* t = estrutura();
                    return t ? t->tCapital(0) : nullptr;
                },
                QStringLiteral("500"), QStringLiteral("00")),
            campo("Cenário B", cenarioB(), QStringLiteral("4"), QStringLiteral("2")),
            campo("Empréstimo, Valor", campoDe(emprestimo, &AddSimp_frmEstCap::txtValorFin),
                  QStringLiteral("123"), QStringLiteral("45")),
            campo("Empréstimo, Carência", campoDe(emprestimo, &AddSimp_frmEstCap::txtPerCarencia),
                  QStringLiteral("1"), QStringLiteral("2")),
            campo("Empréstimo, Descrição", campoDe(emprestimo, &AddSimp_frmEstCap::txtDescricao),
                  QStringLiteral("Banco do "), QStringLiteral("Povo")),
            campo("Empréstimo, data", campoDe(emprestimo, &AddSimp_frmEstCap::txtDatEnt),
                  QStringLiteral("15/0"), QStringLiteral("3/2027")),
        };
    }
};

// Each place, each act between the two parts of a value.
TEST_P(EntreTeclas, OAtoEntreDuasTeclasNaoMudaOQueElasDao)
{
    abreNaJanela();
    const std::vector<Ato> todos = atos();
    int rodadas = 0;
    bool primeiro = true;
    for (const Lugar& l : lugares()) {
        SCOPED_TRACE(l.nome);
        l.vai();
        for (const Ato& a : todos) {
            if ((a.soTopicos && !l.topico) || (a.umLugar && !primeiro))
                continue;
            SCOPED_TRACE(a.nome);
            ++rodadas;
            recompoe();
            l.entra();
            teclas(l.antes);
            QWidget* foco = QApplication::focusWidget();
            if (!foco || !l.texto().endsWith(l.antes)) {
                ADD_FAILURE() << "the first part not typed: " << l.texto().toStdString();
                continue;
            }
            a.faz();
            prompt->respostas.clear();
            QToolTip::hideText();
            if (a.encerra && !l.topico) {
                // The entry ended where the user clicked: the keys back in
                // the place, to start another.
                QWidget* agora = QApplication::focusWidget();
                QWidget* dono = l.dono();
                EXPECT_TRUE(agora && (agora == dono || dono->isAncestorOf(agora)))
                    << "the keys back in the place, not in "
                    << (agora ? agora->metaObject()->className() : "nothing");
                teclas(l.depois);
                EXPECT_TRUE(l.texto().endsWith(l.depois)) << l.texto().toStdString();
                l.conclui();
                continue;
            }
            EXPECT_EQ(QApplication::focusWidget(), foco) << "the focus where it was";
            teclas(l.depois);
            EXPECT_TRUE(l.texto().endsWith(l.antes + l.depois)) << l.texto().toStdString();
            if (l.conclui) {
                const QString fica = l.conclui();
                if (!fica.isEmpty()) {
                    EXPECT_EQ(fica, l.antes + l.depois);
                }
            }
            QToolTip::hideText();
            if (HasFatalFailure())
                return;
        }
        primeiro = false;
    }
    EXPECT_GT(rodadas, 15);
}

// The team's names grid, row 1 typed without a save and row 2 with Ctrl+B
// in the middle of the salary, each given up with Escape: "Padeiro", Tab,
// "2" people (the detailed family), Tab, "15", [Ctrl+B], "00", Escape; then
// Ctrl+B. The two store rows hold the same, cell by cell: the save in the
// middle leaves no 0 where the keys without it leave a blank.
class EscapeNaEquipe : public TelasJanela, public ::testing::WithParamInterface<const char*> {
protected:
    EscapeNaEquipe() : TelasJanela(QStringLiteral("Equipe.plnx"), QString::fromLatin1(GetParam())) {}

    // Row `linha` of "EntradaDados" as the plan's file holds it (a copy of
    // the file is read: the program keeps the file itself to itself).
    QStringList noArquivo(int linha)
    {
        const QString copia = pasta.filePath(QStringLiteral("lido.plnx"));
        QFile::remove(copia);
        if (!QFile::copy(caminho, copia))
            return {QStringLiteral("(sem cópia)")};
        QString tsv;
        {
            auto bd = bv::db::Database::open(copia, bv::db::OpenMode::ReadOnly);
            tsv = bv::db::asText(bd.scalar(QStringLiteral("select infval from Informacao where TopCod = ?"),
                                           {main->Plano()->Modelo()->CodigoTopicoPlanilha()}));
        }
        QFile::remove(copia);
        return tsv.split(QStringLiteral("\r\n")).value(linha - 1).split(QLatin1Char('\t'));
    }
};

TEST_P(EscapeNaEquipe, DepoisDoSalvamentoComoSemEle)
{
    abreNaJanela();
    const bool detalhado = QLatin1String(GetParam()) == QLatin1String("UNIVERSAL");
    GradeED* g = nullptr;
    int linhaED = 0;
    if (detalhado) {
        auto* t = vaiPara<AddUni_frmEntMOI>(QStringLiteral("ENTMOI"));
        ASSERT_NE(t, nullptr);
        g = t->F1Cargos();
        linhaED = AddUni_frmEntMOI::LinhaCargos;
    } else {
        auto* t = vaiPara<AddSimp_frmEntMOI>(QStringLiteral("ENTMOI"));
        ASSERT_NE(t, nullptr);
        g = t->F1Cargos();
        linhaED = AddSimp_frmEntMOI::LinhaCargo1;
    }
    for (const bool salva : {false, true}) {
        SCOPED_TRACE(salva);
        const int linha = salva ? 2 : 1;
        clicaCelula(*g, linha, 1);
        teclas(QStringLiteral("Padeiro"));
        tecla(Qt::Key_Tab);
        if (detalhado) {
            teclas(QStringLiteral("2"));
            tecla(Qt::Key_Tab);
        }
        teclas(QStringLiteral("15"));
        if (salva) {
            ctrlB();
            ASSERT_FALSE(modificado());
        }
        teclas(QStringLiteral("00"));
        tecla(Qt::Key_Escape);
        ASSERT_FALSE(g->Grade().isEditing());
    }
    ctrlB();
    ASSERT_FALSE(modificado());
    EXPECT_EQ(noArquivo(linhaED + 1), noArquivo(linhaED));
    EXPECT_EQ(noArquivo(linhaED).value(0), QStringLiteral("Padeiro"));
}

INSTANTIATE_TEST_SUITE_P(Familias, EscapeNaEquipe, ::testing::Values("UNIVERSAL", "SIMPLIFICADO"),
                         [](const auto& info) { return std::string(info.param); });

std::string nomeDaParte(const ::testing::TestParamInfo<Parte>& info)
{
    const char* grupos[] = {"Celulas", "Campos", "Topico"};
    return std::string(info.param.modelo) + "_" + grupos[int(info.param.grupo)];
}

INSTANTIATE_TEST_SUITE_P(
    Familias, EntreTeclas,
    ::testing::Values(Parte{"UNIVERSAL", Grupo::Celulas}, Parte{"UNIVERSAL", Grupo::Campos},
                      Parte{"UNIVERSAL", Grupo::Topico}, Parte{"SIMPLIFICADO", Grupo::Celulas},
                      Parte{"SIMPLIFICADO", Grupo::Campos}, Parte{"SIMPLIFICADO", Grupo::Topico}),
    nomeDaParte);

} // namespace
