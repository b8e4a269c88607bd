// Closing with the save question, saving, "save as" and the backup copy.
#include "ApoioApp.h"
#include "PlanoTeste.h"
#include "UsuarioComum.h"
#include "foundation/ArquivosRecentes.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QByteArray bytes(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString textoGravado(const QString& caminho, qint32 topico)
{
    auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
    return bv::db::asText(
        bd.scalar(QStringLiteral("select infval from Informacao where TopCod = ?"), {topico}));
}

constexpr auto Leitura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr auto Entrada = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
constexpr auto PastaGravavel = Leitura | Entrada | QFileDevice::WriteOwner;

// What this user may not write: the plan file itself, or the folder it is
// in, also when the plan is reached through a symbolic link in a folder the
// user may write.
enum class SemGravacao { Arquivo, Pasta, Ligacao };

// A plan made in a folder `nome` of its own under `raiz`, whose file or
// folder is then made read only; empty when it could not be made. For a
// link, the link's path in `raiz` (the folder is read only).
QString planoSemGravacao(const QDir& raiz, const QString& nome, SemGravacao onde)
{
    raiz.mkdir(nome);
    const QString pasta = raiz.filePath(nome);
    const QString arquivo = CriaPlanoTeste(pasta, nome + QStringLiteral(".plnx"));
    const bool arquivoSo = onde == SemGravacao::Arquivo;
    if (arquivo.isEmpty() ||
        !QFile::setPermissions(arquivo, arquivoSo ? Leitura : Leitura | QFileDevice::WriteOwner) ||
        !QFile::setPermissions(pasta, arquivoSo ? PastaGravavel : Leitura | Entrada))
        return QString();
    if (onde != SemGravacao::Ligacao)
        return arquivo;
    const QString ligacao = raiz.filePath(nome + QStringLiteral("-ligacao.plnx"));
    return QFile::link(arquivo, ligacao) ? ligacao : QString();
}
} // namespace

class FecharTeste : public AppTeste {
protected:
    void SetUp() override
    {
        AppTeste::SetUp();
        abrePlano(QStringLiteral("Fechar"));
    }
};

TEST_F(FecharTeste, SemMudancasNaoPergunta)
{
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_TRUE(prompt->caixas.isEmpty());
    EXPECT_FALSE(main->PlanoAberto());
    EXPECT_EQ(janelas.estado, EstadoInterface::SemPlano);
    EXPECT_FALSE(janelas.paineis);
    EXPECT_EQ(janelas.status.last(), QStringLiteral("Concluído."));
}

TEST_F(FecharTeste, CancelarMantemNaoDescartaSimGrava)
{
    const QByteArray original = bytes(caminho);
    const qint32 topico = editaTexto(QStringLiteral("Texto novo do topico"));

    prompt->respostas.push_back(Resposta::Cancelar);
    EXPECT_FALSE(main->PlanoFechar());
    EXPECT_TRUE(main->PlanoAberto());
    EXPECT_TRUE(janelas.paineis);
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].texto,
              QStringLiteral("Foram efetuadas modificações nos dados deste plano. Deseja gravá-lo ?"));
    EXPECT_EQ(prompt->caixas[0].botoes, Botoes::SimNaoCancelar);

    prompt->respostas.push_back(Resposta::Sim);
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_FALSE(main->PlanoAberto());
    EXPECT_NE(bytes(caminho), original);
    EXPECT_TRUE(textoGravado(caminho, topico).contains(QStringLiteral("Texto novo do topico")));

    // Reopened, changed again, and the changes discarded.
    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    editaTexto(QStringLiteral("Descartado"));
    const QByteArray salvo = bytes(caminho);
    prompt->respostas.push_back(Resposta::Nao);
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_EQ(bytes(caminho), salvo);
    EXPECT_FALSE(textoGravado(caminho, topico).contains(QStringLiteral("Descartado")));
}

TEST_F(FecharTeste, BackupSoDoArquivoFechado)
{
    ASSERT_TRUE(main->Plano()->Backup());
    const QString bak = caminho.left(caminho.size() - 5) + QStringLiteral(".Bak");
    editaTexto(QStringLiteral("Mudança"));
    prompt->respostas.push_back(Resposta::Cancelar);
    EXPECT_FALSE(main->PlanoFechar());
    EXPECT_FALSE(QFile::exists(bak));

    prompt->respostas.push_back(Resposta::Sim);
    EXPECT_TRUE(main->PlanoFechar());
    ASSERT_TRUE(QFile::exists(bak));
    EXPECT_EQ(bytes(bak), bytes(caminho));
    EXPECT_FALSE(QFile::exists(bak + QStringLiteral(".tmp")));
    // The copy is a plan file that opens.
    EXPECT_NO_THROW(bv::db::Database::open(bak, bv::db::OpenMode::ReadOnly));
}

// A close with nothing changed since the last backup copy leaves that copy
// as it is: a large plan is not read and copied again at every close. A
// save, a touch, or a write whose time was put back, make the next close
// copy the file again.
TEST_F(FecharTeste, BackupSoDepoisDeUmaMudancaDesdeACopia)
{
    ASSERT_TRUE(main->Plano()->Backup());
    const QString bak = caminho.left(caminho.size() - 5) + QStringLiteral(".Bak");
    const auto copiaFeita = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(bak).constData(), &st), 0);
        return std::make_pair(st.st_ino, st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec);
    };
    const qint32 topico = editaTexto(QStringLiteral("Mudança"));
    prompt->respostas.push_back(Resposta::Sim);
    ASSERT_TRUE(main->PlanoFechar());
    ASSERT_TRUE(bytes(bak) == bytes(caminho));
    auto copia = copiaFeita();
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
        EXPECT_TRUE(main->PlanoFechar());
        EXPECT_EQ(copiaFeita(), copia);
        EXPECT_TRUE(bytes(bak) == bytes(caminho));
    }
    const auto outroPrograma = [](const QString& programa, const QStringList& argumentos) {
        EXPECT_EQ(QProcess::execute(programa, argumentos), 0) << programa.toStdString();
    };
    const QString hora = caminho + QStringLiteral(".hora");
    const struct {
        const char* nome;
        std::function<void()> mudanca;
    } casos[] = {
        {"saved",
         [&] {
             ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
             ASSERT_EQ(editaTexto(QStringLiteral(" e mais")), topico);
             ASSERT_TRUE(main->PlanoSalvar());
             ASSERT_TRUE(main->PlanoFechar());
         }},
        {"touch", [&] { outroPrograma(QStringLiteral("touch"), {caminho}); }},
        {"a page written again, its time put back",
         [&] {
             outroPrograma(QStringLiteral("touch"), {QStringLiteral("-r"), caminho, hora});
             outroPrograma(QStringLiteral("dd"),
                           {QStringLiteral("status=none"), QStringLiteral("if=") + caminho,
                            QStringLiteral("of=") + caminho, QStringLiteral("bs=4096"),
                            QStringLiteral("count=1"), QStringLiteral("skip=1"), QStringLiteral("seek=1"),
                            QStringLiteral("conv=notrunc")});
             outroPrograma(QStringLiteral("touch"), {QStringLiteral("-r"), hora, caminho});
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.mudanca();
        ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
        EXPECT_TRUE(main->PlanoFechar());
        EXPECT_NE(copiaFeita(), copia);
        EXPECT_TRUE(bytes(bak) == bytes(caminho));
        copia = copiaFeita();
    }
    EXPECT_TRUE(textoGravado(bak, topico).contains(QStringLiteral(" e mais")));
}

TEST_F(FecharTeste, SalvarComoGravaTudoNoNovoESegueComEle)
{
    const qint32 topico = editaTexto(QStringLiteral("Somente no novo"));
    const QByteArray antigo = bytes(caminho);
    const QString novo = pasta.filePath(QStringLiteral("Copia.plnx"));
    janelas.arquivos.push_back(novo);
    main->PlanoSalvarComo();
    EXPECT_EQ(main->Plano()->Path(), novo);
    EXPECT_EQ(CaminhoArquivoRecente(1), novo);
    EXPECT_EQ(bytes(caminho), antigo);
    EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    const long linhas = main->Sumario()->Count();
    ASSERT_TRUE(main->PlanoFechar());
    EXPECT_EQ(contaLinhas(novo, QStringLiteral("Informacao")), linhas);
    EXPECT_EQ(contaLinhas(novo, QStringLiteral("Plano")), 1);
    EXPECT_EQ(contaLinhas(novo, QStringLiteral("Anotacao")), 1);
    EXPECT_TRUE(textoGravado(novo, topico).contains(QStringLiteral("Somente no novo")));
    EXPECT_FALSE(textoGravado(caminho, topico).contains(QStringLiteral("Somente no novo")));
}

TEST_F(FecharTeste, SalvarComoQueFalhaMantemArquivoEStatus)
{
    editaTexto(QStringLiteral("Pendente"));
    const StatusObjeto status = main->Plano()->Status();
    const QByteArray antigo = bytes(caminho);
    // A folder that does not exist cannot take the new file.
    janelas.arquivos.push_back(pasta.filePath(QStringLiteral("nao/existe/Copia.plnx")));
    main->PlanoSalvarComo();
    EXPECT_EQ(main->Plano()->Path(), caminho);
    EXPECT_EQ(main->Plano()->Status(), status);
    EXPECT_EQ(bytes(caminho), antigo);
    EXPECT_EQ(CaminhoArquivoRecente(1), caminho);
    // It goes on working with the old file.
    prompt->respostas.push_back(Resposta::Sim);
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_NE(bytes(caminho), antigo);
}

// A name typed without the extension names another file once ".plnx" is
// added: an existing one is replaced only after the question.
TEST_F(FecharTeste, SalvarComoSemExtensaoPerguntaAntesDeSubstituir)
{
    editaTexto(QStringLiteral("Pendente"));
    const QString existente = pasta.filePath(QStringLiteral("Copia.plnx"));
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plano de outra pessoa");
    }
    janelas.arquivos.push_back(pasta.filePath(QStringLiteral("Copia")));
    prompt->caixas.clear();
    prompt->respostas.push_back(Resposta::Nao);
    main->PlanoSalvarComo();
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("já existe")));
    EXPECT_EQ(main->Plano()->Path(), caminho);
    EXPECT_EQ(bytes(existente), QByteArray("plano de outra pessoa"));

    janelas.arquivos.push_back(pasta.filePath(QStringLiteral("Copia")));
    prompt->respostas.push_back(Resposta::Sim);
    main->PlanoSalvarComo();
    EXPECT_EQ(main->Plano()->Path(), existente);
    EXPECT_NE(bytes(existente), QByteArray("plano de outra pessoa"));
}

// "Salvar Como" onto the name of a symbolic link writes where the link
// points, as a plain save through it does: the link stays a link, the file
// it names gets the plan, and every later save goes there too.
TEST_F(FecharTeste, SalvarComoNumaLigacaoGravaNoArquivoApontado)
{
    enum class Aberto {
        OutroPlano,  // another plan, saved as onto the link
        PeloArquivo, // the file the link names, saved as onto the link
        PelaLigacao, // through the link, whose file another program then copied over
    };
    const struct {
        const char* nome;
        Aberto aberto;
    } casos[] = {
        {"OutroPlano", Aberto::OutroPlano},
        {"PeloArquivo", Aberto::PeloArquivo},
        {"PelaLigacao", Aberto::PelaLigacao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        // The file in a folder of its own, the link in the plans' folder.
        const QString alvos = pasta.filePath(nome + QStringLiteral("-alvos"));
        ASSERT_TRUE(QDir().mkpath(alvos));
        const QString alvo = CriaPlanoTeste(alvos, nome + QStringLiteral(".plnx"));
        ASSERT_FALSE(alvo.isEmpty());
        const QString ligacao = pasta.filePath(nome + QStringLiteral("-ligacao.plnx"));
        ASSERT_TRUE(QFile::link(alvo, ligacao));

        const QString aberto = c.aberto == Aberto::OutroPlano    ? criaPlano(nome + QStringLiteral("-aberto"))
                               : c.aberto == Aberto::PeloArquivo ? alvo
                                                                 : ligacao;
        ASSERT_TRUE(main->PlanoAbrir(aberto));
        const qint32 topico = editaTexto(QStringLiteral("Gravado pela ligacao"));
        prompt->caixas.clear();
        janelas.arquivos.push_back(ligacao);
        if (c.aberto == Aberto::PelaLigacao) {
            // As cp does through the link: the file it names, written anew.
            const QString outro = criaPlano(nome + QStringLiteral("-outro"));
            // Another plan, not a copy of the same bytes: a fresh plan's file is
            // byte for byte another fresh plan's.
            bv::db::Database::open(outro, bv::db::OpenMode::Exclusive)
                .execute(QStringLiteral("create table OutroPrograma (x)"));
            QFile f(ligacao);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes(outro)), QFileInfo(outro).size());
            f.close();
            ASSERT_TRUE(main->Plano()->ArquivoSubstituido());
            EXPECT_TRUE(main->PlanoSalvar());
            EXPECT_EQ(caixas().size(), 1); // the word about the other program
        } else {
            EXPECT_TRUE(main->PlanoSalvarComo());
            EXPECT_TRUE(caixas().isEmpty()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_TRUE(janelas.arquivos.empty());
        EXPECT_EQ(main->Plano()->Path(), c.aberto == Aberto::PeloArquivo ? alvo : ligacao);
        EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
        EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
        EXPECT_EQ(QFileInfo(ligacao).symLinkTarget(), alvo);

        // Saved again, without a word, into the same file.
        editaTexto(QStringLiteral(" e depois"));
        prompt->caixas.clear();
        EXPECT_TRUE(main->PlanoSalvar());
        EXPECT_TRUE(caixas().isEmpty());
        EXPECT_TRUE(main->PlanoFechar());
        EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
        EXPECT_TRUE(textoGravado(alvo, topico).contains(QStringLiteral("Gravado pela ligacao e depois")));
        // Nothing of the save is left beside the file or the link.
        for (const QString& pastaVista : {alvos, pasta.path()})
            for (const QString& f : QDir(pastaVista).entryList(QDir::Files | QDir::Hidden | QDir::System))
                EXPECT_FALSE(f.endsWith(QStringLiteral(".novo")) || f.endsWith(QStringLiteral("-journal")))
                    << f.toStdString();
        for (const RelatorioErro& e : prompt->erros)
            ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
        prompt->erros.clear();
    }
}

// "Salvar Como" onto another name of the plan's own file (a hard link made
// with ln) writes the plan there: that file is held by this plan, by no
// other program, and nothing says it is in use. The plan goes on under the
// new name; the name it was opened by keeps the file as it was before,
// since a save never writes into a file in place.
TEST_F(FecharTeste, SalvarComoNoutroNomeDoProprioArquivoGravaNele)
{
    const QString outroNome = pasta.filePath(QStringLiteral("Fechar-outro-nome.plnx"));
    ASSERT_EQ(::link(QFile::encodeName(caminho).constData(), QFile::encodeName(outroNome).constData()), 0);
    const QByteArray antes = bytes(caminho);
    const qint32 topico = editaTexto(QStringLiteral("Gravado no outro nome"));
    prompt->caixas.clear();
    janelas.arquivos.push_back(outroNome);
    EXPECT_TRUE(main->PlanoSalvarComo());
    EXPECT_TRUE(caixas().isEmpty()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
    for (const RelatorioErro& e : prompt->erros)
        ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
    EXPECT_EQ(main->Plano()->Path(), outroNome);
    EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_TRUE(textoGravado(outroNome, topico).contains(QStringLiteral("Gravado no outro nome")));
    EXPECT_EQ(bytes(caminho), antes);
}

// A backup copy that cannot be made is said in a box, with the name it
// should have had, not only in the status bar.
TEST_F(FecharTeste, CopiaDeSegurancaQueNaoPodeSerFeitaDizPorQue)
{
    ASSERT_TRUE(main->Plano()->Backup());
    const QString bak = caminho.left(caminho.size() - 5) + QStringLiteral(".Bak");
    // A folder holds the copy's name.
    ASSERT_TRUE(QDir().mkpath(bak + QStringLiteral("/ocupado")));
    prompt->caixas.clear();
    janelas.status.clear();
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_FALSE(main->PlanoAberto());
    ASSERT_EQ(caixas().size(), 1);
    EXPECT_TRUE(caixas()[0].texto.startsWith(
        QStringLiteral("Não foi possível criar a cópia de segurança do plano em [%1].").arg(bak)))
        << caixas()[0].texto.toStdString();
    EXPECT_TRUE(
        janelas.status.contains(QStringLiteral("Não foi possível criar a cópia de segurança do plano.")));
    EXPECT_TRUE(QFileInfo(bak + QStringLiteral("/ocupado")).isDir());
    EXPECT_FALSE(QFile::exists(bak + QStringLiteral(".tmp")));
}

TEST_F(FecharTeste, FecharSemPlanoRespondeVerdadeiro)
{
    ASSERT_TRUE(main->PlanoFechar());
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_EQ(janelas.estado, EstadoInterface::SemPlano);
}

TEST_F(FecharTeste, SalvarComTelaDeEntradaAtualNaoDeixaOPlanoModificado)
{
    TSumario* s = main->Sumario();
    int e = 0;
    for (long k = 1; k <= s->Count() && !e; ++k)
        if (s->Item(k)->Classe() == ClasseTopico::EntradaDados)
            e = static_cast<int>(k);
    ASSERT_GT(e, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(e));
    main->EventoEdicao_Change(); // the screen was activated
    EXPECT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    ASSERT_TRUE(main->PlanoSalvar());
    EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    // The screen still writes back when it is left.
    EXPECT_FALSE(main->ItemAtual()->Sincronizado());
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_TRUE(prompt->caixas.isEmpty());
}

TEST_F(FecharTeste, TextoGravadoVoltaNumaNovaAbertura)
{
    const qint32 topico = editaTexto(QStringLiteral("Texto que volta"));
    int posicao = main->ItemAtual()->OrdemSumario();
    prompt->respostas.push_back(Resposta::Sim);
    ASSERT_TRUE(main->PlanoFechar());
    ASSERT_TRUE(textoGravado(caminho, topico).contains(QStringLiteral("Texto que volta")));

    // Another application object, as in a new run of the program.
    JanelasTeste outras;
    auto outro = std::make_unique<TMain>();
    outro->DefineJanelas(&outras);
    outro->SetBDBravento(
        bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly));
    outro->load();
    main.reset();
    ASSERT_TRUE(outro->PlanoAbrirRecentFile(caminho));
    ASSERT_TRUE(outro->NavegadorMoverPara(posicao));
    EXPECT_TRUE(outras.texto.toPlainText().contains(QStringLiteral("Texto que volta")))
        << outro->ItemAtual()->Valor().toString().left(200).toStdString();
}

// A plan whose file, or the folder it is in, this user may not write: it
// opens for reading, saying so; typing goes on as in any plan; a save says
// why in a plain box and asks for another file, and nothing typed is lost
// while no file takes it. The file itself is never written.
TEST_F(AppTeste, PlanoSemPermissaoDeGravacaoAbreParaLeituraEGravaEmOutroArquivo)
{
    if (RodouComoUsuarioComum())
        return;
    struct Caso {
        const char* nome;
        SemGravacao onde;
    };
    const Caso casos[] = {
        {"ArquivoSomenteLeitura", SemGravacao::Arquivo},
        {"PastaSomenteLeitura", SemGravacao::Pasta},
        {"LigacaoParaPastaSomenteLeitura", SemGravacao::Ligacao},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        const QString somenteLeitura = pasta.filePath(nome);
        const QString arquivo = planoSemGravacao(QDir(pasta.path()), nome, c.onde);
        ASSERT_FALSE(arquivo.isEmpty());
        const QByteArray antes = bytes(arquivo);
        prompt->caixas.clear();

        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        ASSERT_EQ(caixas().size(), 1);
        EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("não permite gravação")));
        EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("somente para leitura")));
        const qint32 topico = editaTexto(QStringLiteral("Digitado num plano que este usuario nao grava"));
        ASSERT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));

        // "Salvar": the plain word, then the dialog; cancelled, the plan
        // stays open with what was typed.
        prompt->caixas.clear();
        janelas.arquivos.push_back(std::nullopt);
        EXPECT_FALSE(main->PlanoSalvar());
        ASSERT_EQ(caixas().size(), 1);
        EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("escolha a seguir outro arquivo")));
        ASSERT_TRUE(main->PlanoAberto());
        EXPECT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));

        // The same file, or another in the same folder, cannot take it.
        prompt->caixas.clear();
        const QString naMesmaPasta = QDir(somenteLeitura).filePath(QStringLiteral("Outro.plnx"));
        janelas.arquivos.push_back(c.onde == SemGravacao::Pasta ? naMesmaPasta : arquivo);
        EXPECT_FALSE(main->PlanoSalvar());
        ASSERT_EQ(caixas().size(), 2);
        EXPECT_TRUE(
            caixas()[1].texto.contains(QStringLiteral("não permite gravação, e o plano não foi gravado")));
        EXPECT_EQ(main->Plano()->Path(), arquivo);
        EXPECT_FALSE(QFile::exists(naMesmaPasta));

        // Another folder takes it, and the plan goes on there.
        const QString novo = pasta.filePath(nome + QStringLiteral("-copia.plnx"));
        janelas.arquivos.push_back(novo);
        EXPECT_TRUE(main->PlanoSalvar());
        EXPECT_EQ(main->Plano()->Path(), novo);
        EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
        // Saved there from now on, without a word.
        editaTexto(QStringLiteral(" e mais "));
        prompt->caixas.clear();
        EXPECT_TRUE(main->PlanoSalvar());
        EXPECT_TRUE(caixas().isEmpty());
        EXPECT_TRUE(main->PlanoFechar());
        EXPECT_TRUE(textoGravado(novo, topico).contains(QStringLiteral("que este usuario nao grava")));
        EXPECT_EQ(bytes(arquivo), antes);
        EXPECT_TRUE(janelas.arquivos.empty());
        for (const RelatorioErro& e : prompt->erros)
            ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
        QFile::setPermissions(somenteLeitura, PastaGravavel);
    }
}

// A plan opened for reading is closed as it was found: no backup copy is
// written beside a file this user may not write (in a folder that refuses
// it, the close used to end on "could not make the backup copy").
TEST_F(AppTeste, PlanoSemPermissaoDeGravacaoFechaSemCopiaDeSeguranca)
{
    if (RodouComoUsuarioComum())
        return;
    struct Caso {
        const char* nome;
        SemGravacao onde;
        bool digita; // something typed, and "Não" to the save question
    };
    const Caso casos[] = {
        {"ArquivoSemMudanca", SemGravacao::Arquivo, false},
        {"ArquivoDescartado", SemGravacao::Arquivo, true},
        {"PastaSemMudanca", SemGravacao::Pasta, false},
        {"PastaDescartado", SemGravacao::Pasta, true},
        {"LigacaoDescartado", SemGravacao::Ligacao, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        const QString somenteLeitura = pasta.filePath(nome);
        const QString arquivo = planoSemGravacao(QDir(pasta.path()), nome, c.onde);
        ASSERT_FALSE(arquivo.isEmpty());
        const QByteArray antes = bytes(arquivo);

        ASSERT_TRUE(main->PlanoAbrir(arquivo));
        ASSERT_TRUE(main->Plano()->Backup());
        if (c.digita) {
            editaTexto(QStringLiteral("Lido e deixado"));
            prompt->respostas.push_back(Resposta::Nao);
        }
        janelas.status.clear();
        EXPECT_TRUE(main->PlanoFechar());
        EXPECT_FALSE(main->PlanoAberto());
        EXPECT_EQ(QDir(somenteLeitura).entryList(QDir::Files), QStringList{nome + QStringLiteral(".plnx")});
        ASSERT_FALSE(janelas.status.isEmpty());
        EXPECT_EQ(janelas.status.last(), QStringLiteral("Concluído."));
        EXPECT_EQ(bytes(arquivo), antes);
        EXPECT_TRUE(prompt->respostas.empty());
        QFile::setPermissions(somenteLeitura, PastaGravavel);
    }
}

// Closed with changes, the plan asks the save question; "Sim" takes the
// same road to another file.
TEST_F(AppTeste, PlanoSemPermissaoDeGravacaoFechadoComMudancasGravaEmOutroArquivo)
{
    if (RodouComoUsuarioComum())
        return;
    const QString arquivo = criaPlano(QStringLiteral("Leitura"));
    ASSERT_TRUE(QFile::setPermissions(arquivo, QFileDevice::ReadOwner));
    ASSERT_TRUE(main->PlanoAbrir(arquivo));
    const qint32 topico = editaTexto(QStringLiteral("Guardado ao fechar"));
    const QString novo = pasta.filePath(QStringLiteral("Guardado.plnx"));
    prompt->caixas.clear();
    prompt->respostas.push_back(Resposta::Sim);
    janelas.arquivos.push_back(novo);
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_FALSE(main->PlanoAberto());
    ASSERT_EQ(caixas().size(), 2);
    EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("Deseja gravá-lo")));
    EXPECT_TRUE(caixas()[1].texto.contains(QStringLiteral("não permite gravação")));
    EXPECT_TRUE(textoGravado(novo, topico).contains(QStringLiteral("Guardado ao fechar")));
    EXPECT_TRUE(prompt->erros.isEmpty());
}

// A plan that another program left in write-ahead-log mode, with its last
// commit still in the log beside it, in a folder this user may not write:
// the plan opens for reading only, with that commit, and neither the file
// nor its log is written (the opening said "Erro de disco ou de rede"
// before).
TEST_F(AppTeste, PlanoEmModoWalNumaPastaSemGravacaoAbreParaLeitura)
{
    if (RodouComoUsuarioComum())
        return;
    const QString somenteLeitura = pasta.filePath(QStringLiteral("Wal"));
    ASSERT_TRUE(QDir().mkpath(somenteLeitura));
    const QString arquivo = CriaPlanoTeste(somenteLeitura, QStringLiteral("Wal.plnx"));
    ASSERT_FALSE(arquivo.isEmpty());
    // The other program dies with its commit in the log.
    const pid_t outro = fork();
    ASSERT_GE(outro, 0);
    if (outro == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(QFile::encodeName(arquivo).constData(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA journal_mode=WAL; UPDATE Plano SET Plnnom = 'Gravado no registro';", nullptr,
                         nullptr, nullptr) != SQLITE_OK)
            _exit(1);
        _exit(0);
    }
    int fim = 0;
    ASSERT_EQ(waitpid(outro, &fim, 0), outro);
    ASSERT_EQ(WEXITSTATUS(fim), 0);
    const QString registro = arquivo + QStringLiteral("-wal");
    ASSERT_GT(QFileInfo(registro).size(), 0);
    QFile::remove(arquivo + QStringLiteral("-shm"));
    ASSERT_TRUE(QFile::setPermissions(somenteLeitura, Leitura | Entrada));
    const QByteArray antes = bytes(arquivo);
    const QByteArray registroAntes = bytes(registro);

    prompt->caixas.clear();
    ASSERT_TRUE(main->PlanoAbrir(arquivo));
    EXPECT_TRUE(main->Plano()->SomenteLeitura());
    EXPECT_EQ(main->Plano()->Nome(), QStringLiteral("Gravado no registro"));
    ASSERT_EQ(caixas().size(), 1) << textosCaixas().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(caixas()[0].texto.contains(QStringLiteral("somente para leitura")));
    EXPECT_TRUE(main->PlanoFechar());
    EXPECT_EQ(bytes(arquivo), antes);
    EXPECT_EQ(bytes(registro), registroAntes);
    for (const RelatorioErro& e : prompt->erros)
        ADD_FAILURE() << e.numeroAviso.toStdString() << ": " << e.mensagem.toStdString();
    QFile::setPermissions(somenteLeitura, PastaGravavel);
}
