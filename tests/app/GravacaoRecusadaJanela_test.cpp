// The plan's disk full, or made read-only, while the user types in the real
// window: the automatic save opens no dialog under the typing, says once
// why it did not save, and tries no more every minute; Ctrl+B says why and
// offers another file, which takes everything, and the automatic save goes
// on there; "Sim" at closing offers another file too, or lets the user stay
// in the plan. The plan's own file is left as it was last saved.
#include "ApoioJanela.h"
#include "JanelaAtiva.h"
#include "foundation/Comando.h"
#include "foundation/Objetos.h"
#include "model/Sumario.h"
#include "model/TItemSumario.h"
#include "model/TPlano.h"
#include "platform/db/Database.h"
#include "platform/db/FileFaults.h"
#include "shell/Globais.h"
#include "shell/TextoRtf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <cerrno>

namespace {

namespace faults = bv::db::faults;

QByteArray bytesNoDisco(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GravacaoRecusadaJanela : public JanelaReal, public ::testing::WithParamInterface<int> {
protected:
    GravacaoRecusadaJanela() : JanelaReal(QStringLiteral("Padaria.plnx")) {}

    void TearDown() override
    {
        faults::clear();
        AutoGravacaoAtiva = false;
        aplicacao->RespostaArquivo = nullptr;
        JanelaReal::TearDown();
    }

    bool modificado() const { return main->Plano() && (main->Plano()->Status() & TPlano::StatusModificado); }
    QString status() const { return janela->TextoStatus(PainelBarraStatus::Mensagens); }

    // Words typed at the end of the first text topic, as the user types them.
    void digita(const QString& palavras)
    {
        QTextEdit* t = janela->tTexto();
        t->setFocus();
        t->moveCursor(QTextCursor::End);
        QTest::keyClicks(t, palavras);
        QApplication::processEvents();
    }

    // The first text topic's text in a plan file, read from a copy (the plan
    // may hold the file).
    QString textoNoArquivo(const QString& arquivo)
    {
        const QString copia = arquivo + QStringLiteral(".lido");
        QFile::remove(copia);
        EXPECT_TRUE(QFile::copy(arquivo, copia)) << arquivo.toStdString();
        QString rtf;
        {
            auto bd = bv::db::Database::open(copia, bv::db::OpenMode::ReadOnly);
            EXPECT_TRUE(bd.integrityCheck().isEmpty());
            rtf = bv::db::asText(
                bd.scalar(QStringLiteral("select infval from Informacao where TopCod = ?"), {topico}));
        }
        QFile::remove(copia);
        QTextEdit leitor;
        CarregaTextoRTF(&leitor, rtf);
        return leitor.toPlainText();
    }

    QStringList caixas() const
    {
        QStringList r;
        for (const CaixaMostrada& c : prompt->caixas)
            r << c.texto;
        return r;
    }

    qint64 topico = 0;
};

} // namespace

TEST_P(GravacaoRecusadaJanela, OfereceOutroArquivoSemAtrapalharADigitacao)
{
    const int erro = GetParam();
    const QString motivo = erro == ENOSPC
                               ? QStringLiteral("Não há espaço livre no disco deste plano para gravá-lo")
                               : QStringLiteral("não permite gravação");
    QTemporaryDir outroDisco;
    ASSERT_TRUE(outroDisco.isValid());
    std::vector<QString> pedidos; // the file dialogs opened
    std::deque<std::optional<QString>> escolhas;
    aplicacao->RespostaArquivo = [&](const PedidoArquivo& p) -> std::optional<QString> {
        pedidos.push_back(p.titulo);
        faults::clear(); // the other disk has room
        if (escolhas.empty())
            return std::nullopt;
        auto e = escolhas.front();
        escolhas.pop_front();
        return e;
    };

    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    janela->show();
    ASSERT_TRUE(AtivaJanela(janela.get()));
    for (long k = 1; k <= main->Sumario()->Count() && !topico; ++k)
        if (main->Sumario()->Item(k)->Classe() == ClasseTopico::Texto) {
            ASSERT_TRUE(main->NavegadorMoverPara(int(k)));
            topico = main->ItemAtual()->ItemModelo()->codigo();
        }
    ASSERT_NE(topico, 0);
    main->Plano()->setMinutos(1);
    AutoGravacaoAtiva = true;
    digita(QStringLiteral("Forno a lenha"));
    janela->ExecutaAcao(Comando::Salvar);
    ASSERT_FALSE(modificado());
    const QByteArray gravado = bytesNoDisco(caminho);
    prompt->caixas.clear();

    // The automatic save, three minutes with the disk refusing: one word,
    // no dialog, one try.
    digita(QStringLiteral(" e brasa"));
    faults::failFrom(faults::DiskWrites | faults::Open, 1, erro);
    janela->TickAutoSave();
    const int tentativas = faults::calls(faults::DiskWrites | faults::Open);
    EXPECT_GT(tentativas, 0);
    janela->TickAutoSave();
    janela->TickAutoSave();
    EXPECT_EQ(faults::calls(faults::DiskWrites | faults::Open), tentativas) << "tried again";
    EXPECT_TRUE(pedidos.empty());
    ASSERT_EQ(caixas().size(), 1) << caixas().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(caixas()[0].contains(motivo)) << caixas()[0].toStdString();
    EXPECT_TRUE(caixas()[0].contains(QStringLiteral("a gravação automática não o gravou")));
    EXPECT_TRUE(caixas()[0].contains(QStringLiteral("\"Salvar Como...\"")));
    EXPECT_EQ(status(), QStringLiteral("Não foi possível realizar a gravação automática do plano."));
    EXPECT_TRUE(prompt->erros.isEmpty());
    EXPECT_TRUE(modificado());
    EXPECT_TRUE(bytesNoDisco(caminho) == gravado);
    // The typing goes on where it was.
    EXPECT_EQ(QApplication::focusWidget(), janela->tTexto());
    digita(QStringLiteral(" e lenha"));

    // Ctrl+B: why, then another file, which takes everything.
    prompt->caixas.clear();
    const QString novo = QDir(outroDisco.path()).filePath(QStringLiteral("Padaria.plnx"));
    escolhas = {novo};
    janela->ExecutaAcao(Comando::Salvar);
    ASSERT_EQ(caixas().size(), 1) << caixas().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(caixas()[0].contains(motivo)) << caixas()[0].toStdString();
    EXPECT_TRUE(caixas()[0].contains(QStringLiteral("escolha a seguir outro arquivo")));
    EXPECT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(prompt->erros.isEmpty());
    EXPECT_EQ(main->Plano()->Path(), novo);
    EXPECT_FALSE(modificado());
    EXPECT_EQ(textoNoArquivo(novo), QStringLiteral("Forno a lenha e brasa e lenha"));
    EXPECT_TRUE(bytesNoDisco(caminho) == gravado);

    // The automatic save goes on, in the new file.
    prompt->caixas.clear();
    digita(QStringLiteral(" seca"));
    janela->TickAutoSave();
    EXPECT_FALSE(modificado());
    EXPECT_TRUE(caixas().isEmpty()) << caixas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(textoNoArquivo(novo), QStringLiteral("Forno a lenha e brasa e lenha seca"));

    // "Sim" at closing with that disk refusing too: another file, or, given
    // up, the plan stays open with what was typed.
    digita(QStringLiteral(" de eucalipto"));
    faults::failFrom(faults::DiskWrites | faults::Open, 1, erro);
    prompt->caixas.clear();
    prompt->respostas = {Resposta::Sim};
    escolhas = {std::nullopt};
    janela->ExecutaAcao(Comando::Fechar);
    EXPECT_TRUE(main->PlanoAberto());
    EXPECT_TRUE(modificado());
    ASSERT_EQ(caixas().size(), 3) << caixas().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(caixas()[1].contains(motivo)) << caixas()[1].toStdString();
    EXPECT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(textoNoArquivo(novo), QStringLiteral("Forno a lenha e brasa e lenha seca"));

    const QString terceiro = QDir(outroDisco.path()).filePath(QStringLiteral("Padaria 2.plnx"));
    faults::failFrom(faults::DiskWrites | faults::Open, 1, erro);
    prompt->caixas.clear();
    prompt->respostas = {Resposta::Sim};
    escolhas = {terceiro};
    janela->ExecutaAcao(Comando::Fechar);
    EXPECT_FALSE(main->PlanoAberto());
    EXPECT_EQ(pedidos.size(), 3u);
    ASSERT_EQ(caixas().size(), 2) << caixas().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(caixas()[1].contains(motivo)) << caixas()[1].toStdString();
    EXPECT_TRUE(prompt->erros.isEmpty());
    EXPECT_EQ(textoNoArquivo(terceiro), QStringLiteral("Forno a lenha e brasa e lenha seca de eucalipto"));
    EXPECT_EQ(textoNoArquivo(novo), QStringLiteral("Forno a lenha e brasa e lenha seca"));
    EXPECT_TRUE(bytesNoDisco(caminho) == gravado);
}

INSTANTIATE_TEST_SUITE_P(Discos, GravacaoRecusadaJanela, ::testing::Values(ENOSPC, EROFS),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == ENOSPC ? "Cheio" : "SomenteLeitura");
                         });
