// A save that the plan's disk refuses, full or read-only, wherever in the
// save it happens (a write, a flush, the file made, the step that puts the
// new file at the plan's name), by Ctrl+B and by "Sim" at closing: no raw
// error, the user hears why in plain words and chooses another file, which
// takes everything; or gives up, and the plan stays open with its changes.
// The plan's own file is left as it was.
#include "ApoioApp.h"
#include "model/TPlano.h"
#include "platform/db/Database.h"
#include "platform/db/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

namespace {

namespace faults = bv::db::faults;

QByteArray bytesDoArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of a topic in a plan file, read from a copy (the plan may still
// hold the file).
QString textoDoTopicoNaCopia(const QString& caminho, qint32 topico)
{
    const QString copia = caminho + QStringLiteral(".lido");
    QFile::remove(copia);
    EXPECT_TRUE(QFile::copy(caminho, copia)) << caminho.toStdString();
    QString texto;
    {
        auto bd = bv::db::Database::open(copia, bv::db::OpenMode::ReadOnly);
        EXPECT_TRUE(bd.integrityCheck().isEmpty()) << caminho.toStdString();
        texto = bv::db::asText(
            bd.scalar(QStringLiteral("select infval from Informacao where TopCod = ?"), {topico}));
    }
    QFile::remove(copia);
    return texto;
}

const char* const SemEspaco = "Não há espaço livre no disco deste plano para gravá-lo. Para não perder as "
                              "alterações, escolha a seguir outro arquivo, em outro disco.";
const char* const SomenteLeitura = "O arquivo deste plano, ou a pasta em que ele está, não permite gravação. "
                                   "Para não perder as alterações, escolha a seguir outro arquivo ou outra "
                                   "pasta em que gravar o plano.";

} // namespace

TEST_F(AppTeste, GravacaoQueODiscoRecusaOfereceOutroArquivo)
{
    QTemporaryDir outroDisco;
    ASSERT_TRUE(outroDisco.isValid());
    const struct {
        const char* nome;
        unsigned ops; // the save's operations that fail, from the first on
        int erro;
        const char* texto;
    } casos[] = {
        {"CheioNaEscrita", faults::Write, ENOSPC, SemEspaco},
        {"CheioAoDescarregar", faults::Sync, ENOSPC, SemEspaco},
        {"CheioAoPorNoLugar", faults::Exchange | faults::Rename, ENOSPC, SemEspaco},
        {"SomenteLeituraNaEscrita", faults::Write, EROFS, SomenteLeitura},
        {"SomenteLeituraAoDescarregar", faults::Sync, EROFS, SomenteLeitura},
        {"SomenteLeituraAoPorNoLugar", faults::Exchange | faults::Rename, EROFS, SomenteLeitura},
    };
    // The other disk has room: the failures end as the dialog opens.
    unsigned ops = 0;
    int atingidas = -1;
    janelas.aoPedirArquivo = [&] {
        atingidas = faults::calls(ops);
        faults::clear();
    };
    int n = 0;
    for (const auto& c : casos) {
        for (const bool aoFechar : {false, true}) {
            for (const bool escolhe : {true, false}) {
                SCOPED_TRACE(testing::Message() << c.nome << (aoFechar ? ", Sim ao fechar" : ", Ctrl+B")
                                                << (escolhe ? ", outro arquivo" : ", cancelado"));
                const QString nome = QStringLiteral("Plano%1").arg(++n);
                const QString arquivo = criaPlano(nome);
                ASSERT_TRUE(main->PlanoAbrir(arquivo));
                const qint32 topico = editaTexto(QStringLiteral("Gravado primeiro"));
                ASSERT_TRUE(main->PlanoSalvar());
                const QByteArray gravado = bytesDoArquivo(arquivo);
                ASSERT_EQ(editaTexto(QStringLiteral(" e digitado depois")), topico);
                const QString novo = QDir(outroDisco.path()).filePath(nome + QStringLiteral(".plnx"));
                janelas.arquivos.push_back(escolhe ? std::optional<QString>(novo) : std::nullopt);
                janelas.pedidosArquivo.clear();
                prompt->caixas.clear();
                prompt->erros.clear();

                ops = c.ops;
                atingidas = -1;
                faults::failFrom(c.ops, 1, c.erro);
                bool feito = false;
                if (aoFechar) {
                    prompt->respostas.push_back(Resposta::Sim);
                    feito = main->PlanoFechar();
                } else {
                    feito = main->PlanoSalvar();
                }
                if (atingidas < 0)
                    atingidas = faults::calls(c.ops);
                faults::clear();
                ASSERT_GT(atingidas, 0);

                EXPECT_EQ(feito, escolhe);
                for (const RelatorioErro& e : prompt->erros)
                    ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
                QStringList esperadas;
                if (aoFechar)
                    esperadas << QStringLiteral("Foram efetuadas modificações");
                esperadas << QString::fromUtf8(c.texto);
                if (aoFechar && !escolhe)
                    esperadas << QStringLiteral("Não foi possível gravar o plano aberto.");
                const QStringList mostradas = textosCaixas();
                ASSERT_EQ(mostradas.size(), esperadas.size())
                    << mostradas.join(QLatin1Char('\n')).toStdString();
                for (int k = 0; k < esperadas.size(); ++k)
                    EXPECT_TRUE(mostradas[k].startsWith(esperadas[k])) << mostradas[k].toStdString();
                ASSERT_EQ(janelas.pedidosArquivo.size(), 1u);
                EXPECT_EQ(janelas.pedidosArquivo[0].acao, AcaoArquivo::SalvarComo);
                // The plan's file is whole, as the last save left it.
                EXPECT_TRUE(bytesDoArquivo(arquivo) == gravado);

                if (escolhe) {
                    EXPECT_TRUE(textoDoTopicoNaCopia(novo, topico)
                                    .contains(QStringLiteral("Gravado primeiro e digitado depois")));
                    EXPECT_EQ(main->PlanoAberto(), !aoFechar);
                    if (!aoFechar) {
                        EXPECT_EQ(main->Plano()->Path(), novo);
                        EXPECT_FALSE(main->PlanoModificado());
                    }
                } else {
                    // Nothing is lost: the plan is still open with what was
                    // typed, and saves into its own file once the disk takes it.
                    ASSERT_TRUE(main->PlanoAberto());
                    EXPECT_EQ(main->Plano()->Path(), arquivo);
                    EXPECT_TRUE(main->PlanoModificado());
                    prompt->caixas.clear();
                    EXPECT_TRUE(main->PlanoSalvar());
                    EXPECT_TRUE(textosCaixas().isEmpty())
                        << textosCaixas().join(QLatin1Char('\n')).toStdString();
                    EXPECT_TRUE(textoDoTopicoNaCopia(arquivo, topico)
                                    .contains(QStringLiteral("Gravado primeiro e digitado depois")));
                }
                if (main->PlanoAberto()) {
                    ASSERT_TRUE(main->PlanoFechar());
                }
                EXPECT_TRUE(prompt->erros.isEmpty());
                prompt->erros.clear();
            }
        }
    }
    janelas.aoPedirArquivo = nullptr;
}

// "Salvar Como" onto a disk that refuses the new file too: said in plain
// words, and the dialog comes again until a file takes the plan (or the
// user gives up); the plan's file and the refused one are left alone.
TEST_F(AppTeste, SalvarComoNumDiscoQueRecusaPedeOutroArquivo)
{
    QTemporaryDir cheio, livre;
    ASSERT_TRUE(cheio.isValid() && livre.isValid());
    for (const int erro : {ENOSPC, EROFS}) {
        SCOPED_TRACE(erro == ENOSPC ? "cheio" : "somente leitura");
        const QString nome = erro == ENOSPC ? QStringLiteral("Cheio") : QStringLiteral("SomenteLeitura");
        const QString arquivo = criaPlano(nome);
        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        const qint32 topico = editaTexto(QStringLiteral("Digitado"));
        const QByteArray antes = bytesDoArquivo(arquivo);
        const QString recusado = QDir(cheio.path()).filePath(nome + QStringLiteral(".plnx"));
        const QString aceito = QDir(livre.path()).filePath(nome + QStringLiteral(".plnx"));
        janelas.arquivos = {recusado, aceito};
        int pedidos = 0;
        janelas.aoPedirArquivo = [&] {
            // The first file chosen is on a disk that refuses it.
            if (++pedidos == 1)
                faults::failFrom(faults::All, 1, erro);
            else
                faults::clear();
        };
        prompt->caixas.clear();
        prompt->erros.clear();
        EXPECT_TRUE(main->PlanoSalvarComo());
        faults::clear();
        janelas.aoPedirArquivo = nullptr;
        EXPECT_EQ(pedidos, 2);
        const QStringList mostradas = textosCaixas();
        ASSERT_EQ(mostradas.size(), 1) << mostradas.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(mostradas[0].startsWith(
            erro == ENOSPC ? QStringLiteral("Não há espaço livre no disco escolhido")
                           : QStringLiteral("O arquivo ou a pasta escolhida não permite")))
            << mostradas[0].toStdString();
        EXPECT_TRUE(mostradas[0].contains(QStringLiteral("Escolha a seguir outro arquivo")));
        for (const RelatorioErro& e : prompt->erros)
            ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
        EXPECT_EQ(main->Plano()->Path(), aceito);
        EXPECT_TRUE(textoDoTopicoNaCopia(aceito, topico).contains(QStringLiteral("Digitado")));
        EXPECT_FALSE(QFile::exists(recusado));
        EXPECT_TRUE(QDir(cheio.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << QDir(cheio.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(bytesDoArquivo(arquivo) == antes);
        ASSERT_TRUE(main->PlanoFechar());
    }
}
