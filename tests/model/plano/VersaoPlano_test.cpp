// The format check of a chosen plan file.
#include "ApoioPlano.h"
#include "model/mdlVersaoPlano.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}
} // namespace

TEST(MarcaFormato, ComparaComoVersao)
{
    EXPECT_EQ(ComparaMarcaFormato(QStringLiteral("10!"), QStringLiteral("10!")), 0);
    EXPECT_EQ(ComparaMarcaFormato(QStringLiteral("9!"), QStringLiteral("10!")), -1);
    EXPECT_EQ(ComparaMarcaFormato(QStringLiteral("11!"), QStringLiteral("10!")), 1);
    EXPECT_EQ(ComparaMarcaFormato(QStringLiteral("10.1!"), QStringLiteral("10!")), 1);
    EXPECT_EQ(ComparaMarcaFormato(QStringLiteral("1.0"), QStringLiteral("10!")), -1);
    EXPECT_EQ(ComparaMarcaFormato(QStringLiteral("abc"), QStringLiteral("10!")), -1);
}

// What the opening says when it fails for the disk's sake, or for a journal
// of another file: what failed, and never advice that loses data.
TEST(MotivoRecusa, DizOQueFalhouENuncaMandaApagarUmDiario)
{
    const struct {
        long numero;
        const char* trecho;
    } casos[] = {
        {bv::db::err::DiskError, "erro de disco"},
        {bv::db::err::DiskFull, "espaço livre no disco"},
        {bv::db::err::ForeignJournal, "guarde-o"},
    };
    for (const auto& c : casos) {
        const auto texto = MotivoRecusaPlano(c.numero, QStringLiteral("/tmp/plano.plnx"));
        ASSERT_TRUE(texto.has_value()) << c.numero;
        EXPECT_TRUE(texto->contains(QString::fromUtf8(c.trecho))) << texto->toStdString();
        EXPECT_FALSE(texto->contains(QStringLiteral("apague"))) << texto->toStdString();
        EXPECT_FALSE(texto->contains(QStringLiteral("cabeçalho"))) << texto->toStdString();
    }
}

TEST_F(PlanoTeste, VerificaVersaoRecusaOQueNaoEPlanoDizendoPorque)
{
    struct Caso {
        const char* nome;
        ResultadoVersao esperado;
        const char* trecho; // part of the message shown, "" for none
    };
    const QString base = criaPlano(QStringLiteral("Base"));
    auto variante = [&](const QString& nome, const QString& sql) {
        const QString c = QDir(pasta.path()).filePath(nome);
        QFile::copy(base, c);
        if (!sql.isEmpty()) {
            auto bd = bv::db::Database::open(c, bv::db::OpenMode::Exclusive);
            bd.execute(sql);
        }
        return c;
    };
    variante(QStringLiteral("v10.plnx"), QString());
    variante(QStringLiteral("v11.plnx"), QStringLiteral("update Versao set versao = '11!'"));
    variante(QStringLiteral("v9.plnx"), QStringLiteral("update Versao set versao = '9!'"));
    variante(QStringLiteral("semversao.plnx"), QStringLiteral("drop table Versao"));
    variante(QStringLiteral("semlinha.plnx"), QStringLiteral("delete from Versao"));
    escreve(QDir(pasta.path()).filePath(QStringLiteral("texto.plnx")), "isto não é um banco de dados\n");
    escreve(QDir(pasta.path()).filePath(QStringLiteral("vazio.plnx")), QByteArray());

    const Caso casos[] = {
        {"v10.plnx", ResultadoVersao::Valido, ""},
        {"v11.plnx", ResultadoVersao::VersaoPosterior, "formato usado pelo Bravento 10!"},
        {"v9.plnx", ResultadoVersao::VersaoAnterior, "formato anterior"},
        {"semversao.plnx", ResultadoVersao::SemVersao, "versão"},
        {"semlinha.plnx", ResultadoVersao::SemVersao, "versão"},
        {"texto.plnx", ResultadoVersao::NaoEBanco, "banco de dados"},
        {"vazio.plnx", ResultadoVersao::Vazio, "vazio (0 bytes)"},
        {"naoexiste.plnx", ResultadoVersao::NaoEncontrado, "não foi encontrado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = QDir(pasta.path()).filePath(QString::fromLatin1(c.nome));
        const QByteArray antes = BytesArquivo(caminho);
        EXPECT_EQ(ClassificaArquivoPlano(caminho), c.esperado);
        prompt->caixas.clear();
        const bool ok = VerificaVersaoPlano(caminho, true);
        EXPECT_EQ(ok, c.esperado == ResultadoVersao::Valido);
        if (ok) {
            EXPECT_TRUE(prompt->caixas.isEmpty());
        } else {
            ASSERT_EQ(prompt->caixas.size(), 1);
            EXPECT_TRUE(prompt->caixas[0].texto.contains(QString::fromUtf8(c.trecho)))
                << prompt->caixas[0].texto.toStdString();
            EXPECT_EQ(prompt->caixas[0].icone, Icone::Critico);
        }
        prompt->caixas.clear();
        EXPECT_EQ(VerificaVersaoPlano(caminho, false), ok);
        EXPECT_TRUE(prompt->caixas.isEmpty());
        // The check only reads.
        EXPECT_EQ(BytesArquivo(caminho), antes);
    }
}

// A version field that names no format at all (damaged, or written by
// another program) is refused as such: never as a file of an older format,
// which an older program could open.
TEST_F(PlanoTeste, MarcaQueNaoEDeFormatoNenhumNaoEFormatoAnterior)
{
    const QString base = criaPlano(QStringLiteral("Base"));
    for (const char* marca : {"1e9", "abc", "-1", "10!x", ""}) {
        SCOPED_TRACE(marca);
        const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("marca.plnx"));
        QFile::remove(caminho);
        ASSERT_TRUE(QFile::copy(base, caminho));
        {
            auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
            bd.execute(QStringLiteral("update Versao set versao = '%1'").arg(QLatin1String(marca)));
        }
        EXPECT_NE(ClassificaArquivoPlano(caminho), ResultadoVersao::VersaoAnterior);
        prompt->caixas.clear();
        EXPECT_FALSE(VerificaVersaoPlano(caminho, true));
        ASSERT_EQ(prompt->caixas.size(), 1);
        const QString texto = prompt->caixas[0].texto;
        EXPECT_FALSE(texto.contains(QStringLiteral("anterior"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("indicação de versão"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("danificado"))) << texto.toStdString();
    }
}

TEST_F(PlanoTeste, SegundoProgramaRecebeEmUsoEOPrimeiroContinua)
{
    const QString caminho = criaPlano();
    auto plano = abre(caminho);
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // The second program: the check and an exclusive open both refuse.
        int codigo = ClassificaArquivoPlano(caminho) == ResultadoVersao::EmUso ? 0 : 1;
        try {
            bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
            codigo |= 2;
        } catch (const bv::db::Error& e) {
            if (e.number() != bv::db::err::TableLockedExclusive)
                codigo |= 4;
        }
        _exit(codigo);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    // The first program goes on working with its file.
    plano->setNome(QStringLiteral("ainda meu"));
    plano->Marca(TPlano::StatusModificado);
    EXPECT_TRUE(plano->Update());
    prompt->caixas.clear();
    EXPECT_FALSE(VerificaVersaoPlano(caminho, true));
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("em uso")));
}

// The plan this program holds stays held whatever else the program opens
// and closes on its file: a file dialog that reads the file to tell its
// type (the "Salvar Como" and "Abrir" dialogs do) closes a descriptor of
// it, and that once let go of every lock the program had on the plan. A
// second copy of the program, a process of its own, that then opens the
// plan is told it is in use, and the first goes on saving it.
TEST_F(PlanoTeste, PlanoContinuaEmUsoDepoisQueOProgramaLeOArquivo)
{
    if (const QByteArray segunda = qgetenv("BV_SEGUNDA_COPIA"); !segunda.isEmpty()) {
        // The second copy of the program.
        const QString caminho = QFile::decodeName(segunda);
        EXPECT_EQ(ClassificaArquivoPlano(caminho), ResultadoVersao::EmUso);
        try {
            bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
            ADD_FAILURE() << "the second copy took the plan";
        } catch (const bv::db::Error& e) {
            EXPECT_EQ(e.number(), bv::db::err::TableLockedExclusive);
        }
        return;
    }
    const QString caminho = criaPlano();
    auto plano = abre(caminho);
    EXPECT_FALSE(QMimeDatabase().mimeTypeForFile(caminho, QMimeDatabase::MatchContent).name().isEmpty());
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        f.read(100);
    }
    QProcess segunda;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("BV_SEGUNDA_COPIA"), caminho);
    segunda.setProcessEnvironment(ambiente);
    segunda.setProcessChannelMode(QProcess::MergedChannels);
    const ::testing::TestInfo* teste = ::testing::UnitTest::GetInstance()->current_test_info();
    segunda.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=") + QString::fromUtf8(teste->test_suite_name()) +
                   QLatin1Char('.') + QString::fromUtf8(teste->name())});
    ASSERT_TRUE(segunda.waitForFinished(60000));
    const QString saida = QString::fromLocal8Bit(segunda.readAll());
    EXPECT_EQ(segunda.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << saida.toStdString();
    plano->setNome(QStringLiteral("ainda meu"));
    plano->Marca(TPlano::StatusModificado);
    EXPECT_TRUE(plano->Update());
}
