// The notes pane of the real window follows the plan that is open: a plan
// whose file holds a note opens with it, a line typed there is saved with
// it, and the next plan opened in the same run shows its own. And a plan
// whose file another program copied over is not saved there unasked.
#include "ApoioJanela.h"
#include "PlanoTeste.h"
#include "app/TMain.h"
#include "foundation/Comando.h"
#include "model/TPlano.h"
#include "platform/db/Database.h"
#include "shell/Globais.h"
#include "shell/MDIBravento.h"
#include "shell/TextoRtf.h"
#include "shell/frmAnotacao.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextEdit>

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
    const QString outro = CriaPlanoTeste(pasta.path(), QStringLiteral("Cafe.plnx"), {.nome = QStringLiteral("Café")});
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
    const QString outro = CriaPlanoTeste(pasta.path(), QStringLiteral("Outro.plnx"), {.nome = QStringLiteral("Outro")});
    ASSERT_FALSE(outro.isEmpty());
    bv::db::Database::open(outro, bv::db::OpenMode::Exclusive)
        .execute(QStringLiteral("update Plano set Plnnom = 'Plano de outro programa'"));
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
    EXPECT_EQ(janela->TextoStatus(0),
              QStringLiteral("Não foi possível realizar a gravação automática do plano."));
    EXPECT_TRUE(modificado());
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), copiado);
    }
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
