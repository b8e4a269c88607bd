/*
 * Checks the path, folder and file helpers that the program uses for plans, backups and temporary
 * files, together with the dialogs that pick and validate them. Several tests change process-wide
 * state: the program folder, the temporary base and the remembered plans folder kept in QSettings
 * under "Pastas/Planos". Each test either clears that state first or puts the previous value back
 * at the end. Dialogs never open; PromptInstalado scripts the answers and records every box and
 * folder request, so the tests can check what the user would have seen.
 */
#include "ImpressaoQt.h"
#include "PromptRoteirizado.h"
#include "foundation/Pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Writes through QFile, whose WriteOnly mode truncates an existing file. The file is closed when f
// leaves scope, so the caller sees the data. A failed ASSERT here returns only from this helper,
// not from the calling test.
void escreve(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}
} // namespace

TEST(Pastas, PathAndNameHelpersActOnTheFileName)
{
    // nome is the last path component, semExtensao is the whole path with only the file name's
    // last extension cut, and pasta is the parent folder.
    struct {
        const char* caminho;
        const char* nome;
        const char* semExtensao;
        const char* pasta;
    } casos[] = {
        {"/home/ana/Planos/Loja.plnx", "Loja.plnx", "/home/ana/Planos/Loja", "/home/ana/Planos"},
        // A "." inside a folder name is never a cut.
        {"/dados/a.b/arquivo", "arquivo", "/dados/a.b/arquivo", "/dados/a.b"},
        {"Loja.plnx", "Loja.plnx", "Loja", ""},
        {"Loja", "Loja", "Loja", ""},
        {"/Loja.plnx", "Loja.plnx", "/Loja", "/"},
        {"/x/.oculto", ".oculto", "/x/.oculto", "/x"},
        {"/x/Loja.v2.plnx", "Loja.v2.plnx", "/x/Loja.v2", "/x"},
        {"", "", "", ""},
    };
    // For example, "/x/Loja.v2.plnx" loses only ".plnx". In "/x/.oculto" the leading dot is not an
    // extension. "/Loja.plnx" has "/" itself as its folder, while a bare name has an empty one.
    for (const auto& c : casos) {
        EXPECT_EQ(ExtraiNomeArquivo(c.caminho), c.nome) << c.caminho;
        EXPECT_EQ(RemoveExtensao(c.caminho), c.semExtensao) << c.caminho;
        EXPECT_EQ(PastaArquivo(c.caminho), c.pasta) << c.caminho;
    }
    // Only the enclosing double quotes go, and the inner blanks stay. A local path passes through
    // CaminhoDeRede unchanged.
    EXPECT_EQ(RemoveAspas("\"/a b/c\""), "/a b/c");
    EXPECT_EQ(RemoveAspas(""), "");
    EXPECT_EQ(CaminhoDeRede("/opt/bravento"), "/opt/bravento");
}

TEST(Pastas, RaizCaminho)
{
    // The expected roots are a drive letter alone, a UNC server plus share without the trailing
    // separator, or the server alone when no share follows. Forward-slash UNC paths work the same
    // way. An absolute POSIX path has "/" as its root, and a relative path has none.
    struct {
        const char* caminho;
        const char* raiz;
    } casos[] = {
        {"C:\\Planos", "C:"},
        {"\\\\srv\\share\\x", "\\\\srv\\share"},
        {"\\\\srv\\share\\", "\\\\srv\\share"},
        {"\\\\srv\\share", "\\\\srv\\share"},
        {"\\\\srv", "\\\\srv"},
        {"\\\\srv\\", "\\\\srv"},
        {"//srv/share/x", "//srv/share"},
        {"/home/ana", "/"},
        {"Planos/Loja.plnx", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RaizCaminho(c.caminho), c.raiz) << c.caminho;
}

// A title becomes a name that any common system takes as one file name.
TEST(Pastas, NomeArquivoDeTitulo)
{
    struct Caso {
        const char* titulo;
        const char* nome;
    };
    const Caso casos[] = {
        {"Título do Documento/Estudo/Projeto", "Título do Documento-Estudo-Projeto"},
        {"Padaria Pão Quente", "Padaria Pão Quente"},
        {"Lucros: 2027? \"Sim\" <ou> não | talvez*", "Lucros- 2027- -Sim- -ou- não - talvez-"},
        {"C:\\Planos\\Salão", "C--Planos-Salão"},
        {"  Plano Ltda.  ", "Plano Ltda"},
        {"linha\tnova\n", "linha nova"},
        {"...", "Plano"},
        {"", "Plano"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NomeArquivoDeTitulo(QString::fromUtf8(c.titulo), QStringLiteral("Plano")),
                  QString::fromUtf8(c.nome))
            << c.titulo;
}

// Three layouts are checked. A folder that holds Bin is itself the program folder, with the
// trailing slash dropped. A bin folder whose sibling share/bravento holds Bin resolves to that
// share folder. Any other folder is returned as given.
TEST(Pastas, ProgramFolderIsBesideBinOrTheInstalledShare)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    QDir r(raiz.path());
    r.mkpath("build/Bin");
    r.mkpath("usr/bin");
    r.mkpath("usr/share/bravento/Bin");
    r.mkpath("solto");
    EXPECT_EQ(ResolvePastaPrograma(raiz.path() + "/build/"), raiz.path() + "/build");
    // The expected value is canonicalPath, so links inside the temporary base are resolved in this
    // case only.
    EXPECT_EQ(ResolvePastaPrograma(raiz.path() + "/usr/bin"),
              QDir(raiz.path() + "/usr/share/bravento").canonicalPath());
    EXPECT_EQ(ResolvePastaPrograma(raiz.path() + "/solto"), raiz.path() + "/solto");

    // PastaPrograma is process-wide, so it is saved here and restored at the end for the other
    // tests.
    const QString anterior = PastaPrograma();
    DefinePastaPrograma(raiz.path() + "/build/");
    EXPECT_EQ(PastaPrograma(), raiz.path() + "/build");
    // PastaBin and PastaDocumentacao are fixed subfolders of whatever PastaPrograma currently
    // holds.
    EXPECT_EQ(PastaBin(), raiz.path() + "/build/Bin");
    EXPECT_EQ(PastaDocumentacao(), raiz.path() + "/build/Documentacao");
    DefinePastaPrograma(anterior);
}

TEST(Pastas, TemporaryFilesLiveInAPrivateFolderOfThisProgram)
{
    QTemporaryDir base;
    DefineBaseTemporaria(base.path());
    const QString pasta = PastaTemporaria();
    ASSERT_FALSE(pasta.isEmpty());
    // The private folder is created under the chosen base with a "bravento-" prefix, so copies
    // running at the same time do not share files.
    EXPECT_TRUE(pasta.startsWith(base.path() + "/bravento-"));
    EXPECT_EQ(PastaTemporaria(), pasta); // one folder for the whole run
    // ArquivoTemporario only builds "<name>.<n>" inside the private folder and creates nothing.
    EXPECT_EQ(ArquivoTemporario("Loja", 0), pasta + "/Loja.0");
    EXPECT_FALSE(QFile::exists(ArquivoTemporario("Loja", 0))); // nothing is touched

    escreve(ArquivoTemporario("Loja", 0), "a");
    escreve(ArquivoTemporario("Loja", 12), "b");
    escreve(ArquivoTemporario("Loja2", 0), "c");
    escreve(ArquivoTemporario("Loja[1]", 0), "d");
    escreve(pasta + "/Lojas.0", "e");
    // Another running copy has its own folder: never touched.
    QDir(base.path()).mkpath("bravento-outro");
    escreve(base.path() + "/bravento-outro/Loja.0", "f");

    // The plan name loses its extension, and only "Loja.<number>" files go. "Loja2.0", "Lojas.0"
    // and the other copy's folder survive.
    ApagaTemporarios("Loja.plnx");
    EXPECT_FALSE(QFile::exists(ArquivoTemporario("Loja", 0)));
    EXPECT_FALSE(QFile::exists(ArquivoTemporario("Loja", 12)));
    EXPECT_TRUE(QFile::exists(ArquivoTemporario("Loja2", 0)));
    EXPECT_TRUE(QFile::exists(pasta + "/Lojas.0"));
    EXPECT_TRUE(QFile::exists(base.path() + "/bravento-outro/Loja.0"));
    // Brackets in the name are taken literally, not as a wildcard character class.
    ApagaTemporarios("Loja[1].plnx");
    EXPECT_FALSE(QFile::exists(ArquivoTemporario("Loja[1]", 0)));

    // A new base drops the old private folder with its files.
    DefineBaseTemporaria(QString());
    EXPECT_FALSE(QDir(pasta).exists());
}

TEST(Pastas, FilesFoldersAndBackups)
{
    QTemporaryDir d;
    const QString vazio = d.filePath("vazio.plnx");
    const QString plano = d.filePath("Loja.plnx");
    escreve(vazio, "");
    escreve(plano, "dados");
    // ArquivoExiste trims surrounding blanks and is false for a zero-length file, a folder or a
    // missing path.
    EXPECT_FALSE(ArquivoExiste(vazio));
    EXPECT_TRUE(ArquivoExiste(plano));
    EXPECT_TRUE(ArquivoExiste("  " + plano + " "));
    EXPECT_FALSE(ArquivoExiste(d.path())); // a folder is not a file
    EXPECT_FALSE(ArquivoExiste(d.filePath("nada")));
    EXPECT_TRUE(PastaExisteDir(d.path()));
    // PastaExisteDir is true for an existing plain file as well. DriveExiste accepts an empty
    // path.
    EXPECT_TRUE(PastaExisteDir(plano));
    EXPECT_FALSE(PastaExisteDir(d.filePath("nada")));
    EXPECT_TRUE(DriveExiste(d.path()));
    EXPECT_TRUE(DriveExiste(""));
    EXPECT_FALSE(DriveExiste(d.filePath("nada")));

    // The backup goes beside the plan as "<name without extension>.Bak", and a later call
    // overwrites it.
    EXPECT_TRUE(CopiaBackup(plano));
    QFile bak(d.filePath("Loja.Bak"));
    ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
    EXPECT_EQ(bak.readAll(), "dados");
    bak.close();
    escreve(plano, "novos");
    EXPECT_TRUE(CopiaBackup(plano)); // replaces the older copy
    ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
    EXPECT_EQ(bak.readAll(), "novos");
    bak.close();
    const QStringList antes = QDir(d.path()).entryList(QDir::Files);
    // Given a file already named .bak, the call succeeds without writing anything. A missing
    // source fails, and the folder listing stays the same in both cases.
    EXPECT_TRUE(CopiaBackup(d.filePath("Loja.bak"))); // a backup has none
    EXPECT_FALSE(CopiaBackup(d.filePath("falta.plnx")));
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files), antes);
    // A copy that fails leaves the older backup as it was.
    QFile::remove(plano);
    // The source is gone, so the copy fails and the earlier backup keeps its content.
    EXPECT_FALSE(CopiaBackup(plano));
    ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
    EXPECT_EQ(bak.readAll(), "novos");
    bak.close();
}

// A backup copy whose name is a symbolic link (to a file in another folder)
// is written where the link points, and the link stays a link; nothing is
// left beside either.
TEST(Pastas, CopiaBackupPorUmaLigacaoGravaOArquivoQueElaNomeia)
{
    QTemporaryDir d, outra;
    const QString plano = d.filePath("Loja.plnx");
    const QString alvo = outra.filePath("Loja-copia.Bak");
    escreve(plano, "dados de hoje");
    escreve(alvo, "dados de ontem");
    ASSERT_TRUE(QFile::link(alvo, d.filePath("Loja.Bak")));
    EXPECT_TRUE(CopiaBackup(plano));
    EXPECT_TRUE(QFileInfo(d.filePath("Loja.Bak")).isSymLink());
    QFile bak(alvo);
    ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
    EXPECT_EQ(bak.readAll(), "dados de hoje");
    // Hidden entries are listed as well, so a leftover temporary or partial file in either folder
    // would change these lists.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Loja.Bak", "Loja.plnx"}));
    EXPECT_EQ(QDir(outra.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Loja-copia.Bak"});
}

TEST(Pastas, ValidaArquivoPlano)
{
    QTemporaryDir d;
    const QString existente = d.filePath("Loja.plnx");
    escreve(existente, "x");
    const QString novo = d.filePath("Novo.plnx");
    const QString pergunta =
        QString("O arquivo '%1' já existe. Deseja sobrescrevê-lo (este arquivo será apagado) ?")
            .arg(existente);
    {
        PromptInstalado p;
        // Three calls here show a box: the blank path, the missing folder, and a new file with the
        // third flag false. Both calls that return true show none, which gives the three boxes
        // checked below.
        EXPECT_FALSE(ValidaArquivoPlano("  ", false, true, false));
        EXPECT_FALSE(ValidaArquivoPlano(d.filePath("nada/x.plnx"), false, true, false));
        EXPECT_TRUE(ValidaArquivoPlano(novo, false, true, false));
        EXPECT_FALSE(ValidaArquivoPlano(novo, false, false, false));
        EXPECT_TRUE(ValidaArquivoPlano(existente, true, true, false)); // no box
        ASSERT_EQ(p->caixas.size(), 3);
        EXPECT_EQ(p->caixas[0].texto, "Informe o arquivo onde será gravado o plano de negócios.");
        EXPECT_EQ(p->caixas[1].texto, "Caminho inválido ou inexistente. Verifique.");
        EXPECT_EQ(p->caixas[2].texto, QString("O arquivo '%1' não existe.").arg(novo));
        for (const auto& c : p->caixas)
            EXPECT_EQ(c.titulo, "Atenção");
    }
    {
        PromptInstalado p;
        // The first call asks to overwrite with Sim/Não and gets Sim, so it returns true; the
        // second gets Não, so it returns false. The third asks again and gets Sim. The fourth
        // finds no scripted answer left, so its default No makes it false.
        p->respostas = {Resposta::Sim, Resposta::Nao, Resposta::Sim};
        EXPECT_TRUE(ValidaArquivoPlano(existente, false, true, false));
        EXPECT_FALSE(ValidaArquivoPlano(existente, false, true, false));
        EXPECT_TRUE(ValidaArquivoPlano(existente, true, true, true));
        // Dismissed: the default button answers (No when asking anyway).
        EXPECT_FALSE(ValidaArquivoPlano(existente, true, true, true));
        ASSERT_EQ(p->caixas.size(), 4);
        EXPECT_EQ(p->caixas[0].texto, pergunta);
        EXPECT_EQ(p->caixas[0].botoes, Botoes::SimNao);
    }
}

TEST(Pastas, SelecionaPasta)
{
    // Removes the remembered folder so that the documents folder is the fallback initial choice.
    QSettings(QStringLiteral("Quelmar"), QStringLiteral("BraventoX")).remove(QStringLiteral("Pastas/Planos"));
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QFileInfo(documentos).isDir());
    QTemporaryDir d;
    PromptInstalado p;
    // std::nullopt scripts a cancelled dialog. The third call returns d.path() followed by "/".
    p->pastas = {std::nullopt, std::nullopt, d.path() + "/", std::nullopt};
    // Cancelled: the given folder, less one trailing separator; a missing
    // folder is not offered as the initial choice, the documents folder is
    // (never the folder the program was started from).
    EXPECT_EQ(SelecionaPasta("Selecione um diretório.", "/nao/existe/"), "/nao/existe");
    EXPECT_EQ(SelecionaPasta("Selecione um diretório.", "/"), "/");
    // The dialog's answer also loses its trailing separator.
    EXPECT_EQ(SelecionaPasta("Selecione um diretório.", d.path()), d.path());
    EXPECT_EQ(SelecionaPasta("Selecione um diretório.", ""), "");
    // Each request records its title and the initial folder offered.
    ASSERT_EQ(p->pastasPedidas.size(), 4);
    EXPECT_EQ(p->pastasPedidas[0].first, "Selecione um diretório.");
    EXPECT_EQ(p->pastasPedidas[0].second, documentos);
    EXPECT_EQ(p->pastasPedidas[1].second, "/");
    EXPECT_EQ(p->pastasPedidas[2].second, d.path());
    EXPECT_EQ(p->pastasPedidas[3].second, documentos);
}

// A dialog opens in the folder given when it is one, else in the last
// folder the user chose plans in (also after the program is started again),
// else in the documents folder.
TEST(Pastas, PastaInicialEAUltimaUsada)
{
    QSettings(QStringLiteral("Quelmar"), QStringLiteral("BraventoX")).remove(QStringLiteral("Pastas/Planos"));
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QTemporaryDir d, outra;
    EXPECT_EQ(PastaInicial(d.path()), d.path());
    EXPECT_EQ(PastaInicial(QStringLiteral("/nao/existe")), documentos);
    EXPECT_EQ(PastaInicial(QString()), documentos);
    // LembraPasta stores the folder in QSettings, so the choice outlives the process.
    LembraPasta(outra.path());
    EXPECT_EQ(PastaInicial(QStringLiteral("/nao/existe")), outra.path());
    EXPECT_EQ(PastaInicial(d.path()), d.path());
    LembraPasta(QStringLiteral("/nao/existe")); // not a folder: the last one stays
    EXPECT_EQ(PastaInicial(QString()), outra.path());
    const QString lembrada = outra.path();
    // A remembered folder that no longer exists is skipped, and the documents folder is offered
    // instead.
    outra.remove();
    EXPECT_EQ(PastaInicial(QString()), documentos) << "a folder gone since: " << lembrada.toStdString();
}

TEST(Pastas, ResolucaoAdequada)
{
    // Both sides must reach the minimum: 1024 wide and 768 high.
    EXPECT_TRUE(ResolucaoAdequada(QSize(1024, 768)));
    EXPECT_FALSE(ResolucaoAdequada(QSize(1024, 767)));
    EXPECT_FALSE(ResolucaoAdequada(QSize(1023, 768)));
}
