// The notes pane of the real window follows the plan that is open: a plan
// whose file holds a note opens with it, a line typed there is saved with
// it, and the next plan opened in the same run shows its own. And a plan
// whose file another program copied over is not saved there unasked. The
// editing keys and commands pressed in the notes act on the notes, never on
// the topic.
#include "ApoioJanela.h"
#include "JanelaAtiva.h"
#include "PlanoTeste.h"
#include "app/TMain.h"
#include "foundation/Comando.h"
#include "model/TItemSumario.h"
#include "model/TPlano.h"
#include "panes/DialogoLocalizar.h"
#include "platform/db/Database.h"
#include "shell/Globais.h"
#include "shell/MDIBravento.h"
#include "shell/TextoRtf.h"
#include "shell/frmAnotacao.h"
#include "shell/mdlCommandBars.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

class AnotacaoJanela : public JanelaReal {
protected:
    AnotacaoJanela() : JanelaReal(QStringLiteral("Padaria.plnx")) {}

    // Stores `texto` as the plan file's note, written as the pane writes it.
    static void gravaNota(const QString& arquivo, const QString& texto)
    {
        QTextEdit origem;
        origem.setPlainText(texto);
        bv::db::Database::open(arquivo, bv::db::OpenMode::Exclusive)
            .execute(QStringLiteral("update Anotacao set Texto = ?"), {LeSelecaoRTF(&origem)});
    }
    // Another plan of the same template (not the same bytes), which another
    // program copies over this one's file.
    QString planoDeOutroPrograma() const
    {
        const QString outro =
            CriaPlanoTeste(pasta.path(), QStringLiteral("Outro.plnx"), {.nome = QStringLiteral("Outro")});
        if (!outro.isEmpty())
            bv::db::Database::open(outro, bv::db::OpenMode::Exclusive)
                .execute(QStringLiteral("update Plano set Plnnom = 'Plano de outro programa'"));
        return outro;
    }
    static QString notaGravada(const QString& arquivo)
    {
        return bv::db::asText(bv::db::Database::open(arquivo, bv::db::OpenMode::ReadOnly)
                                  .scalar(QStringLiteral("select Texto from Anotacao")));
    }
    // The file's note as plain text.
    static QString notaNoArquivo(const QString& arquivo)
    {
        QTextEdit leitor;
        CarregaTextoRTF(&leitor, notaGravada(arquivo));
        return leitor.toPlainText();
    }
    QTextEdit* notas() const
    {
        frmAnotacao* f = janela->FormEdicaoAnotacoes();
        return f ? f->tTexto() : nullptr;
    }
    // A new line at the end of the notes, typed as the user types it.
    void digitaLinha(const QString& linha)
    {
        janela->MostraPainel(6);
        QTextEdit* t = notas();
        ASSERT_NE(t, nullptr);
        t->setFocus();
        t->moveCursor(QTextCursor::End);
        QTest::keyClick(t, Qt::Key_Return);
        QTest::keyClicks(t, linha);
        QApplication::processEvents();
    }
    bool modificado() const { return main->Plano() && (main->Plano()->Status() & TPlano::StatusModificado); }
};

} // namespace

TEST_F(AnotacaoJanela, NotaDoArquivoAbreRecebeUmaLinhaEOutroPlanoMostraASua)
{
    const QString nota = QStringLiteral("Reunião com o banco na terça");
    const QString linha = QStringLiteral("Levar o extrato de 2030");
    gravaNota(caminho, nota);
    const QString outro =
        CriaPlanoTeste(pasta.path(), QStringLiteral("Cafe.plnx"), {.nome = QStringLiteral("Café")});
    ASSERT_FALSE(outro.isEmpty());
    gravaNota(outro, QStringLiteral("Fornecedor de grãos: Sr. Lima"));
    const QString gravada = notaGravada(caminho);

    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    janela->show();
    QApplication::processEvents();
    prompt->caixas.clear(); // the offscreen screen's size
    ASSERT_NE(notas(), nullptr);
    EXPECT_EQ(notas()->toPlainText(), nota);
    EXPECT_FALSE(modificado());

    // Looked at, not edited: closing asks nothing and leaves the note alone.
    janela->ExecutaAcao(Comando::Fechar);
    ASSERT_FALSE(main->PlanoAberto());
    for (const auto& c : prompt->caixas)
        ADD_FAILURE() << c.texto.toStdString();
    EXPECT_EQ(notaGravada(caminho), gravada);

    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    EXPECT_EQ(notas()->toPlainText(), nota);
    digitaLinha(linha);
    EXPECT_TRUE(modificado());
    janela->ExecutaAcao(Comando::Salvar);
    EXPECT_FALSE(modificado());
    janela->ExecutaAcao(Comando::Fechar);
    ASSERT_FALSE(main->PlanoAberto());
    EXPECT_EQ(notaNoArquivo(caminho), nota + QLatin1Char('\n') + linha);

    // Another plan in the same run: its own note, nothing of the first.
    ASSERT_TRUE(main->PlanoAbrirRecentFile(outro));
    EXPECT_EQ(notas()->toPlainText(), QStringLiteral("Fornecedor de grãos: Sr. Lima"));
    EXPECT_FALSE(modificado());

    // And back: both lines.
    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    EXPECT_EQ(notas()->toPlainText(), nota + QLatin1Char('\n') + linha);
    EXPECT_TRUE(prompt->caixas.isEmpty());
    EXPECT_TRUE(prompt->erros.isEmpty());
}

// The plan's file copied over by another program while the plan is open,
// with auto-save on: the minutes pass without a save into the other
// program's file, and the user hears of it once, not at every interval
// (the user's own "Salvar" says why and leads to "Salvar Como").
TEST_F(AnotacaoJanela, GravacaoAutomaticaNaoGravaNoArquivoCopiadoPorCima)
{
    const QString outro = planoDeOutroPrograma();
    ASSERT_FALSE(outro.isEmpty());
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    janela->show();
    QApplication::processEvents();
    prompt->caixas.clear();
    main->Plano()->setMinutos(1);
    AutoGravacaoAtiva = true;
    digitaLinha(QStringLiteral("Digitado antes da copia"));
    ASSERT_TRUE(modificado());
    {
        QFile origem(outro), alvo(caminho);
        ASSERT_TRUE(origem.open(QIODevice::ReadOnly));
        ASSERT_TRUE(alvo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        alvo.write(origem.readAll());
    }
    const QByteArray copiado = [&] {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (int minuto = 0; minuto < 3; ++minuto)
        janela->TickAutoSave();
    AutoGravacaoAtiva = false;
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("Outro programa substituiu")));
    EXPECT_TRUE(
        prompt->caixas[0].texto.contains(QStringLiteral("a gravação automática não gravou o plano nele")));
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("\"Salvar Como...\"")));
    EXPECT_EQ(janela->TextoStatus(PainelBarraStatus::Mensagens),
              QStringLiteral("Não foi possível realizar a gravação automática do plano."));
    EXPECT_TRUE(modificado());
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), copiado);
    }
}

// The same once everything was saved, with nothing left to save: the
// auto-save still looks at the file, and the user hears once that what was
// saved is no longer in it (it said nothing before).
TEST_F(AnotacaoJanela, GravacaoAutomaticaAvisaDoArquivoCopiadoPorCimaDepoisDeGravado)
{
    const QString outro = planoDeOutroPrograma();
    ASSERT_FALSE(outro.isEmpty());
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    janela->show();
    QApplication::processEvents();
    main->Plano()->setMinutos(1);
    AutoGravacaoAtiva = true;
    digitaLinha(QStringLiteral("Digitado e gravado"));
    janela->ExecutaAcao(Comando::Salvar);
    ASSERT_FALSE(modificado());
    prompt->caixas.clear();
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {outro, caminho}), 0);
    for (int minuto = 0; minuto < 3; ++minuto)
        janela->TickAutoSave();
    AutoGravacaoAtiva = false;
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("Outro programa substituiu")));
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("\"Salvar Como...\"")));
    EXPECT_FALSE(modificado());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QFile o(outro);
    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), o.readAll());
}

// A program that only sets the plan file's time (touch, a backup tool) does
// not keep the auto-save from the plan's own file: it saves there, without
// a word.
TEST_F(AnotacaoJanela, GravacaoAutomaticaGravaNoArquivoQueSoMudouDeHora)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    janela->show();
    QApplication::processEvents();
    prompt->caixas.clear();
    main->Plano()->setMinutos(1);
    AutoGravacaoAtiva = true;
    digitaLinha(QStringLiteral("Digitado antes do touch"));
    ASSERT_TRUE(modificado());
    ASSERT_EQ(QProcess::execute(QStringLiteral("touch"),
                                {QStringLiteral("-d"), QStringLiteral("2001-02-03"), caminho}),
              0);
    janela->TickAutoSave();
    AutoGravacaoAtiva = false;
    EXPECT_TRUE(prompt->caixas.isEmpty()) << prompt->caixas.size();
    EXPECT_FALSE(modificado());
    EXPECT_FALSE(main->Plano()->ArquivoSubstituido());
    janela->ExecutaAcao(Comando::Fechar);
    ASSERT_FALSE(main->PlanoAberto());
    EXPECT_TRUE(notaNoArquivo(caminho).endsWith(QStringLiteral("Digitado antes do touch")));
}

namespace {

// One way of giving the editing commands while the notes have the focus.
struct CasoNotas {
    const char* nome;
    bool teclas;         // the keys pressed in the notes, else the menu and toolbar actions
    bool flutuante;      // the notes pane floats on its own
    ClasseTopico classe; // the current topic's: a text or the workbook
};

class ComandosNasNotas : public AnotacaoJanela, public ::testing::WithParamInterface<CasoNotas> {
protected:
    int topicoDaClasse(ClasseTopico classe) const
    {
        TSumario* s = main->Sumario();
        for (long k = 1; s && k <= s->Count(); ++k)
            if (s->Item(k)->Classe() == classe)
                return static_cast<int>(k);
        return 0;
    }
    QAction* acao(int id) const { return janela->Comandos().Acao(id); }
    // The command as the case gives it, with the program's event loop
    // running after it.
    void comando(int id, Qt::Key tecla)
    {
        if (GetParam().teclas) {
            QTest::keyClick(notas(), tecla, Qt::ControlModifier);
        } else {
            ASSERT_TRUE(acao(id)->isEnabled()) << id;
            acao(id)->trigger();
        }
        QApplication::processEvents();
    }
    // The notes with the keyboard focus, in the window that is active.
    void focoNasNotas()
    {
        QTextEdit* n = notas();
        ASSERT_TRUE(AtivaJanela(n));
        n->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), n);
    }
};

} // namespace

TEST_P(ComandosNasNotas, AgemNasNotasENuncaNoTopico)
{
    const CasoNotas& caso = GetParam();
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    janela->show();
    ASSERT_TRUE(AtivaJanela(janela.get()));
    prompt->caixas.clear(); // the offscreen screen's size

    // A line typed in a text topic, which the notes' commands must leave.
    const int texto = topicoDaClasse(ClasseTopico::Texto);
    ASSERT_GT(texto, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(texto));
    QTextEdit* topico = janela->tTexto();
    topico->setFocus();
    topico->moveCursor(QTextCursor::End);
    QTest::keyClicks(topico, QStringLiteral("Forno a lenha"));
    QApplication::processEvents();
    const QString textoTopico = topico->toPlainText();
    ASSERT_TRUE(textoTopico.contains(QStringLiteral("Forno a lenha")));
    if (caso.classe == ClasseTopico::Planilha) {
        ASSERT_TRUE(main->NavegadorMoverPara(topicoDaClasse(ClasseTopico::Planilha)));
    }

    janela->ExecutaAcao(Comando::Anotacoes);
    if (caso.flutuante)
        janela->Painel(Comando::Anotacoes)->setFloating(true);
    focoNasNotas();
    QTextEdit* n = notas();
    const QString antes = n->toPlainText();
    n->moveCursor(QTextCursor::End);
    QTest::keyClicks(n, QStringLiteral("Visitar o moinho"));
    QApplication::processEvents();
    const QString digitado = antes + QStringLiteral("Visitar o moinho");
    ASSERT_EQ(n->toPlainText(), digitado);

    comando(Comando::Desfazer, Qt::Key_U);
    EXPECT_EQ(n->toPlainText(), antes);
    EXPECT_EQ(topico->toPlainText(), textoTopico);
    comando(Comando::Repetir, Qt::Key_R);
    EXPECT_EQ(n->toPlainText(), digitado);
    EXPECT_EQ(topico->toPlainText(), textoTopico);

    comando(Comando::SelecionarTudo, Qt::Key_T);
    EXPECT_EQ(n->textCursor().selectedText(), digitado);
    EXPECT_FALSE(topico->textCursor().hasSelection());
    EXPECT_EQ(QApplication::focusWidget(), n);

    // Each style on, a word typed, the style off again: the word has it in
    // the notes, the toolbar marks it, and the focus never leaves.
    struct Estilo {
        int id;
        Qt::Key tecla;
        QString palavra;
        bool (*tem)(const QTextCharFormat&);
    };
    const Estilo estilos[] = {
        {Comando::Negrito, Qt::Key_N, QStringLiteral(" farinha"),
         [](const QTextCharFormat& f) { return f.fontWeight() > QFont::Normal; }},
        {Comando::Italico, Qt::Key_I, QStringLiteral(" fermento"),
         [](const QTextCharFormat& f) { return f.fontItalic(); }},
        {Comando::Sublinhado, Qt::Key_S, QStringLiteral(" sal"),
         [](const QTextCharFormat& f) { return f.fontUnderline(); }},
    };
    n->moveCursor(QTextCursor::End);
    for (const Estilo& e : estilos) {
        SCOPED_TRACE(e.palavra.toStdString());
        comando(e.id, e.tecla);
        EXPECT_EQ(QApplication::focusWidget(), n);
        EXPECT_TRUE(acao(e.id)->isChecked());
        QTest::keyClicks(n, e.palavra);
        QApplication::processEvents();
        comando(e.id, e.tecla);
        EXPECT_FALSE(acao(e.id)->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), n);
    }
    const QString nota = digitado + QStringLiteral(" farinha fermento sal");
    EXPECT_EQ(n->toPlainText(), nota);
    for (const Estilo& e : estilos) {
        for (const Estilo& outro : estilos) {
            const QTextCursor c = n->document()->find(outro.palavra.trimmed());
            ASSERT_FALSE(c.isNull());
            EXPECT_EQ(e.tem(c.charFormat()), e.id == outro.id) << e.id << outro.palavra.toStdString();
        }
    }
    EXPECT_EQ(topico->toPlainText(), textoTopico);

    // Find opens over the notes.
    comando(Comando::Localizar, Qt::Key_L);
    const auto localizar = n->findChildren<DialogoLocalizar*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(localizar.size(), 1);
    EXPECT_TRUE(topico->findChildren<DialogoLocalizar*>().isEmpty());
    for (DialogoLocalizar* d : localizar)
        d->close();

    // The focus elsewhere: the commands are the topic's again.
    janela->tNavegador()->setFocus();
    QApplication::processEvents();
    const bool textoAtual = caso.classe == ClasseTopico::Texto;
    EXPECT_EQ(acao(Comando::Desfazer)->isEnabled(), textoAtual);
    EXPECT_EQ(acao(Comando::Negrito)->isEnabled(), textoAtual);

    // Saved from the notes, closed and opened again: the topic's line and
    // the notes as typed.
    focoNasNotas();
    comando(Comando::Salvar, Qt::Key_B);
    EXPECT_FALSE(modificado());
    janela->ExecutaAcao(Comando::Fechar);
    ASSERT_FALSE(main->PlanoAberto());
    EXPECT_EQ(notaNoArquivo(caminho), nota);
    janela->ExecutaAcao(Comando::ArquivoRecente1);
    ASSERT_TRUE(main->PlanoAberto());
    ASSERT_TRUE(main->NavegadorMoverPara(texto));
    EXPECT_EQ(janela->tTexto()->toPlainText(), textoTopico);
    EXPECT_EQ(notas()->toPlainText(), nota);
    const QTextCursor farinha = notas()->document()->find(QStringLiteral("farinha"));
    ASSERT_FALSE(farinha.isNull());
    EXPECT_GT(farinha.charFormat().fontWeight(), QFont::Normal);
    EXPECT_TRUE(prompt->caixas.isEmpty());
    EXPECT_TRUE(prompt->erros.isEmpty());
    EXPECT_EQ(prompt->beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ComandosNasNotas,
    ::testing::Values(CasoNotas{"TeclasNoTopicoDeTexto", true, false, ClasseTopico::Texto},
                      CasoNotas{"TeclasNoPainelFlutuante", true, true, ClasseTopico::Texto},
                      CasoNotas{"MenuNoTopicoDeTexto", false, false, ClasseTopico::Texto},
                      CasoNotas{"TeclasNoTopicoDePlanilha", true, false, ClasseTopico::Planilha},
                      CasoNotas{"MenuNoTopicoDePlanilha", false, false, ClasseTopico::Planilha}),
    [](const ::testing::TestParamInfo<CasoNotas>& i) { return std::string(i.param.nome); });
