// A program killed while it saves a plan: the plan opens again, through the
// format check and the exclusive open, in the state of its last complete
// save or of the save that was under way, never a mix of both.
#include "AcaoNaEscrita.h"
#include "ApoioPlano.h"
#include "UsuarioComum.h"
#include "model/mdlVersaoPlano.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <optional>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Natureza = EstadoItemPlano::Natureza;

namespace {

constexpr int TopicosTexto = 4;
constexpr int TamanhoTexto = 16 * 1024;

// The text every topic holds after save number g.
QString textoGeracao(int g)
{
    return QStringLiteral("g%1 ").arg(g) + QString(TamanhoTexto, QLatin1Char('x'));
}

int geracao(const QString& nome)
{
    return nome.startsWith(QLatin1Char('g')) ? nome.mid(1).toInt() : -1;
}

// The writes of a saving program to its plan file, watched from the parent:
// a count of the writes begun, whether one was under way when the program
// died, and the write at which it dies, halfway through its page. It lives
// in memory the child shares with the parent, which reads it after the kill.
struct EscritasDoPlano {
    std::atomic<int> iniciadas{0};
    std::atomic<int> emCurso{0};
    int morreNa = 0; // 0: the watch never kills
    int sai = 0;     // when not 0: the saving program ends after this generation
    // When not empty: right before it dies, another program renames this
    // file over the one in `sobre`.
    char renomeia[1024] = {};
    char sobre[1024] = {};
};

// The watch over the plan file's writes, installed in the child before it
// opens the plan: it counts them, and at the one it dies at it writes half
// its page and kills the program.
int vigiaEscrita(EscritasDoPlano* escritas, const AcaoNaEscrita::Escrita& e)
{
    escritas->emCurso = 1;
    if (++escritas->iniciadas == escritas->morreNa) {
        if (escritas->renomeia[0])
            ::rename(escritas->renomeia, escritas->sobre);
        e.escreve(e.tamanho / 2);
        raise(SIGKILL);
    }
    const int rc = e.escreve();
    escritas->emCurso = 0;
    return rc;
}

// The saving program, in a child process: it opens the plan and saves new
// generations of its name and topic texts until it dies, writing "p" to
// `fd` once the plan is open and each generation number once committed.
// `aoGravarPlanilha`, when given, runs inside the save, after the texts;
// `escritas`, when given, watches the writes to the plan file.
[[noreturn]] void gravaAteMorrer(const QString& caminho, int fd, int paginasCache,
                                 std::function<void()> aoGravarPlanilha, EscritasDoPlano* escritas)
{
    std::optional<AcaoNaEscrita> vigia;
    if (escritas)
        vigia.emplace([escritas](const AcaoNaEscrita::Escrita& e) { return vigiaEscrita(escritas, e); });
    TPlano plano;
    plano.setBDPlano(bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive));
    if (!plano.CarregaArquivo())
        _exit(3);
    if (paginasCache > 0)
        plano.BDPlano().execute(QStringLiteral("pragma cache_size = %1").arg(paginasCache));
    // A killed process loses nothing that it handed to the system: the disk
    // flushes, which only matter when the machine itself stops, are skipped
    // to keep the kills many and the test short. The journal is written
    // before the file all the same.
    plano.BDPlano().execute(QStringLiteral("pragma synchronous = off"));
    SumarioTeste sumario;
    plano.DefineSumario(&sumario);
    std::vector<EstadoItemPlano*> textos;
    for (int codigo = 1; codigo <= TopicosTexto; ++codigo) {
        EstadoItemPlano& e = sumario.adiciona();
        if (!e.carrega(plano, codigo, Natureza::Texto))
            _exit(4);
        textos.push_back(&e);
    }
    if (aoGravarPlanilha) {
        plano.DefineLeitorEntradaDados([aoGravarPlanilha]() -> std::optional<QString> {
            aoGravarPlanilha();
            return QString();
        });
        EstadoItemPlano& planilha = sumario.adiciona();
        planilha.criaNovo(plano, TopicosTexto + 1, Natureza::Planilha, StatusTopico::EmEdicao);
        planilha.setStatusEdicao(StatusTopico::Concluido);
    }
    if (write(fd, "p", 1) != 1)
        _exit(5);
    for (int g = geracao(plano.Nome()) + 1;; ++g) {
        for (EstadoItemPlano* e : textos) {
            e->setValor(textoGeracao(g));
            e->setStatus(e->Status() | TPlano::StatusModificado);
        }
        plano.setNome(QStringLiteral("g%1").arg(g));
        plano.Marca(TPlano::StatusModificado);
        if (!plano.Update())
            _exit(6);
        const QByteArray linha = QByteArray::number(g) + '\n';
        if (write(fd, linha.constData(), static_cast<size_t>(linha.size())) != linha.size())
            _exit(7);
        if (escritas && escritas->sai == g)
            _exit(0);
    }
}

class QuedaGravacao : public PlanoTeste {
protected:
    void SetUp() override
    {
        PlanoTeste::SetUp();
        caminho = criaPlano();
        auto plano = abre(caminho);
        SumarioTeste sumario;
        plano->DefineSumario(&sumario);
        for (int codigo = 1; codigo <= TopicosTexto; ++codigo) {
            EstadoItemPlano& e = sumario.adiciona();
            e.criaNovo(*plano, codigo, Natureza::Texto, StatusTopico::EmEdicao);
            e.setValor(textoGeracao(0));
            e.setStatusEdicao(StatusTopico::Concluido);
        }
        plano->setNome(QStringLiteral("g0"));
        ASSERT_TRUE(plano->Update());
        void* compartilhada = mmap(nullptr, sizeof(EscritasDoPlano), PROT_READ | PROT_WRITE,
                                   MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(compartilhada, MAP_FAILED);
        escritas = new (compartilhada) EscritasDoPlano;
    }
    void TearDown() override
    {
        if (escritas)
            munmap(escritas, sizeof(EscritasDoPlano));
        PlanoTeste::TearDown();
    }

    // Starts the saving program; answers its pid and the pipe's read end
    // once the plan is open in it.
    std::pair<pid_t, int> iniciaGravador(int paginasCache, std::function<void()> aoGravarPlanilha = {},
                                         bool vigiado = false)
    {
        int canal[2];
        if (pipe(canal) != 0)
            return {-1, -1};
        const pid_t filho = fork();
        if (filho == 0) {
            close(canal[0]);
            gravaAteMorrer(caminho, canal[1], paginasCache, std::move(aoGravarPlanilha),
                           vigiado ? escritas : nullptr);
        }
        close(canal[1]);
        char pronto = 0;
        if (filho < 0 || read(canal[0], &pronto, 1) != 1 || pronto != 'p') {
            close(canal[0]);
            return {-1, -1};
        }
        return {filho, canal[0]};
    }

    // The last generation the dead saving program reported as committed.
    static int ultimaConfirmada(int fd, int anterior)
    {
        QByteArray tudo;
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0)
            tudo.append(buf, n);
        close(fd);
        const QList<QByteArray> linhas = tudo.split('\n');
        for (qsizetype i = linhas.size() - 1; i >= 0; --i)
            if (!linhas[i].isEmpty())
                return linhas[i].toInt();
        return anterior;
    }

    // Opens the plan as the program does and answers the one generation it
    // holds throughout, or -1 (with the test failed) when it is not openable
    // or mixes two saves.
    int geracaoNoArquivo()
    {
        prompt->caixas.clear();
        EXPECT_EQ(ClassificaArquivoPlano(caminho), ResultadoVersao::Valido);
        if (!VerificaVersaoPlano(caminho, true)) {
            ADD_FAILURE() << (prompt->caixas.isEmpty() ? std::string()
                                                       : prompt->caixas[0].texto.toStdString());
            return -1;
        }
        auto plano = abre(caminho);
        if (!plano->carregado())
            return -1;
        bv::db::Database bd = plano->BDPlano();
        EXPECT_EQ(bd.scalar(QStringLiteral("pragma quick_check")).toString(), QStringLiteral("ok"));
        const int g = geracao(plano->Nome());
        bv::db::Query q = bd.query(QStringLiteral("select TopCod, infval from Informacao order by TopCod"));
        int linhas = 0;
        while (q.next()) {
            ++linhas;
            if (bv::db::asText(q.value(1)) != textoGeracao(g)) {
                ADD_FAILURE() << "topic " << q.value(0).toInt() << " is not in generation " << g;
                return -1;
            }
        }
        EXPECT_EQ(linhas, TopicosTexto);
        return g;
    }

    // How many writes to its file one save of the plan makes (a saving
    // program that reports one generation committed is killed then).
    int contaEscritasDeUmaGravacao()
    {
        escritas->iniciadas = 0;
        escritas->emCurso = 0;
        escritas->morreNa = 0;
        escritas->sai = 1;
        const QByteArray antes = BytesArquivo(caminho);
        const auto [filho, fd] = iniciaGravador(0, {}, true);
        if (filho <= 0)
            return -1;
        int estado = 0;
        waitpid(filho, &estado, 0);
        close(fd);
        escritas->sai = 0;
        const int n = WIFEXITED(estado) && WEXITSTATUS(estado) == 0 ? escritas->iniciadas.load() : -1;
        // The file as it was before that save.
        GravaArquivo(caminho, antes);
        QFile::remove(caminho + QStringLiteral("-journal"));
        return n;
    }

    QString caminho;
    EscritasDoPlano* escritas = nullptr;
};

} // namespace

// Killed after its first pages reached the file: the journal is left beside
// the plan, and the check lets SQLite roll it back instead of refusing the
// plan as "not a database".
TEST_F(QuedaGravacao, DiarioPendenteEDesfeitoEOPlanoAbreNoEstadoAnterior)
{
    // A small page cache makes the save write into the file before its end,
    // as a large plan does.
    const auto [filho, fd] = iniciaGravador(4, [] { raise(SIGKILL); });
    ASSERT_GT(filho, 0);
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(ultimaConfirmada(fd, 0), 0);
    ASSERT_TRUE(DiarioPendente(caminho));

    EXPECT_EQ(geracaoNoArquivo(), 0);
    EXPECT_TRUE(prompt->caixas.isEmpty());
    EXPECT_FALSE(DiarioPendente(caminho));
}

// The journal of an interrupted save needs a writable file to be rolled
// back: a read-only one is refused with a message that says so.
TEST_F(QuedaGravacao, DiarioPendenteEmArquivoSomenteLeituraExplicaORecusa)
{
    if (RodouComoUsuarioComum())
        return;
    const auto [filho, fd] = iniciaGravador(4, [] { raise(SIGKILL); });
    ASSERT_GT(filho, 0);
    ASSERT_EQ(waitpid(filho, nullptr, 0), filho);
    close(fd);
    ASSERT_TRUE(DiarioPendente(caminho));
    const QByteArray antes = BytesArquivo(caminho);
    ASSERT_TRUE(QFile::setPermissions(caminho, QFileDevice::ReadOwner));

    EXPECT_EQ(ClassificaArquivoPlano(caminho), ResultadoVersao::NaoRecuperavel);
    prompt->caixas.clear();
    EXPECT_FALSE(VerificaVersaoPlano(caminho, true));
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("gravação interrompida")));
    EXPECT_EQ(BytesArquivo(caminho), antes);
    EXPECT_TRUE(DiarioPendente(caminho));
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A saving program killed at random moments, many times over: after every
// kill the plan opens in the last generation it committed or in the one it
// was writing. Every other kill is sent by the program's own write to the
// plan file, at a random one of its writes, halfway through the page: those
// kills land inside a write for certain, and the plan opens in the last
// generation committed, rolled back from the journal left beside it.
TEST_F(QuedaGravacao, MortesAleatoriasDuranteGravacoesDeixamUmEstadoInteiro)
{
    constexpr int Mortes = 50;
    std::mt19937 sorteio(20260126);
    std::uniform_int_distribution<int> espera(0, 25000); // microseconds
    std::uniform_int_distribution<int> escrita(1, 120);
    int confirmada = 0;
    int pendentes = 0;
    int dentroDeEscrita = 0;
    for (int i = 0; i < Mortes; ++i) {
        SCOPED_TRACE(i);
        const bool naEscrita = i % 2 == 1;
        escritas->iniciadas = 0;
        escritas->emCurso = 0;
        escritas->morreNa = naEscrita ? escrita(sorteio) : 0;
        const auto [filho, fd] = iniciaGravador(0, {}, true);
        ASSERT_GT(filho, 0);
        if (!naEscrita) {
            std::this_thread::sleep_for(std::chrono::microseconds(espera(sorteio)));
            kill(filho, SIGKILL);
        }
        int estado = 0;
        ASSERT_EQ(waitpid(filho, &estado, 0), filho);
        ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << "exit " << WEXITSTATUS(estado);
        confirmada = ultimaConfirmada(fd, confirmada);
        const bool pendente = DiarioPendente(caminho);
        pendentes += pendente ? 1 : 0;
        dentroDeEscrita += escritas->emCurso.load();
        if (naEscrita) {
            // The kill landed in the plan file's write it was meant for.
            ASSERT_EQ(escritas->emCurso.load(), 1);
            ASSERT_EQ(escritas->iniciadas.load(), escritas->morreNa);
            EXPECT_TRUE(pendente);
        }
        const int g = geracaoNoArquivo();
        if (naEscrita) {
            ASSERT_EQ(g, confirmada) << "a save killed in its writes reached the plan";
        } else {
            ASSERT_TRUE(g == confirmada || g == confirmada + 1)
                << "found " << g << ", committed " << confirmada;
        }
        confirmada = g;
    }
    RecordProperty("generations", confirmada);
    RecordProperty("hot_journals", pendentes);
    RecordProperty("inside_a_write", dentroDeEscrita);
    std::printf("%d kills, %d generations saved, %d kills inside a write to the plan file, "
                "%d left a journal to roll back\n",
                Mortes, confirmada, dentroDeEscrita, pendentes);
}

// Another program renames another plan over the plan's file while a save
// runs, and the saving program is killed right then, at each of the save's
// writes in turn: the other program's plan is at the name as it renamed
// it, and opening it opens that plan as it is: the dead save's journal is
// never rolled into it.
TEST_F(QuedaGravacao, ArquivoRenomeadoPorCimaNaGravacaoMortaNaoRecebeODiario)
{
    const QString outro = criaPlano(QStringLiteral("Outro"));
    {
        auto bd = bv::db::Database::open(outro, bv::db::OpenMode::Exclusive);
        bd.execute(QStringLiteral("update Plano set Plnnom = 'Plano do outro'"));
    }
    const QByteArray doOutro = BytesArquivo(outro);
    const QByteArray nossoAntes = BytesArquivo(caminho);
    const int escritasPorGravacao = contaEscritasDeUmaGravacao();
    ASSERT_GT(escritasPorGravacao, 0);
    const QString renomeado = outro + QStringLiteral(".baixado");
    for (int k = 1; k <= escritasPorGravacao; ++k) {
        SCOPED_TRACE(k);
        GravaArquivo(caminho, nossoAntes);
        GravaArquivo(renomeado, doOutro);
        escritas->iniciadas = 0;
        escritas->emCurso = 0;
        escritas->morreNa = k;
        qstrncpy(escritas->renomeia, QFile::encodeName(renomeado).constData(), sizeof escritas->renomeia);
        qstrncpy(escritas->sobre, QFile::encodeName(caminho).constData(), sizeof escritas->sobre);
        const auto [filho, fd] = iniciaGravador(0, {}, true);
        ASSERT_GT(filho, 0);
        int estado = 0;
        ASSERT_EQ(waitpid(filho, &estado, 0), filho);
        ASSERT_TRUE(WIFSIGNALED(estado));
        close(fd);
        ASSERT_EQ(escritas->iniciadas.load(), k);
        ASSERT_EQ(BytesArquivo(caminho), doOutro);

        prompt->caixas.clear();
        ASSERT_TRUE(VerificaVersaoPlano(caminho, true));
        {
            auto plano = abre(caminho);
            ASSERT_TRUE(plano->carregado());
            EXPECT_EQ(plano->Nome(), QStringLiteral("Plano do outro"));
            EXPECT_TRUE(plano->BDPlano().integrityCheck().isEmpty());
        }
        EXPECT_TRUE(prompt->caixas.isEmpty());
        EXPECT_EQ(BytesArquivo(caminho), doOutro);
        EXPECT_FALSE(DiarioPendente(caminho));
    }
    escritas->renomeia[0] = 0;
}

// A save killed in its writes leaves its journal beside the plan; the user
// then puts an older copy of the plan (its backup copy) in the plan's place
// and opens it: the copy opens as it is, and the journal, which was never
// written for it, is not rolled into it.
TEST_F(QuedaGravacao, DiarioDeGravacaoMortaNaoEAplicadoACopiaAntigaPostaNoLugar)
{
    const QByteArray copiaAntiga = BytesArquivo(caminho); // generation 0
    const int escritasPorGravacao = contaEscritasDeUmaGravacao();
    ASSERT_GT(escritasPorGravacao, 1);
    // Generation 1 saved, generation 2 killed half-way through its writes.
    escritas->iniciadas = 0;
    escritas->emCurso = 0;
    escritas->morreNa = escritasPorGravacao + escritasPorGravacao / 2;
    const auto [filho, fd] = iniciaGravador(0, {}, true);
    ASSERT_GT(filho, 0);
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(ultimaConfirmada(fd, 0), 1);
    ASSERT_TRUE(DiarioPendente(caminho));

    GravaArquivo(caminho, copiaAntiga);
    EXPECT_EQ(geracaoNoArquivo(), 0);
    EXPECT_TRUE(prompt->caixas.isEmpty());
    EXPECT_EQ(BytesArquivo(caminho), copiaAntiga);
    EXPECT_FALSE(DiarioPendente(caminho));
}

// "Salvar Como" killed in its middle, onto the same name again and again:
// the copy under the hidden temporary name and its journal are what a dead
// save leaves; the next "Salvar Como" onto that name never rolls that
// journal into its own copy, and every file it says it saved opens with
// what it saved.
namespace {

// Big enough that the new file's save spills its cache: pages reach the file
// before the commit, and a kill then leaves a journal that SQLite rolls back.
constexpr int TextoGrande = 1024 * 1024;

QString textoSalvo(int g)
{
    return textoGeracao(g).left(8) + QString(TextoGrande, QLatin1Char('y'));
}

class QuedaSalvarComo : public QuedaGravacao {
protected:
    // The temporary a "Salvar Como" onto `arquivo` builds the new file under.
    static QString temporarioDe(const QString& arquivo)
    {
        const QFileInfo fi(arquivo);
        return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".novo");
    }

    // A plan opened as the program opens it, with its text topics in a
    // summary, saved under another name as the "Salvar Como" command does.
    struct PlanoAberto {
        TPlano plano;
        SumarioTeste sumario;
        std::vector<EstadoItemPlano*> textos;

        bool abre(const QString& arquivo)
        {
            plano.setBDPlano(bv::db::Database::open(arquivo, bv::db::OpenMode::Exclusive));
            if (!plano.CarregaArquivo())
                return false;
            plano.DefineSumario(&sumario);
            for (int codigo = 1; codigo <= TopicosTexto; ++codigo) {
                EstadoItemPlano& e = sumario.adiciona();
                if (!e.carrega(plano, codigo, Natureza::Texto))
                    return false;
                textos.push_back(&e);
            }
            return true;
        }
        void escreve(int g)
        {
            for (EstadoItemPlano* e : textos) {
                e->setValor(textoSalvo(g));
                e->setStatus(TPlano::StatusNovo | TPlano::StatusModificado);
            }
            plano.setNome(QStringLiteral("g%1").arg(g));
            plano.Marca(TPlano::StatusModificado);
        }
    };

    // The generation a saved file holds throughout, or -1 (with the test
    // failed) when the program would not open it or it mixes two saves.
    int geracaoSalva(const QString& arquivo)
    {
        prompt->caixas.clear();
        if (!VerificaVersaoPlano(arquivo, true)) {
            ADD_FAILURE() << arquivo.toStdString() << ": "
                          << (prompt->caixas.isEmpty() ? std::string() : prompt->caixas[0].texto.toStdString());
            return -1;
        }
        TPlano plano;
        plano.setBDPlano(bv::db::Database::open(arquivo, bv::db::OpenMode::Exclusive));
        bv::db::Database bd = plano.BDPlano();
        if (!bd.integrityCheck().isEmpty()) {
            ADD_FAILURE() << arquivo.toStdString() << " is damaged";
            return -1;
        }
        if (!plano.CarregaArquivo()) {
            ADD_FAILURE() << arquivo.toStdString() << " does not open";
            return -1;
        }
        const int g = geracao(plano.Nome());
        bv::db::Query q = bd.query(QStringLiteral("select TopCod, infval from Informacao order by TopCod"));
        int linhas = 0;
        while (q.next()) {
            ++linhas;
            if (bv::db::asText(q.value(1)) != textoSalvo(g)) {
                ADD_FAILURE() << arquivo.toStdString() << ": topic " << q.value(0).toInt()
                              << " is not in generation " << g;
                return -1;
            }
        }
        EXPECT_EQ(linhas, TopicosTexto);
        return g;
    }
};

} // namespace

TEST_F(QuedaSalvarComo, DiarioDeUmaMorteNaoEntraNaCopiaSeguinte)
{
    const QString destino = QDir(pasta.path()).filePath(QStringLiteral("Copia.plnx"));
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // Dies while the new file's save asks for the workbook's store, with
        // the texts' pages already in the file.
        PlanoAberto p;
        if (!p.abre(caminho))
            _exit(3);
        p.plano.DefineLeitorEntradaDados([]() -> std::optional<QString> {
            raise(SIGKILL);
            return std::nullopt;
        });
        EstadoItemPlano& planilha = p.sumario.adiciona();
        planilha.criaNovo(p.plano, TopicosTexto + 1, Natureza::Planilha, StatusTopico::EmEdicao);
        planilha.setStatusEdicao(StatusTopico::Concluido);
        p.escreve(1);
        p.plano.SalvarComo(destino);
        _exit(4);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado)) << "exit " << WEXITSTATUS(estado);
    ASSERT_FALSE(QFile::exists(destino));
    ASSERT_TRUE(DiarioPendente(temporarioDe(destino)));

    // The user goes on: the plan is saved in place, then saved as the same
    // name again.
    PlanoAberto p;
    ASSERT_TRUE(p.abre(caminho));
    p.escreve(2);
    ASSERT_TRUE(p.plano.Update());
    p.escreve(3);
    ASSERT_TRUE(p.plano.SalvarComo(destino));
    EXPECT_EQ(QFileInfo(p.plano.Path()).fileName(), QStringLiteral("Copia.plnx"));
    p.plano.BDPlano().close();
    EXPECT_FALSE(QFile::exists(temporarioDe(destino)));
    EXPECT_FALSE(QFile::exists(temporarioDe(destino) + QStringLiteral("-journal")));
    EXPECT_EQ(geracaoSalva(destino), 3);
    EXPECT_EQ(geracaoSalva(caminho), 2);
}

// Kills at random moments of a program that saves its plan as two names in
// turn: after each kill, every name it reported saved opens with the last
// generation it reported there, or with the one it was writing.
TEST_F(QuedaSalvarComo, MortesAleatoriasDuranteSalvarComoDeixamArquivosQueAbrem)
{
    constexpr int Mortes = 16;
    const QStringList nomes = {QDir(pasta.path()).filePath(QStringLiteral("Copia.plnx")),
                               QDir(pasta.path()).filePath(QStringLiteral("Outra.plnx"))};
    std::mt19937 sorteio(20260214);
    std::uniform_int_distribution<int> espera(0, 800000); // microseconds
    std::map<int, int> relatada;                          // name index -> generation reported
    int ultima = 0;
    int sobras = 0;
    for (int i = 0; i < Mortes; ++i) {
        SCOPED_TRACE(i);
        int canal[2];
        ASSERT_EQ(pipe(canal), 0);
        const pid_t filho = fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            close(canal[0]);
            PlanoAberto p;
            if (!p.abre(caminho))
                _exit(3);
            if (write(canal[1], "p", 1) != 1)
                _exit(5);
            for (int g = ultima + 1;; ++g) {
                const int n = g % 2;
                p.escreve(g);
                if (!p.plano.SalvarComo(nomes[n]))
                    _exit(6);
                const QByteArray linha = QByteArray::number(n) + ' ' + QByteArray::number(g) + '\n';
                if (write(canal[1], linha.constData(), static_cast<size_t>(linha.size())) != linha.size())
                    _exit(7);
            }
        }
        close(canal[1]);
        char pronto = 0;
        ASSERT_EQ(read(canal[0], &pronto, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(espera(sorteio)));
        kill(filho, SIGKILL);
        int estado = 0;
        ASSERT_EQ(waitpid(filho, &estado, 0), filho);
        ASSERT_TRUE(WIFSIGNALED(estado)) << "exit " << WEXITSTATUS(estado);
        QByteArray tudo;
        char buf[4096];
        ssize_t lidos;
        while ((lidos = read(canal[0], buf, sizeof buf)) > 0)
            tudo.append(buf, lidos);
        close(canal[0]);
        for (const QByteArray& l : tudo.split('\n')) {
            const QList<QByteArray> partes = l.split(' ');
            if (partes.size() == 2) {
                relatada[partes[0].toInt()] = partes[1].toInt();
                ultima = std::max(ultima, partes[1].toInt());
            }
        }
        for (int n = 0; n < 2; ++n)
            sobras += DiarioPendente(temporarioDe(nomes[n])) ? 1 : 0;
        const int relatadaAntes = ultima;
        for (auto& [n, g] : relatada) {
            const int achada = geracaoSalva(nomes[n]);
            // The save under way when the kill came may have reached its name.
            EXPECT_TRUE(achada == g || (achada == relatadaAntes + 1 && achada % 2 == n))
                << nomes[n].toStdString() << ": found " << achada << ", reported " << g;
            g = achada;
            ultima = std::max(ultima, achada);
        }
    }
    RecordProperty("generations", ultima);
    RecordProperty("hot_journals", sobras);
    std::printf("%d kills during \"Salvar Como\", %d generations saved, %d left a journal beside the copy\n",
                Mortes, ultima, sobras);
}
