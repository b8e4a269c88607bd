// The one-transaction save of a plan, its failures, a crash in the middle,
// and saving under another name.
#include "AcaoNaEscrita.h"
#include "ApoioPlano.h"
#include "foundation/Pastas.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

using Natureza = EstadoItemPlano::Natureza;

namespace {
// Counts every row of the table, whatever its PlnSig or topic, so rows added outside the summary
// are counted too; for example, three saved items give 3 even when one of them is ignored.
int linhasInformacao(bv::db::Database& bd)
{
    return bd.scalar(QStringLiteral("select count(*) from Informacao")).toInt();
}

// The bytes of a topic's value, read from the file a piece at a time (no
// large text is made of them), compared with `tamanho` bytes `c`.
::testing::AssertionResult ValorRepete(bv::db::Database& bd, int topico, char c, int tamanho)
{
    // The rowid is fetched first because sqlite3_blob_open addresses a row by rowid, not by topic.
    const QVariant linha =
        bd.scalar(QStringLiteral("select rowid from Informacao where TopCod = ?"), {topico});
    if (!linha.isValid())
        return ::testing::AssertionFailure() << "no row";
    // Blob I/O reads the raw bytes of a text or a blob alike, so without this check a blob of the
    // same bytes would pass as the text.
    const QString tipo =
        bd.scalar(QStringLiteral("select typeof(infval) from Informacao where rowid = ?"), {linha})
            .toString();
    if (tipo != QLatin1String("text"))
        return ::testing::AssertionFailure() << "a value of type " << tipo.toStdString();
    sqlite3_blob* valor = nullptr;
    // The 0 flag opens the value read-only. On failure the handle is closed before the error text
    // is taken, so the report is made without keeping it open.
    if (sqlite3_blob_open(bd.handle(), "main", "Informacao", "infval", linha.toLongLong(), 0, &valor) !=
        SQLITE_OK) {
        sqlite3_blob_close(valor);
        return ::testing::AssertionFailure() << sqlite3_errmsg(bd.handle());
    }
    const int bytes = sqlite3_blob_bytes(valor);
    // One piece of 1 MiB of `c` is made once and compared with each piece read, up to its first
    // `n` bytes.
    const QByteArray esperado(1 << 20, c);
    QByteArray pedaco(esperado.size(), '\0');
    int diferente = -1;
    // The loop stops at the first piece that differs or fails to read, and keeps its offset. For
    // 70,000,000 bytes it reads 66 full pieces of 1,048,576 bytes, then a last piece of 793,984
    // bytes.
    for (int em = 0; em < bytes && diferente < 0; em += pedaco.size()) {
        const int n = std::min<int>(pedaco.size(), bytes - em);
        if (sqlite3_blob_read(valor, pedaco.data(), n, em) != SQLITE_OK ||
            std::memcmp(pedaco.constData(), esperado.constData(), static_cast<size_t>(n)) != 0)
            diferente = em;
    }
    sqlite3_blob_close(valor);
    // The size is checked after the loop, so a value of the wrong length reports its byte count
    // rather than a piece offset.
    if (bytes != tamanho)
        return ::testing::AssertionFailure() << bytes << " bytes";
    if (diferente >= 0)
        return ::testing::AssertionFailure() << "another byte in the piece at " << diferente;
    return ::testing::AssertionSuccess();
}

// While it lives, memory the process frees stays with it for the next
// allocation (large blocks included) instead of going back to the system
// to be faulted in again page by page: a save of a text of tens of MB
// copies it through memory many times.
class MemoriaRetida {
public:
    // M_MMAP_MAX 0 makes glibc serve even large blocks from the heap rather than from separate
    // mappings. A trim threshold of 1 GiB keeps freed memory at the top of the heap unless more
    // than that is free.
    MemoriaRetida()
    {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    // This puts back the glibc defaults (65536 mappings, 128 KiB trim threshold), then hands the
    // kept memory back with malloc_trim(0).
    ~MemoriaRetida()
    {
        mallopt(M_MMAP_MAX, 65536);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        malloc_trim(0);
    }
    // Copying is deleted so the settings are restored once, by the one object that changed them.
    MemoriaRetida(const MemoriaRetida&) = delete;
    MemoriaRetida& operator=(const MemoriaRetida&) = delete;
};
} // namespace

TEST_F(PlanoTeste, SegundoItemFalhaDesfazTudoEAProximaGravacaoConfirma)
{
    const QString caminho = criaPlano();
    auto plano = abre(caminho);
    SumarioTeste sumario;
    plano->DefineSumario(&sumario);
    EstadoItemPlano& primeiro = sumario.adiciona();
    primeiro.criaNovo(*plano, 1, Natureza::Texto, StatusTopico::EmEdicao);
    primeiro.setValor(QStringLiteral("primeiro"));
    primeiro.setStatusEdicao(StatusTopico::Concluido);
    // An item taken as stored whose row is not in the file.
    EstadoItemPlano& segundo = sumario.adiciona();
    segundo.carregaLinha(*plano, 2, Natureza::Texto, 2, QString(), QStringLiteral("segundo"));
    segundo.setStatusEdicao(StatusTopico::Concluido);
    EstadoItemPlano& terceiro = sumario.adiciona();
    terceiro.criaNovo(*plano, 3, Natureza::Texto, StatusTopico::EmEdicao);
    terceiro.setStatusEdicao(StatusTopico::Ignorado);

    plano->setNome(QStringLiteral("nome novo"));
    plano->Anotacao()->setTexto(QStringLiteral("notas novas"));
    const QByteArray antes = BytesArquivo(caminho);
    prompt->erros.clear();
    EXPECT_FALSE(plano->Update());
    // Exactly one warning is expected, from the item whose stored row is missing; the others give
    // none.
    EXPECT_EQ(Avisos(prompt), QStringList{QStringLiteral("Bravento.TItem.Posiciona.1.1")});
    // The file is byte-for-byte as before, so the plan record, the annotation and the first item,
    // written earlier in the same transaction, were all undone.
    EXPECT_EQ(BytesArquivo(caminho), antes);
    // The in-memory flags are left as they were before the save, so a later save writes everything
    // again.
    EXPECT_EQ(plano->Status(), TPlano::StatusLimpo | TPlano::StatusModificado);
    EXPECT_EQ(primeiro.Status(), TPlano::StatusNovo | TPlano::StatusModificado);
    EXPECT_EQ(segundo.Status(), TPlano::StatusModificado);
    EXPECT_EQ(terceiro.Status(), TPlano::StatusNovo | TPlano::StatusModificado);
    // No transaction is left open after the failure, or the next save would run inside it.
    EXPECT_EQ(plano->BDPlano().transactionDepth(), 0);

    // Mend the cause: the second item becomes new, and the save goes through.
    segundo.setStatus(TPlano::StatusNovo | TPlano::StatusModificado);
    EXPECT_TRUE(plano->Update());
    EXPECT_EQ(plano->Status(), TPlano::StatusLimpo);
    for (auto* e : {&primeiro, &segundo, &terceiro})
        EXPECT_EQ(e->Status(), TPlano::StatusLimpo);
    plano.reset();
    auto bd = leitura(caminho);
    // Three rows: an ignored topic still gets its row.
    EXPECT_EQ(linhasInformacao(bd), 3);
    EXPECT_EQ(bd.scalar(QStringLiteral("select Plnnom from Plano")).toString(), QStringLiteral("nome novo"));
    EXPECT_EQ(bd.scalar(QStringLiteral("select Texto from Anotacao")).toString(),
              QStringLiteral("notas novas"));
}

TEST_F(PlanoTeste, LeituraFalhaDoArmazemDeEntradaFalhaAGravacao)
{
    const QString caminho = criaPlano();
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        bd.execute(QStringLiteral(
            "insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', 3, 2, 'armazem')"));
    }
    auto plano = abre(caminho);
    // A reader that returns no value stands for a store that cannot be read.
    plano->DefineLeitorEntradaDados([] { return std::optional<QString>(); });
    SumarioTeste sumario;
    plano->DefineSumario(&sumario);
    EstadoItemPlano& planilha = sumario.adiciona();
    ASSERT_TRUE(planilha.carrega(*plano, 3, Natureza::Planilha));
    // Marking the workbook topic modified makes the save ask the reader for its store, and that
    // request fails.
    planilha.setStatus(TPlano::StatusModificado);
    EXPECT_FALSE(plano->Update());
    plano.reset();
    auto bd = leitura(caminho);
    // The stored text is unchanged, so the failed save wrote nothing over it.
    EXPECT_EQ(bd.scalar(QStringLiteral("select infval from Informacao where TopCod = 3")).toString(),
              QStringLiteral("armazem"));
}

TEST_F(PlanoTeste, LinhasDeOutrosTopicosEOutrasChavesSaoMantidas)
{
    const QString caminho = criaPlano();
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        bd.execute(QStringLiteral(
            "insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', 900, 1, 'estranho')"));
        bd.execute(QStringLiteral(
            "insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('OUTRA', 1, 1, 'outra chave')"));
    }
    {
        auto plano = abre(caminho);
        SumarioTeste sumario;
        plano->DefineSumario(&sumario);
        EstadoItemPlano& item = sumario.adiciona();
        item.criaNovo(*plano, 1, Natureza::Texto, StatusTopico::EmEdicao);
        item.setValor(QStringLiteral("meu"));
        item.setStatusEdicao(StatusTopico::Concluido);
        ASSERT_TRUE(plano->Update());
    }
    auto bd = leitura(caminho);
    // Two rows not owned by the plan's summary, plus the one saved item: neither a different
    // PlnSig nor an unknown topic is removed by the save.
    EXPECT_EQ(linhasInformacao(bd), 3);
    EXPECT_EQ(bd.scalar(QStringLiteral("select infval from Informacao where PlnSig = 'OUTRA'")).toString(),
              QStringLiteral("outra chave"));
    EXPECT_EQ(bd.scalar(QStringLiteral("select infval from Informacao where TopCod = 900")).toString(),
              QStringLiteral("estranho"));
    EXPECT_EQ(bd.scalar(QStringLiteral("select infval from Informacao where PlnSig = 'SIGLA' and TopCod = 1"))
                  .toString(),
              QStringLiteral("meu"));
}

TEST_F(PlanoTeste, QuedaNoMeioDaGravacaoPreservaOConteudoAnterior)
{
    const QString caminho = criaPlano();
    {
        // A first committed save gives a known state to compare with after the crash.
        auto plano = abre(caminho);
        plano->setNome(QStringLiteral("gravado"));
        plano->Marca(TPlano::StatusModificado);
        ASSERT_TRUE(plano->Update());
    }
    // The child reports through one byte on this pipe, because its exit code is taken up by the
    // kill.
    int canal[2];
    ASSERT_EQ(pipe(canal), 0);
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    // Exit codes 3, 4 and 5 mark a failed load, a save that never called the reader, and a failed
    // write. Any of them makes WIFSIGNALED false in the parent.
    if (filho == 0) {
        // The plan record and the annotation are written; the program dies
        // while the workbook topic asks for its store. Before it dies it
        // tells whether the save's writes were under way: the plan's file,
        // as the save sees it, already holds the new name and text.
        close(canal[0]);
        TPlano plano;
        plano.setBDPlano(bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive));
        if (!plano.CarregaArquivo())
            _exit(3);
        // The reader runs inside the save's transaction on the same connection, so its queries see
        // the writes made so far, before they are committed.
        plano.DefineLeitorEntradaDados([&plano, fd = canal[1]]() -> std::optional<QString> {
            bv::db::Database& bd = plano.BDPlano();
            const bool emCurso =
                bd.scalar(QStringLiteral("select Plnnom from Plano")).toString() == QLatin1String("meio gravado") &&
                bv::db::asText(bd.scalar(QStringLiteral("select infval from Informacao where TopCod = 1"))) ==
                    QLatin1String("perdido");
            if (write(fd, emCurso ? "w" : "-", 1) != 1)
                _exit(5);
            // SIGKILL runs no destructors and no rollback, so the file is left mid-transaction as
            // after a real crash.
            raise(SIGKILL);
            return std::nullopt;
        });
        SumarioTeste sumario;
        plano.DefineSumario(&sumario);
        EstadoItemPlano& texto = sumario.adiciona();
        texto.criaNovo(plano, 1, Natureza::Texto, StatusTopico::EmEdicao);
        texto.setValor(QStringLiteral("perdido"));
        texto.setStatusEdicao(StatusTopico::Concluido);
        EstadoItemPlano& planilha = sumario.adiciona();
        planilha.criaNovo(plano, 2, Natureza::Planilha, StatusTopico::EmEdicao);
        planilha.setStatusEdicao(StatusTopico::Concluido);
        plano.setNome(QStringLiteral("meio gravado"));
        plano.Anotacao()->setTexto(QStringLiteral("meia nota"));
        plano.Update();
        _exit(4);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(WTERMSIG(estado), SIGKILL);
    // The parent closes its own write end so that, if the child wrote nothing, the read returns 0
    // instead of blocking.
    close(canal[1]);
    char marca = 0;
    ASSERT_EQ(read(canal[0], &marca, 1), 1);
    close(canal[0]);
    ASSERT_EQ(marca, 'w') << "the kill came before the save had written anything";

    // The reopened file shows none of the uncommitted writes: the name from the first save stays,
    // and there is no annotation and no row.
    auto plano = abre(caminho);
    ASSERT_TRUE(plano->carregado());
    EXPECT_EQ(plano->Nome(), QStringLiteral("gravado"));
    EXPECT_EQ(plano->Anotacao()->Texto(), QString());
    EXPECT_EQ(linhasInformacao(plano->BDPlano()), 0);
    // integrity_check also answers "ok" only if the interrupted transaction left no damage in the
    // file.
    EXPECT_EQ(plano->BDPlano().scalar(QStringLiteral("pragma integrity_check")).toString(),
              QStringLiteral("ok"));
}

TEST_F(PlanoTeste, SalvarComoCopiaTodasAsLinhasEContinuaNoNovoArquivo)
{
    const QString caminho = criaPlano();
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadWrite);
        // Synchronous writes are turned off here only to speed up writing the test's rows.
        bd.execute(QStringLiteral("pragma synchronous = off"));
        bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', "
                                  "900, 1, 'fora do sumario')"));
        bd.execute(QStringLiteral(
            "insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', 1, 2, 'antigo')"));
    }
    const QString novo = QDir(pasta.path()).filePath(QStringLiteral("Copia.plnx"));
    auto plano = abre(caminho);
    SumarioTeste sumario;
    plano->DefineSumario(&sumario);
    EstadoItemPlano& item = sumario.adiciona();
    ASSERT_TRUE(item.carrega(*plano, 1, Natureza::Texto));
    item.setValor(QStringLiteral("editado"));
    item.setStatus(TPlano::StatusModificado);
    // Taken after loading and editing in memory, so these are the bytes that "Salvar Como" must
    // not change.
    const QByteArray antigo = BytesArquivo(caminho);

    EstadoItemPlano& planilha = sumario.adiciona();
    planilha.criaNovo(*plano, 300, Natureza::Planilha, StatusTopico::EmEdicao);
    {
        // An empty temporary file for topic 300 under the old name. After the save it is expected
        // under the new name only, so it follows the plan's file name.
        QFile f(ArquivoTemporario(QStringLiteral("Meu"), 300));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(plano->SalvarComo(novo));
    EXPECT_TRUE(QFile::exists(ArquivoTemporario(QStringLiteral("Copia"), 300)));
    EXPECT_FALSE(QFile::exists(ArquivoTemporario(QStringLiteral("Meu"), 300)));
    EXPECT_EQ(QFileInfo(plano->Path()).fileName(), QStringLiteral("Copia.plnx"));
    EXPECT_EQ(plano->NomeArquivo(), QStringLiteral("Copia"));
    EXPECT_EQ(plano->Status(), TPlano::StatusLimpo);
    EXPECT_EQ(BytesArquivo(caminho), antigo);
    // Only the two plans are in the folder, even though the new temporary file exists, so
    // temporary files are kept outside this folder.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Copia.plnx"), QStringLiteral("Meu.plnx")}));

    // The plan goes on in the new file.
    item.setStatusEdicao(StatusTopico::Ignorado);
    // Update now writes to the new file, which is where the ignored status must show.
    ASSERT_TRUE(plano->Update());
    plano.reset();
    auto bd = leitura(novo);
    EXPECT_EQ(linhasInformacao(bd), 2);
    // The row outside the summary reached the new file through the copy, not through any item.
    EXPECT_EQ(bd.scalar(QStringLiteral("select infval from Informacao where TopCod = 900")).toString(),
              QStringLiteral("fora do sumario"));
    EXPECT_EQ(bd.scalar(QStringLiteral("select infval from Informacao where TopCod = 1")).toString(),
              QStringLiteral("editado"));
    EXPECT_EQ(StatusTopicoDoArquivo(
                  bd.scalar(QStringLiteral("select InfSta from Informacao where TopCod = 1")).toInt()),
              StatusTopico::Ignorado);
    auto velho = leitura(caminho);
    EXPECT_EQ(velho.scalar(QStringLiteral("select infval from Informacao where TopCod = 1")).toString(),
              QStringLiteral("antigo"));
}

TEST_F(PlanoTeste, SalvarComoQueFalhaNaoTocaNoDestinoEFicaNoArquivoAntigo)
{
    const QString caminho = criaPlano();
    const QString destino = QDir(pasta.path()).filePath(QStringLiteral("Outro.plnx"));
    {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Bytes that are not a plan, so a save that touched the destination would show.
        f.write("arquivo do usuario");
    }
    auto plano = abre(caminho);
    // The reader fails, so the save fails at the new workbook topic.
    plano->DefineLeitorEntradaDados([] { return std::optional<QString>(); });
    SumarioTeste sumario;
    plano->DefineSumario(&sumario);
    EstadoItemPlano& planilha = sumario.adiciona();
    planilha.criaNovo(*plano, 2, Natureza::Planilha, StatusTopico::EmEdicao);
    planilha.setStatusEdicao(StatusTopico::Concluido);
    const StatusObjeto status = plano->Status();

    EXPECT_FALSE(plano->SalvarComo(destino));
    EXPECT_EQ(BytesArquivo(destino), QByteArray("arquivo do usuario"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Meu.plnx"), QStringLiteral("Outro.plnx")}));
    EXPECT_EQ(plano->Status(), status);
    EXPECT_EQ(QFileInfo(plano->Path()).fileName(), QStringLiteral("Meu.plnx"));

    // Still working on the old file.
    plano->DefineLeitorEntradaDados([] { return std::optional<QString>(QStringLiteral("ok")); });
    EXPECT_TRUE(plano->Update());
    plano.reset();
    auto bd = leitura(caminho);
    EXPECT_EQ(bd.scalar(QStringLiteral("select infval from Informacao where TopCod = 2")).toString(),
              QStringLiteral("ok"));
}

// "Salvar como" onto a plan that another program has open fails and leaves
// that plan alone; the current plan goes on with its own file.
TEST_F(PlanoTeste, SalvarComoSobrePlanoAbertoEmOutroProgramaFalha)
{
    const QString caminho = criaPlano();
    const QString outro = criaPlano(QStringLiteral("Outro"));
    const QByteArray antes = BytesArquivo(outro);
    bv::db::Database outroPrograma = bv::db::Database::open(outro, bv::db::OpenMode::Exclusive);
    auto plano = abre(caminho);
    plano->DefineLeitorEntradaDados([] { return std::optional<QString>(); });

    // The other connection holds the file exclusively, so the save fails with exactly one error
    // and the plan stays on its own path.
    EXPECT_FALSE(plano->SalvarComo(outro));
    EXPECT_EQ(prompt->erros.size(), 1);
    EXPECT_EQ(QFileInfo(plano->Path()).fileName(), QFileInfo(caminho).fileName());
    outroPrograma.close();
    EXPECT_EQ(BytesArquivo(outro), antes);
}

// A save that rewrites more than 64 MB of a plan's file (one large text
// written over the pages a larger text left free), which another program's
// copy of its own plan over the plan's file meets part-way, after 66 MB:
// the save is refused with no other report, the other program's file is
// left as it copied it, and "Salvar Como" writes a plan that holds every
// row (the text kept for another template among them) with the large text
// as the save had it.
TEST_F(PlanoTeste, GravacaoGrandeRecusadaNoMeioGuardaTudoParaSalvarComo)
{
    // 70,000,000 bytes, more than the 66 MiB at which the other program's copy is made.
    constexpr int Tamanho = 70 * 1000 * 1000;
    // Kept until the end of the test, across the save and the "Salvar Como" that each copy the
    // large text.
    const MemoriaRetida memoria;
    const QString caminho = criaPlano();
    const QString outro = criaPlano(QStringLiteral("Outro"));
    {
        auto bd = bv::db::Database::open(outro, bv::db::OpenMode::Exclusive);
        bd.execute(QStringLiteral("update Plano set Plnnom = 'Plano do outro programa'"));
    }
    const QByteArray doOutro = BytesArquivo(outro);
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadWrite);
        bd.execute(QStringLiteral("pragma synchronous = off"));
        bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', "
                                  "900, 1, 'fora do sumario')"));
        bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', "
                                  "1, 2, 'curto')"));
        // Pages of the file left free, for the save to write over.
        bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', "
                                  "901, 2, zeroblob(?))"),
                   {Tamanho + (2 << 20)});
        bd.execute(QStringLiteral("delete from Informacao where TopCod = 901"));
    }
    AcaoNaEscrita outroPrograma;
    auto plano = abre(caminho);
    SumarioTeste sumario;
    plano->DefineSumario(&sumario);
    EstadoItemPlano& item = sumario.adiciona();
    ASSERT_TRUE(item.carrega(*plano, 1, Natureza::Texto));
    item.setValor(QString(Tamanho, QLatin1Char('b')));
    item.setStatus(TPlano::StatusModificado);
    plano->Marca(TPlano::StatusModificado);

    std::int64_t escritos = 0;
    // Each write is done and counted before the check. Once 66 MiB (69,206,016 bytes) have gone
    // through, the hook is cleared before the copy runs, so the copy is made only once.
    outroPrograma.define([&](const AcaoNaEscrita::Escrita& e) {
        const int rc = e.escreve();
        escritos += e.tamanho;
        if (escritos >= (66 << 20) && outroPrograma.armada()) {
            outroPrograma.define({});
            AcaoNaEscrita::executa(QStringLiteral("cp"), {outro, caminho});
        }
        return rc;
    });
    EXPECT_FALSE(plano->Update());
    // A cleared hook shows the writes reached the threshold, so the copy did happen during the
    // save.
    EXPECT_FALSE(outroPrograma.armada());
    EXPECT_TRUE(plano->ArquivoSubstituido());
    EXPECT_TRUE(prompt->erros.isEmpty()) << Avisos(prompt).join(QLatin1Char(' ')).toStdString();
    // The other program's file is left exactly as copied, so the refused save wrote nothing after
    // finding the file replaced.
    EXPECT_TRUE(BytesArquivo(caminho) == doOutro);

    // As "Salvar Como" does: every topic of the summary is written anew.
    item.setStatus(TPlano::StatusNovo | TPlano::StatusModificado);
    const QString novo = QDir(pasta.path()).filePath(QStringLiteral("Recuperado.plnx"));
    ASSERT_TRUE(plano->SalvarComo(novo));
    plano.reset();
    EXPECT_TRUE(BytesArquivo(caminho) == doOutro);
    auto bd = leitura(novo);
    EXPECT_TRUE(bd.integrityCheck().isEmpty());
    // Topic 900 is no longer in the file at `caminho` after the copy, so "Salvar Como" took it
    // from what the plan held.
    EXPECT_EQ(linhasInformacao(bd), 2);
    EXPECT_EQ(bd.scalar(QStringLiteral("select infval from Informacao where TopCod = 900")).toString(),
              QStringLiteral("fora do sumario"));
    EXPECT_TRUE(ValorRepete(bd, 1, 'b', Tamanho));
}
