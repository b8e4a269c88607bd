// The table of command actions, the key bindings, the menus and toolbars,
// and the dispatch of ids.
#include "AplicacaoFalsa.h"
#include "PromptRoteirizado.h"
#include "Recentes.h"
#include "app/TMain.h"
#include "foundation/Comando.h"
#include "panes/frmEdicaoTexto.h"
#include "platform/richtextedit/TextRuler.h"
#include "shell/FormulariosEdicao.h"
#include "shell/FrmCorFonte.h"
#include "shell/GradeTamanhoTabela.h"
#include "shell/MDIBravento.h"
#include "shell/TControleInterface.h"
#include "shell/frmAnotacao.h"
#include "shell/mdlCommandBars.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace {

void abrePlano(MDIBravento& j, AplicacaoFalsa& app)
{
    app.aberto = true;
    app.sumario = 3;
    app.item = ItemSumarioVista{QStringLiteral("T.1"),
                                ClasseTopico::Texto,
                                QStringLiteral("Sumário"),
                                QStringLiteral("1. Sumário"),
                                StatusTopico::EmEdicao,
                                2};
    j.ControleInterface().InterfaceDefineEstado(EstadoInterface::PlanoAberto);
    j.ControleInterface().CriaInterfacePlanoAberto();
    j.ControleInterface().InterfaceAtualiza(AtualizacaoInterface::Plano);
    j.ControleInterface().InterfaceExibeEditor(EditorCentral::Texto);
}

TEST(Acoes, TabelaTemCadaIdUmaVezComLegendasEDicasExatas)
{
    MDIBravento j;
    TBarraComandos& b = j.Comandos();
    std::set<int> vistos;
    for (const DefinicaoAcao& d : TabelaAcoes()) {
        EXPECT_TRUE(vistos.insert(d.id).second) << d.id;
        QAction* a = b.Acao(d.id);
        ASSERT_NE(a, nullptr) << d.id;
        EXPECT_EQ(a->data().toInt(), d.id);
        if (d.id != Comando::Sobre) {
            EXPECT_EQ(a->text(), QString::fromUtf8(d.legenda)) << d.id;
        }
        // An empty tooltip is left to Qt, which shows the caption.
        if (*d.dica) {
            EXPECT_EQ(a->toolTip(), QString::fromUtf8(d.dica)) << d.id;
        }
    }
    // The 71 actions of the command table, and find and replace.
    EXPECT_EQ(vistos.size(), 73u);
    struct Caso {
        int id;
        const char* legenda;
    };
    for (const Caso& c : {Caso{505, "&Sobre o Bravento 10!..."}, Caso{501, "Guia do Usuário..."},
                          Caso{4076, "Excluir Co&luna"}, Caso{1131, "Arquivo 1"}, Caso{1134, "Arquivo 1"},
                          Caso{106, "Propriedades/Configurações..."}, Caso{208, "&Localizar..."},
                          Caso{209, "Su&bstituir..."}})
        EXPECT_EQ(b.Acao(c.id)->text(), QString::fromUtf8(c.legenda)) << c.id;
    EXPECT_EQ(b.Acao(Comando::VisualizarImpressao)->toolTip(), QStringLiteral("Visualizar impressão"));
    EXPECT_EQ(b.Acao(999), nullptr);
}

// Each recent-plan entry waits for the list under its own number, hidden,
// with the placeholder caption the list replaces.
TEST(Acoes, ArquivosRecentesAguardamComOProprioNumero)
{
    MDIBravento j;
    for (int n = 1; n <= 4; ++n) {
        QAction* a = j.Comandos().Acao(Comando::ArquivoRecente(n));
        ASSERT_NE(a, nullptr) << n;
        EXPECT_EQ(a->text(), QStringLiteral("Arquivo 1")) << n;
        EXPECT_FALSE(a->isVisible()) << n;
    }
}

// The fifteen keys of the command table, plus find (Ctrl+L) and replace
// (Ctrl+H), which take keys none of the fifteen uses.
TEST(Acoes, AtalhosExatamenteComoListados)
{
    MDIBravento j;
    const std::map<QString, int> esperado = {
        {"Ctrl+B", 104}, {"Ctrl+I", 10001}, {"Ctrl+N", 10000}, {"Ctrl+S", 10002}, {"Ctrl+U", 201},
        {"Ctrl+R", 202}, {"Ctrl+T", 207},   {"Ctrl+P", 111},   {"F5", 4},         {"F6", 2},
        {"F7", 6},       {"F8", 5},         {"F9", 301},       {"F10", 7},        {"F1", 501},
        {"Ctrl+L", 208}, {"Ctrl+H", 209}};
    int comAtalho = 0;
    for (int id : j.Comandos().Ids()) {
        const QKeySequence k = j.Comandos().Acao(id)->shortcut();
        if (k.isEmpty())
            continue;
        ++comAtalho;
        const auto it = esperado.find(k.toString(QKeySequence::PortableText));
        ASSERT_NE(it, esperado.end()) << id;
        EXPECT_EQ(it->second, id);
    }
    EXPECT_EQ(comAtalho, 17);
}

TEST(Acoes, CadaAtalhoExecutaSeuIdUmaVezMesmoNoEditorDeTexto)
{
    PromptInstalado prompt;
    AplicacaoFalsa app;
    MDIBravento j(&app);
    j.MostraSobre = [](QWidget*) {};
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    abrePlano(j, app);
    QTextEdit* texto = j.tTexto();
    ASSERT_NE(texto, nullptr);
    texto->setFocus();
    QApplication::processEvents();

    QSignalSpy spy(&j.Comandos(), &TBarraComandos::executada);
    for (const DefinicaoAtalho& d : TabelaAtalhos()) {
        spy.clear();
        texto->setFocus();
        const QKeySequence k(QString::fromLatin1(d.teclas));
        QTest::keySequence(texto, k);
        ASSERT_EQ(spy.count(), 1) << d.teclas;
        EXPECT_EQ(spy.at(0).at(0).toInt(), d.id) << d.teclas;
    }
    // Ctrl+N made bold, not a new plan; Ctrl+U undo; Ctrl+B save.
    EXPECT_FALSE(app.chamadas.contains(QStringLiteral("PlanoNovo")));
    EXPECT_TRUE(app.chamadas.contains(QStringLiteral("Editar_Desfazer")));
    EXPECT_TRUE(app.chamadas.contains(QStringLiteral("PlanoSalvar")));
    EXPECT_TRUE(app.chamadas.contains(QStringLiteral("Editar_Localizar")));
    EXPECT_TRUE(app.chamadas.contains(QStringLiteral("Editar_Substituir")));
    j.close();
}

TEST(Acoes, F10AlternaModoAprendizadoSemAbrirOMenu)
{
    PromptInstalado prompt;
    AplicacaoFalsa app;
    MDIBravento j(&app);
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    abrePlano(j, app);
    j.tTexto()->setFocus();
    QAction* a7 = j.Comandos().Acao(Comando::ModoAprendizado);
    ASSERT_FALSE(a7->isChecked());
    QTest::keyClick(j.tTexto(), Qt::Key_F10);
    EXPECT_TRUE(a7->isChecked());
    EXPECT_EQ(j.menuBar()->activeAction(), nullptr);
    QTest::keyClick(j.tTexto(), Qt::Key_F10);
    EXPECT_FALSE(a7->isChecked());
    EXPECT_EQ(app.argumentos, (QStringList{"1", "0"}));
    j.close();
}

TEST(Acoes, CliqueNumaAcaoMarcavelNaoAlteraAMarcaPorSiSo)
{
    AplicacaoFalsa app;
    MDIBravento j(&app);
    abrePlano(j, app);
    // The status marks are set by the controller from the topic's status.
    QAction* a211 = j.Comandos().Acao(Comando::TopicoConcluido);
    a211->trigger();
    EXPECT_FALSE(a211->isChecked());
    // Learning mode and full screen flip once per execution.
    QAction* a301 = j.Comandos().Acao(Comando::TelaInteira);
    a301->trigger();
    EXPECT_TRUE(a301->isChecked());
    a301->trigger();
    EXPECT_FALSE(a301->isChecked());
    EXPECT_EQ(app.chamadas.count(QStringLiteral("EditarTelaCheia")), 2);
}

TEST(Despacho, IdsSemTratadorEmitemUmBeepENadaMais)
{
    PromptInstalado prompt;
    AplicacaoFalsa app;
    MDIBravento j(&app);
    abrePlano(j, app);
    struct Caso {
        int id;
        int beeps;
    };
    // 213 is a label; 403 and 408 reach operations the application does
    // not provide yet.
    for (const Caso& c : {Caso{213, 1}, Caso{100, 1}, Caso{999, 1}, Caso{1135, 1}, Caso{403, 1}, Caso{408, 1},
                          Caso{102, 0}, Caso{1, 0}, Caso{404, 0}, Caso{10009, 0}}) {
        prompt->beeps = 0;
        app.chamadas.clear();
        j.ExecutaAcao(c.id);
        EXPECT_EQ(prompt->beeps, c.beeps) << c.id;
    }
}

// A command of the application is its id, its row and its handler, a member
// of the application object that the row names: the window's interface has
// no operation of its own for a command, so none can answer with a beep in
// place of a handler the application object lacks.
template <class A>
concept TratadoresDosComandos = requires(A& a) {
    a.PlanoSalvarComo();
    a.ConfImp();
    a.PlanoTrocarModelo();
    a.PlanoExportar();
    a.ItemStatusEdicao(StatusTopico::Concluido);
    a.TopicoAlterarTitulo();
    a.TabelaExcluirColuna();
    a.NavegadorFecharAll();
};
static_assert(!TratadoresDosComandos<IAplicacao>);
static_assert(TratadoresDosComandos<TMain>);
static_assert(TratadoresDosComandos<AplicacaoFalsa>);

// The twelve edit commands: the row names the edit command, and the
// application's one edit handler gets it, also cut, copy, paste and clear.
TEST(Despacho, ComandosDeEdicaoChegamAAplicacaoPeloSeuNome)
{
    PromptInstalado prompt;
    AplicacaoFalsa app;
    MDIBravento j(&app);
    abrePlano(j, app);
    struct Caso {
        int id;
        const char* nome;
    };
    for (const Caso& c : {Caso{201, "Desfazer"}, Caso{202, "Repetir"}, Caso{203, "Recortar"}, Caso{204, "Copiar"},
                          Caso{205, "Colar"}, Caso{206, "Limpar"}, Caso{207, "SelTudo"}, Caso{208, "Localizar"},
                          Caso{209, "Substituir"}, Caso{10000, "Negrito"}, Caso{10001, "Italico"},
                          Caso{10002, "Sublinhado"}}) {
        app.chamadas.clear();
        prompt->beeps = 0;
        j.ExecutaAcao(c.id);
        EXPECT_EQ(app.chamadas, QStringList{QStringLiteral("Editar_") + QLatin1String(c.nome)}) << c.id;
        EXPECT_EQ(prompt->beeps, 0) << c.id;
    }
}

TEST(Despacho, SemAplicacaoOsComandosDoPlanoApitam)
{
    PromptInstalado prompt;
    MDIBravento j;
    j.ExecutaAcao(Comando::Novo);
    j.ExecutaAcao(Comando::Negrito);
    EXPECT_EQ(prompt->beeps, 2);
}

TEST(Despacho, RoteiaOsComandosComSeusArgumentos)
{
    PromptInstalado prompt;
    AplicacaoFalsa app;
    MDIBravento j(&app);
    abrePlano(j, app);
    j.ExecutaAcao(Comando::Imprimir);
    j.ExecutaAcao(Comando::VerificarConsistencia);
    j.ExecutaAcao(Comando::Novo);
    EXPECT_EQ(app.chamadas, (QStringList{"PlanoImprimir", "ConsisteTodasEntradaDeDados", "PlanoNovo"}));
    EXPECT_EQ(app.argumentos, (QStringList{"1,0", "Verificar", ""}));
    EXPECT_EQ(prompt->beeps, 0);
}

TEST(Despacho, GuardaDeArquivoDesabilitaOMenuArquivoDuranteOComandoEReabilitaSempre)
{
    PromptInstalado prompt;
    AplicacaoFalsa app;
    MDIBravento j(&app);
    QAction* a100 = j.Comandos().Acao(Comando::MenuArquivo);
    bool habilitadoDurante = true;
    bool menuHabilitadoDurante = true;
    app.durante = [&] {
        habilitadoDurante = a100->isEnabled();
        menuHabilitadoDurante = j.Comandos().Menu(100)->menuAction()->isEnabled();
    };
    j.ExecutaAcao(Comando::Abrir);
    EXPECT_FALSE(habilitadoDurante);
    EXPECT_FALSE(menuHabilitadoDurante);
    EXPECT_TRUE(a100->isEnabled());

    // A command that fails with an exception: reported once, menu enabled.
    app.durante = [] { throw std::runtime_error("falha"); };
    j.ExecutaAcao(Comando::Abrir);
    EXPECT_TRUE(a100->isEnabled());
    EXPECT_TRUE(j.Comandos().Menu(100)->menuAction()->isEnabled());
    EXPECT_EQ(prompt->erros.size(), 1);
}

TEST(Despacho, StatusDoTopicoSoAgeComFlagManual)
{
    AplicacaoFalsa app;
    MDIBravento j(&app);
    abrePlano(j, app);
    j.F_FlagManual = false;
    for (int id : {210, 211, 212})
        j.ExecutaAcao(id);
    EXPECT_FALSE(app.chamadas.contains(QStringLiteral("ItemStatusEdicao")));
    j.F_FlagManual = true;
    for (int id : {210, 211, 212})
        j.ExecutaAcao(id);
    EXPECT_EQ(app.statusPedidos,
              (QList<StatusTopico>{StatusTopico::EmEdicao, StatusTopico::Concluido, StatusTopico::Ignorado}));
}

TEST(Despacho, PlanoRecenteSemEntradaPassaTextoVazio)
{
    AplicacaoFalsa app;
    MDIBravento j(&app);
    QSettings s(QStringLiteral("Quelmar"), QStringLiteral("BraventoX"));
    s.remove(QStringLiteral("Recent Files"));
    s.setValue(QStringLiteral("Recent Files/RecentFile2"), QStringLiteral("/tmp/planos/loja.plnx"));
    s.sync();
    j.ExecutaAcao(Comando::ArquivoRecente1);
    j.ExecutaAcao(Comando::ArquivoRecente2);
    EXPECT_EQ(app.argumentos, (QStringList{"", "/tmp/planos/loja.plnx"}));
    s.remove(QStringLiteral("Recent Files"));
}

TEST(Menus, EntradasEGruposComoDefinidos)
{
    MDIBravento j;
    auto ids = [](QMenu* m) {
        QStringList r;
        for (QAction* a : m->actions())
            r << (a->isSeparator() ? QStringLiteral("|") : QString::number(a->data().toInt()));
        return r.join(QLatin1Char(' '));
    };
    TBarraComandos& b = j.Comandos();
    EXPECT_EQ(ids(b.Menu(100)), "101 102 103 | 104 105 | 106 | 108 110 111 112 | 1131 1132 1133 1134 | 114");
    EXPECT_EQ(ids(b.Menu(200)), "201 202 | 203 204 205 206 207 | 208 209 | 210 211 212");
    EXPECT_EQ(ids(b.Menu(300)), "301 | 7 | 4 2 6 5");
    EXPECT_EQ(ids(b.Menu(400)), "401 404 402 | 403 | 405 406 407 | 408");
    EXPECT_EQ(ids(b.Menu(407)), "4071 | 4072 | 4073 4074 | 4075 4076");
    EXPECT_EQ(ids(b.Menu(500)), "501 504 | 505");
    EXPECT_EQ(ids(b.MenuContexto()), "601 602 | 112 405 | 7 301 | 401 402 | 210 211 212");
    EXPECT_EQ(MenusContexto(), b.MenuContexto());
    EXPECT_EQ(b.MenuContexto()->title(), QStringLiteral("Popup"));
}

// Alt and a letter reach an entry of the open menu: no caption marks two
// letters, and the two delete entries of the table menu have one each.
TEST(Menus, CadaLegendaMarcaUmaTeclaDeAcesso)
{
    MDIBravento j;
    TBarraComandos& b = j.Comandos();
    const auto marcadas = [](const QString& t) {
        QString letras;
        for (qsizetype i = 0; i + 1 < t.size(); ++i) {
            if (t[i] != QLatin1Char('&'))
                continue;
            if (t[i + 1] != QLatin1Char('&'))
                letras += t[i + 1].toLower();
            ++i; // "&&" is an ampersand shown
        }
        return letras;
    };
    for (int menu : {100, 200, 300, 400, 407, 500})
        for (QAction* a : b.Menu(menu)->actions())
            EXPECT_LE(marcadas(a->text()).size(), 1) << menu << " " << a->text().toStdString();
    const QString linha = marcadas(b.Acao(Comando::ExcluirLinhaTabela)->text());
    const QString coluna = marcadas(b.Acao(Comando::ExcluirColunaTabela)->text());
    EXPECT_EQ(linha.size(), 1);
    EXPECT_EQ(coluna.size(), 1);
    EXPECT_NE(linha, coluna);
}

TEST(Barras, TresBarrasNumaLinhaNaOrdem5000_5001_5002)
{
    MDIBravento j;
    QToolBar* b0 = BarraFerramentas(5000);
    QToolBar* b1 = BarraFerramentas(5001);
    QToolBar* b2 = BarraFerramentas(5002);
    ASSERT_TRUE(b0 && b1 && b2);
    EXPECT_EQ(BarraFerramentas(4999), nullptr);
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    j.resize(1920, 1080);
    EXPECT_FALSE(j.toolBarBreak(b1));
    EXPECT_FALSE(j.toolBarBreak(b2));
    // A window too narrow for one row moves the formatting bar to a second
    // row instead of hiding its buttons.
    j.resize(700, 600);
    EXPECT_FALSE(j.toolBarBreak(b1));
    EXPECT_TRUE(j.toolBarBreak(b2));
    j.resize(1920, 1080);
    EXPECT_FALSE(j.toolBarBreak(b2));
    const QList<QToolBar*> ordem = j.findChildren<QToolBar*>();
    EXPECT_LT(ordem.indexOf(b0), ordem.indexOf(b1));
    EXPECT_LT(ordem.indexOf(b1), ordem.indexOf(b2));
    // Every button of the toolbars has an icon but the words of the label.
    for (QToolBar* b : {b0, b1, b2})
        for (QAction* a : b->actions()) {
            const int id = a->data().toInt();
            if (a->isSeparator() || id == 213 || id == 0)
                continue;
            EXPECT_FALSE(a->icon().isNull()) << id;
            EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << id;
            EXPECT_FALSE(a->icon().pixmap(24, 24).isNull()) << id;
        }
}

TEST(Barras, CombosDeFonteETamanho)
{
    MDIBravento j;
    QComboBox* tam = j.Comandos().ComboTamanhos();
    QStringList t;
    for (int i = 0; i < tam->count(); ++i)
        t << tam->itemText(i);
    EXPECT_EQ(t.join(QLatin1Char(',')), "6,7,8,9,10,11,12,14,16,18,20,24,28,32,36,40,44,48,60,72,84,96");
    EXPECT_EQ(tam->currentText(), QStringLiteral("6"));

    QComboBox* f = j.Comandos().ComboFontes();
    ASSERT_GT(f->count(), 0);
    EXPECT_EQ(f->currentIndex(), 0);
    QSet<QString> dobrados;
    for (int i = 0; i < f->count(); ++i) {
        const QString n = f->itemText(i);
        EXPECT_FALSE(n.startsWith(QLatin1Char('@')));
        EXPECT_FALSE(dobrados.contains(n.toCaseFolded())) << n.toStdString();
        dobrados.insert(n.toCaseFolded());
        if (i > 0) {
            EXPECT_LT(QString::compare(f->itemText(i - 1), n, Qt::CaseSensitive), 0);
        }
    }
}

// The formatting toolbar follows the text: the font and size of the
// selection, the bold mark, the alignment; a mixed size shows a blank.
TEST(Barras, BarraDeFormatacaoSegueASelecao)
{
    MDIBravento j;
    frmEdicaoTexto editor(&ComandosEditorTexto());
    QComboBox* fontes = j.Comandos().ComboFontes();
    ASSERT_GT(fontes->count(), 1);
    const QString familia = fontes->itemText(1);

    QTextCursor c(editor.tTexto()->document());
    QTextCharFormat f;
    f.setFontFamilies({familia});
    f.setFontPointSize(14);
    f.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Negrito"), f);
    f.setFontWeight(QFont::Normal);
    f.setFontPointSize(10);
    c.insertText(QStringLiteral(" normal"), f);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(centro);

    c.setPosition(1);
    c.setPosition(5, QTextCursor::KeepAnchor);
    editor.tTexto()->setTextCursor(c);
    QCoreApplication::processEvents();
    EXPECT_EQ(fontes->currentText(), familia);
    EXPECT_EQ(j.Comandos().ComboTamanhos()->currentText(), QStringLiteral("14"));
    EXPECT_TRUE(AcaoComando(10000)->isChecked());
    EXPECT_TRUE(AcaoComando(10004)->isChecked());
    EXPECT_FALSE(AcaoComando(10003)->isChecked());

    c.setPosition(2);
    c.setPosition(12, QTextCursor::KeepAnchor);
    editor.tTexto()->setTextCursor(c);
    QCoreApplication::processEvents();
    EXPECT_EQ(j.Comandos().ComboTamanhos()->currentText(), QStringLiteral(" "));
    EXPECT_FALSE(AcaoComando(10000)->isChecked());
}

TEST(Recentes, LegendasDicasEVisibilidade)
{
    MDIBravento j;
    DefineRecentes({QStringLiteral("/home/ana/Planos/A&B.plnx"), QStringLiteral("/tmp/x.plnx")});
    EXPECT_EQ(AcaoComando(1131)->text(), QStringLiteral("&1 /home/...") + QStringLiteral("/A&&B.plnx"));
    EXPECT_EQ(AcaoComando(1131)->toolTip(), QStringLiteral("/home/ana/Planos/A&B.plnx"));
    EXPECT_EQ(AcaoComando(1132)->property("descricao").toString(), QStringLiteral("/tmp/x.plnx"));
    EXPECT_TRUE(AcaoComando(1132)->isVisible());
    EXPECT_FALSE(AcaoComando(1133)->isVisible());
    EXPECT_FALSE(AcaoComando(1134)->isVisible());
    DefineRecentes({});
    EXPECT_FALSE(AcaoComando(1131)->isVisible());
}

} // namespace

namespace {

TEST(Barras, PaletaEGradeDeTabelaAplicamNoEditorDeTexto)
{
    PromptInstalado prompt;
    AplicacaoFalsa app;
    MDIBravento j(&app);
    abrePlano(j, app);
    QTextEdit* texto = j.tTexto();
    ASSERT_NE(texto, nullptr);

    FrmCorFonte* paleta = j.Comandos().Paleta();
    ASSERT_NE(paleta, nullptr);
    paleta->Ativa();
    EXPECT_EQ(paleta->Tag(), -1);
    // Button 10 of the palette holds colour index 12, red.
    paleta->btnCor(10)->click();
    EXPECT_EQ(paleta->Tag(), 12);
    EXPECT_EQ(texto->currentCharFormat().foreground().color(), QColor(0xFF, 0x00, 0x00));

    // A size picked in the table button's drop-down goes into the text.
    GradeTamanhoTabela* grade = j.Comandos().GradeTabela();
    ASSERT_NE(grade, nullptr);
    emit grade->tamanhoEscolhido(2, 3);
    QTextTable* tabela = texto->textCursor().currentTable();
    ASSERT_NE(tabela, nullptr);
    EXPECT_EQ(tabela->rows(), 2);
    EXPECT_EQ(tabela->columns(), 3);
    EXPECT_EQ(prompt->beeps, 0);
}

// The button part of the font-colour split button applies the colour it
// shows: the last one picked in its drop-down, black before any pick.
TEST(Barras, BotaoDaCorAplicaAUltimaCorEscolhida)
{
    PromptInstalado prompt;
    AplicacaoFalsa app;
    MDIBravento j(&app);
    abrePlano(j, app);
    QTextEdit* texto = j.tTexto();
    ASSERT_NE(texto, nullptr);
    const auto corDaSelecao = [texto](const QString& t) {
        texto->setPlainText(t);
        texto->selectAll();
        QTextCharFormat verde;
        verde.setForeground(QColor(0x00, 0x80, 0x00));
        texto->textCursor().mergeCharFormat(verde);
    };

    EXPECT_EQ(j.Comandos().CorFonteAtual(), 0);
    corDaSelecao(QStringLiteral("antes"));
    j.ExecutaAcao(Comando::CorFonte);
    EXPECT_EQ(texto->currentCharFormat().foreground().color(), QColor(0x00, 0x00, 0x00));

    j.Comandos().Paleta()->btnCor(10)->click(); // index 12, red
    EXPECT_EQ(j.Comandos().CorFonteAtual(), 12);
    corDaSelecao(QStringLiteral("depois"));
    j.ExecutaAcao(Comando::CorFonte);
    EXPECT_EQ(texto->currentCharFormat().foreground().color(), QColor(0xFF, 0x00, 0x00));
    // The button shows the colour it applies.
    const QImage figura = AcaoComando(10009)->icon().pixmap(24, 24).toImage();
    EXPECT_EQ(figura.pixelColor(12, 21), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(prompt->beeps, 0);
}

// "Anotações..." (Tools menu) brings the notes pane forward, ready for
// typing.
TEST(Despacho, AnotacoesTrazOPainelDeNotasComOFoco)
{
    PromptInstalado prompt;
    AplicacaoFalsa app;
    MDIBravento j(&app);
    abrePlano(j, app);
    j.show();
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    j.Painel(4)->raise();
    QApplication::processEvents();
    ASSERT_NE(j.FormEdicaoAnotacoes(), nullptr);
    QTextEdit* notas = j.FormEdicaoAnotacoes()->tTexto();
    j.tTexto()->setFocus();
    ASSERT_NE(QApplication::focusWidget(), notas);

    j.Comandos().Executa(404);
    QApplication::processEvents();
    EXPECT_FALSE(notas->visibleRegion().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), notas);
    EXPECT_EQ(prompt->beeps, 0);
}

// The table-size picker on its own window, with mouse events through the
// platform window: only a drag with the left button marks, the release
// inserts what the label counts (a release without a drag inserts
// nothing), and the grid never goes past 15 x 15.
TEST(GradeTabela, ArrastoComOBotaoEsquerdo)
{
    GradeTamanhoTabela grade;
    grade.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grade));
    QWindow* w = grade.windowHandle();
    EXPECT_EQ(grade.size(), QSize(308, 336));
    auto centro = [&](int l, int c) { return grade.Celula(l, c).center(); };
    // Past the grid's right and bottom edges, below the label; and above
    // and to the left of the first cell.
    const QPoint alem(grade.width() - 1, grade.height() - 1), antes(1, 1);
    struct Caso {
        const char* nome;
        Qt::MouseButton botao; // Qt::NoButton: the pointer only moves
        std::vector<QPoint> caminho;
        QString rotulo;
        std::optional<std::pair<int, int>> tabela;
    };
    const Caso casos[] = {
        {"arrasto",
         Qt::LeftButton,
         {centro(0, 0), centro(1, 1), centro(2, 3)},
         "3 linha(s) X 4 coluna(s)",
         std::pair{3, 4}},
        {"sem botão", Qt::NoButton, {centro(0, 0), centro(4, 6)}, "", std::nullopt},
        {"botão direito", Qt::RightButton, {centro(0, 0), centro(4, 6)}, "", std::nullopt},
        // A click without a drag, on any cell, inserts nothing.
        {"clique sem arrasto", Qt::LeftButton, {centro(1, 2)}, "", std::nullopt},
        {"clique na primeira célula", Qt::LeftButton, {centro(0, 0)}, "", std::nullopt},
        {"além da grade",
         Qt::LeftButton,
         {centro(0, 0), centro(4, 14), alem},
         "15 linha(s) X 15 coluna(s)",
         std::pair{15, 15}},
        {"de volta à primeira",
         Qt::LeftButton,
         {centro(0, 0), centro(0, 2), centro(0, 0)},
         "1 linha(s) X 1 coluna(s)",
         std::pair{1, 1}},
        {"acima e à esquerda",
         Qt::LeftButton,
         {centro(0, 0), centro(3, 3), antes},
         "1 linha(s) X 1 coluna(s)",
         std::pair{1, 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        grade.Inicializa();
        QSignalSpy escolhas(&grade, &GradeTamanhoTabela::tamanhoEscolhido);
        if (c.botao != Qt::NoButton)
            QTest::mousePress(w, c.botao, {}, c.caminho.front());
        for (size_t i = 1; i < c.caminho.size(); ++i)
            QTest::mouseMove(w, c.caminho[i]);
        EXPECT_EQ(grade.Label1()->text(), c.rotulo);
        if (c.botao != Qt::NoButton)
            QTest::mouseRelease(w, c.botao, {}, c.caminho.back());
        if (c.tabela) {
            ASSERT_EQ(escolhas.size(), 1);
            EXPECT_EQ(escolhas[0][0].toInt(), c.tabela->first);
            EXPECT_EQ(escolhas[0][1].toInt(), c.tabela->second);
        } else {
            EXPECT_TRUE(escolhas.isEmpty());
        }
    }

    // The block is painted dark blue on white.
    grade.Inicializa();
    QTest::mousePress(w, Qt::LeftButton, {}, centro(0, 0));
    QTest::mouseMove(w, centro(11, 8));
    const QImage imagem = grade.grab().toImage();
    EXPECT_EQ(imagem.pixelColor(centro(11, 8)), QColor(0x00, 0x00, 0x80));
    EXPECT_EQ(imagem.pixelColor(centro(0, 0)), QColor(0x00, 0x00, 0x80));
    EXPECT_EQ(imagem.pixelColor(centro(12, 8)), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(imagem.pixelColor(centro(11, 9)), QColor(0xFF, 0xFF, 0xFF));
    QTest::mouseRelease(w, Qt::LeftButton, {}, centro(11, 8));
    EXPECT_EQ(grade.M_Linhas, 11);
    EXPECT_EQ(grade.M_Colunas, 8);
    // A new drop-down starts empty.
    grade.Inicializa();
    EXPECT_EQ(grade.Label1()->text(), QString());
    EXPECT_EQ(grade.grab().toImage().pixelColor(centro(0, 0)), QColor(0xFF, 0xFF, 0xFF));
}

} // namespace

namespace {

// The real text pane behind the main window: the topic context menu on a
// right click, the formatting commands by id, the toolbar marks following.
TEST(EditorTexto, MenuDoTopicoEComandosDeFormatacao)
{
    PromptInstalado prompt;
    AplicacaoFalsa app;
    MDIBravento j(&app);
    abrePlano(j, app);
    auto* pane = qobject_cast<frmEdicaoTexto*>(j.FormEdicaoTextos());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(j.EditorTexto(), static_cast<IEditorTexto*>(pane));
    EXPECT_EQ(j.rReguaTexto(), static_cast<QWidget*>(pane->rReguaTexto()));
    EXPECT_NE(j.rReguaTexto(), nullptr);
    QTextEdit* texto = j.tTexto();
    ASSERT_EQ(texto, pane->tTexto());
    pane->resize(500, 300);
    pane->show();

    const QPoint ponto(30, 20);
    QContextMenuEvent evento(QContextMenuEvent::Mouse, ponto, texto->viewport()->mapToGlobal(ponto));
    QApplication::sendEvent(texto->viewport(), &evento);
    QMenu* menu = MenusContexto();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QList<int> ids;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            ids << a->data().toInt();
    EXPECT_EQ(ids, (QList<int>{601, 602, 112, 405, 7, 301, 401, 402, 210, 211, 212}));
    menu->close();

    texto->setPlainText(QStringLiteral("negrito"));
    texto->selectAll();
    app.estilo = [pane](const QString& nome) { pane->SetaEstiloFonte(nome); };
    j.Comandos().Executa(10000);
    EXPECT_TRUE(app.chamadas.contains(QStringLiteral("Editar_Negrito")));
    EXPECT_EQ(pane->Controle().bold(), bv::richtext::On);
    EXPECT_TRUE(AcaoComando(10000)->isChecked());
    j.Comandos().Executa(10004);
    EXPECT_EQ(pane->Controle().alignment(), 2);
    EXPECT_TRUE(AcaoComando(10004)->isChecked());
    j.Comandos().Executa(10008);
    EXPECT_EQ(pane->Controle().leftIndent(), 500);
    j.Comandos().ComboTamanhos()->setEditText(QStringLiteral("18"));
    j.Comandos().Executa(10015);
    EXPECT_DOUBLE_EQ(pane->Controle().fontSize(), 18);
    EXPECT_EQ(prompt->beeps, 0);
}

} // namespace

// Arial, the body font of the plans, is offered where Liberation Sans stands
// in for it, so the font combo can show the text's own font.
TEST(Acoes, FontesDoEscritorioComSubstitutoMetrico)
{
    const QStringList fontes = ListaFontes();
    if (!fontes.contains(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "Liberation fonts are not installed";
    EXPECT_EQ(fontes.count(QStringLiteral("Arial")), 1);
    EXPECT_TRUE(QFontInfo(QFont(QStringLiteral("Arial"))).family() == QStringLiteral("Arial") ||
                QFontInfo(QFont(QStringLiteral("Arial"))).family() == QStringLiteral("Liberation Sans"));
}
