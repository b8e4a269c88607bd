// "Salvar Como" on a disk that fails: each file operation of it made to fail
// in turn, that one and every later one or that one only, to a new name and
// over another plan. A "Salvar Como" that says it failed leaves the chosen
// file as it was and the plan in its own file; one that says it worked
// leaves the new plan at the chosen name and goes on there. Either way the
// next save goes to the plan's own file, a failure names the disk, and
// nothing is left beside the files once the plan is opened again.
#include "ApoioPlano.h"
#include "platform/db/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace faults = bv::db::faults;
using Natureza = EstadoItemPlano::Natureza;

namespace {

class SalvarComoNoDisco : public PlanoTeste {
protected:
    // The text of topic 1 in a closed plan file.
    QString textoEm(const QString& arquivo)
    {
        return leitura(arquivo)
            .scalar(QStringLiteral("select infval from Informacao where TopCod = 1"))
            .toString();
    }
    // Every file in the folder, hidden ones too.
    std::string arquivos() const
    {
        return QDir(pasta.path())
            .entryList(QDir::Files | QDir::Hidden, QDir::Name)
            .join(QLatin1Char(' '))
            .toStdString();
    }
};

} // namespace

TEST_F(SalvarComoNoDisco, UmaFalhaEmQualquerPontoNuncaDeixaOPlanoNovoNoArquivoEscolhido)
{
    const QString caminho = criaPlano();
    const QByteArray original = BytesArquivo(caminho);
    const QString outro = criaPlano(QStringLiteral("Outro"));
    {
        auto bd = bv::db::Database::open(outro, bv::db::OpenMode::Exclusive);
        bd.execute(QStringLiteral("update Plano set Plnnom = 'Plano do outro'"));
    }
    const QByteArray doOutro = BytesArquivo(outro);
    const QString novo = QDir(pasta.path()).filePath(QStringLiteral("Novo.plnx"));
    const struct {
        const char* nome;
        QString destino;
        int vezes; // how many operations fail from the k-th on; -1: all
    } casos[] = {
        {"to a new name, every operation failing from the k-th on", novo, -1},
        {"to a new name, the k-th operation failing once", novo, 1},
        {"over another plan, every operation failing from the k-th on", outro, -1},
        {"over another plan, the k-th operation failing once", outro, 1},
    };
    for (const auto& c : casos) {
        int salvos = 0;
        int falhas = 0;
        for (int k = 1;; ++k) {
            SCOPED_TRACE(testing::Message() << c.nome << ", k = " << k);
            GravaArquivo(caminho, original);
            GravaArquivo(outro, doOutro);
            QFile::remove(novo);
            prompt->erros.clear();
            const QString salvo = QStringLiteral("Salvo como %1").arg(k);
            const QString depois = QStringLiteral("Salvo depois %1").arg(k);

            auto plano = abre(caminho);
            SumarioTeste sumario;
            plano->DefineSumario(&sumario);
            EstadoItemPlano& texto = sumario.adiciona();
            texto.criaNovo(*plano, 1, Natureza::Texto, StatusTopico::EmEdicao);
            texto.setValor(salvo);
            plano->Marca(TPlano::StatusModificado);

            faults::failFrom(faults::All, k, EIO, c.vezes);
            const bool salvou = plano->SalvarComo(c.destino);
            const bool atingida = faults::calls(faults::All) >= k;
            faults::clear();
            const QString arquivo = plano->Path();
            if (salvou) {
                ++salvos;
                EXPECT_EQ(arquivo.toStdString(), c.destino.toStdString());
                // Made as any plan file is made, not as a private copy.
                EXPECT_EQ(QFileInfo(arquivo).permissions(), QFileInfo(caminho).permissions());
            } else {
                ++falhas;
                EXPECT_EQ(arquivo.toStdString(), caminho.toStdString());
                EXPECT_TRUE(BytesArquivo(outro) == doOutro);
                EXPECT_FALSE(QFile::exists(novo));
                for (const QString& aviso : Avisos(prompt))
                    EXPECT_TRUE(aviso.endsWith(QLatin1String(".3043"))) << aviso.toStdString();
            }
            // The next save goes to the plan's own file, as Ctrl+B makes it.
            prompt->erros.clear();
            EXPECT_FALSE(plano->SomenteLeitura());
            texto.setValor(depois);
            texto.setStatus(texto.Status() | TPlano::StatusModificado);
            plano->Marca(TPlano::StatusModificado);
            EXPECT_TRUE(plano->Update());
            EXPECT_TRUE(prompt->erros.isEmpty()) << Avisos(prompt).join(QLatin1Char(' ')).toStdString();
            plano->DefineSumario(nullptr);
            plano.reset();
            EXPECT_EQ(textoEm(arquivo).toStdString(), depois.toStdString());
            if (salvou) {
                EXPECT_TRUE(BytesArquivo(caminho) == original);
            }

            // Nothing of the failed or finished "Salvar Como" is left once
            // the plan is opened again, as the program opens it.
            TPlano::RemoveSobrasDeSalvarComo(pasta.path());
            abre(arquivo).reset();
            QStringList esperados = {QStringLiteral("Meu.plnx"), QStringLiteral("Outro.plnx")};
            if (salvou && c.destino == novo)
                esperados << QStringLiteral("Novo.plnx");
            esperados.sort();
            EXPECT_EQ(arquivos(), esperados.join(QLatin1Char(' ')).toStdString());
            if (!atingida)
                break;
        }
        std::printf("%s: %d saved, %d failed\n", c.nome, salvos, falhas);
    }
}
