#include "AcaoNaEscrita.h"
#include "ArquivoDanificado.h"
#include "CopiaSemEspaco.h"
#include "platform/db/Database.h"
#include "platform/db/FileFaults.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

using namespace bv::db;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("teste.db");
        Database db = Database::create(path, OpenMode::Exclusive);
        db.executeScript("CREATE TABLE Modelo (ModNom TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, ModDsc TEXT, "
                         "ModMaxpro INTEGER);"
                         "CREATE TABLE TopicoModelo (ModNom TEXT COLLATE NOCASE NOT NULL, TopCod INTEGER NOT "
                         "NULL, toptit TEXT,"
                         " PRIMARY KEY (ModNom, TopCod));");
        db.execute("INSERT INTO Modelo VALUES (?, ?, ?)", {"UNIVERSAL", QVariant(), 10});
        db.execute("INSERT INTO Modelo VALUES (?, ?, ?)", {"PIC", "", 10});
        db.execute("INSERT INTO TopicoModelo VALUES (?, ?, ?)", {"PIC", 2, "Dois"});
        db.execute("INSERT INTO TopicoModelo VALUES (?, ?, ?)", {"PIC", 1, "Um"});
        db.close();
    }
    QTemporaryDir dir;
    QString path;
};

// The default file system of SQLite with one thing added: it counts the
// locks it refused to a connection that wanted the file for itself (an
// exclusive or a reserved lock asked for and found busy). While installed,
// every connection of the process goes through it.
class RecusasDeBloqueio {
public:
    RecusasDeBloqueio()
    {
        s_base = sqlite3_vfs_find(nullptr);
        s_vfs = *s_base;
        s_vfs.zName = "bv-recusas";
        s_vfs.szOsFile = static_cast<int>(sizeof(Arquivo)) + s_base->szOsFile;
        s_vfs.xOpen = abre;
        s_recusas = 0;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~RecusasDeBloqueio()
    {
        sqlite3_vfs_unregister(&s_vfs);
        sqlite3_vfs_register(s_base, 1);
    }
    RecusasDeBloqueio(const RecusasDeBloqueio&) = delete;
    RecusasDeBloqueio& operator=(const RecusasDeBloqueio&) = delete;
    int recusas() const { return s_recusas.load(); }

private:
    struct Arquivo {
        sqlite3_file proprio;
        sqlite3_file* real;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<Arquivo*>(f)->real; }
    static int abre(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* f, int flags, int* saida)
    {
        auto* a = reinterpret_cast<Arquivo*>(f);
        a->real = reinterpret_cast<sqlite3_file*>(a + 1);
        const int rc = s_base->xOpen(s_base, nome, a->real, flags, saida);
        if (!a->real->pMethods) {
            f->pMethods = nullptr;
            return rc;
        }
        // Every call goes to the real file; the lock is counted on the way.
        static sqlite3_io_methods metodos = [] {
            sqlite3_io_methods m{};
            m.iVersion = 3;
            m.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
            m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
                return real(f)->pMethods->xRead(real(f), b, n, o);
            };
            m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                return real(f)->pMethods->xWrite(real(f), b, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); };
            m.xSync = [](sqlite3_file* f, int fl) { return real(f)->pMethods->xSync(real(f), fl); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); };
            m.xLock = [](sqlite3_file* f, int nivel) {
                const int rc = real(f)->pMethods->xLock(real(f), nivel);
                if (nivel >= SQLITE_LOCK_RESERVED && (rc & 0xff) == SQLITE_BUSY)
                    ++s_recusas;
                return rc;
            };
            m.xUnlock = [](sqlite3_file* f, int nivel) { return real(f)->pMethods->xUnlock(real(f), nivel); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* r) {
                return real(f)->pMethods->xCheckReservedLock(real(f), r);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return real(f)->pMethods->xFileControl(real(f), op, arg);
            };
            m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) {
                return real(f)->pMethods->xDeviceCharacteristics(real(f));
            };
            m.xShmMap = [](sqlite3_file* f, int i, int n, int e, void volatile** p) {
                return real(f)->pMethods->xShmMap(real(f), i, n, e, p);
            };
            m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
                return real(f)->pMethods->xShmLock(real(f), o, n, fl);
            };
            m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                return real(f)->pMethods->xFetch(real(f), o, n, p);
            };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return real(f)->pMethods->xUnfetch(real(f), o, p);
            };
            return m;
        }();
        f->pMethods = &metodos;
        return rc;
    }

    static inline sqlite3_vfs* s_base = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline std::atomic<int> s_recusas{0};
};

int numeroDoErro(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST_F(DatabaseTest, SeekFindsRowsCaseInsensitivelyAndReportsNoMatch)
{
    Database db = Database::open(path, OpenMode::ReadOnly);
    Table t = db.openTable("modelo");
    EXPECT_EQ(t.name(), "Modelo");
    t.setIndex("primarykey");
    EXPECT_TRUE(t.seek({"universal"}));
    EXPECT_FALSE(t.noMatch());
    EXPECT_EQ(t.value("modnom").toString(), "UNIVERSAL");
    EXPECT_EQ(asLong(t.value("MODMAXPRO")), 10);
    EXPECT_FALSE(t.seek({"NENHUM"}));
    EXPECT_TRUE(t.noMatch());
    EXPECT_EQ(numeroDoErro([&] { t.value("ModNom"); }), err::NoCurrentRecord);
}

TEST_F(DatabaseTest, NullIsDistinguishableFromEmptyText)
{
    Database db = Database::open(path, OpenMode::ReadOnly);
    Table t = db.openTable("Modelo");
    t.setIndex("PrimaryKey");
    ASSERT_TRUE(t.seek({"UNIVERSAL"}));
    EXPECT_TRUE(t.isNull("ModDsc"));
    EXPECT_EQ(asText(t.value("ModDsc")), "");
    ASSERT_TRUE(t.seek({"PIC"}));
    EXPECT_FALSE(t.isNull("ModDsc"));
    EXPECT_EQ(numeroDoErro([&] { t.value("NaoExiste"); }), err::ItemNotFound);
}

TEST_F(DatabaseTest, TwoColumnKeyAndPartialKeySeek)
{
    Database db = Database::open(path, OpenMode::ReadOnly);
    Table t = db.openTable("TopicoModelo");
    t.setIndex("PrimaryKey");
    EXPECT_EQ(t.primaryKey(), QStringList({"ModNom", "TopCod"}));
    ASSERT_TRUE(t.seek({"pic", 2}));
    EXPECT_EQ(t.value("toptit").toString(), "Dois");
    ASSERT_TRUE(t.seek({"PIC"})); // first row in key order
    EXPECT_EQ(t.value("toptit").toString(), "Um");
    EXPECT_FALSE(t.seek({"PIC", 3}));
}

TEST_F(DatabaseTest, SeekNeedsAnIndexAndOnlyThePrimaryKeyExists)
{
    Database db = Database::open(path, OpenMode::ReadOnly);
    Table t = db.openTable("Modelo");
    EXPECT_EQ(numeroDoErro([&] { t.seek({"PIC"}); }), err::NoCurrentIndex);
    EXPECT_EQ(numeroDoErro([&] { t.setIndex("ModDsc"); }), err::NotAnIndex);
    EXPECT_EQ(numeroDoErro([&] { db.openTable("NaoExiste"); }), err::ObjectNotFound);
}

TEST_F(DatabaseTest, BookmarkReturnsToTheRowAndDeletedRowIsReported)
{
    Database db = Database::open(path, OpenMode::Exclusive);
    Table t = db.openTable("Modelo");
    t.setIndex("PrimaryKey");
    ASSERT_TRUE(t.seek({"PIC"}));
    const Bookmark b = t.bookmark();
    ASSERT_TRUE(t.seek({"UNIVERSAL"}));
    t.setBookmark(b);
    EXPECT_EQ(t.value("ModNom").toString(), "PIC");
    db.execute("DELETE FROM Modelo WHERE ModNom = ?", {"PIC"});
    EXPECT_EQ(numeroDoErro([&] { t.setBookmark(b); }), err::RecordDeleted);
}

TEST_F(DatabaseTest, QueryBindsValuesAndNeverRunsThemAsSql)
{
    Database db = Database::open(path, OpenMode::Exclusive);
    const QString hostil = "X'); DROP TABLE Modelo; --";
    db.execute("INSERT INTO Modelo (ModNom) VALUES (?)", {hostil});
    Query q = db.query("SELECT ModNom FROM Modelo WHERE ModNom = ?", {hostil});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("MODNOM").toString(), hostil);
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(db.hasTable("modelo"));
    // Several statements in one text are refused.
    EXPECT_EQ(numeroDoErro([&] { db.execute("SELECT 1; DROP TABLE Modelo"); }), err::Reserved);
    EXPECT_TRUE(db.hasTable("Modelo"));
    // A wrong number of parameters fails loudly.
    EXPECT_NE(numeroDoErro([&] { db.query("SELECT * FROM Modelo WHERE ModNom = ?", {}); }), 0);
}

TEST_F(DatabaseTest, DuplicateKeyIsEngineNumber3022)
{
    Database db = Database::open(path, OpenMode::Exclusive);
    EXPECT_EQ(numeroDoErro([&] { db.execute("INSERT INTO Modelo (ModNom) VALUES (?)", {"universal"}); }),
              err::DuplicateKey);
    Table t = db.openTable("TopicoModelo");
    EXPECT_EQ(numeroDoErro([&] { t.insert({{"ModNom", "PIC"}, {"TopCod", 1}}); }), err::DuplicateKey);
}

TEST_F(DatabaseTest, TableWritesInsertUpdateDelete)
{
    Database db = Database::open(path, OpenMode::Exclusive);
    Table t = db.openTable("TopicoModelo");
    t.setIndex("PrimaryKey");
    t.insert({{"modnom", "EVTEC"}, {"TopCod", 7}, {"toptit", "Sete"}});
    EXPECT_EQ(t.value("toptit").toString(), "Sete");
    t.updateCurrent({{"toptit", QVariant()}});
    ASSERT_TRUE(t.seek({"EVTEC", 7}));
    EXPECT_TRUE(t.isNull("toptit"));
    t.deleteCurrent();
    EXPECT_FALSE(t.seek({"EVTEC", 7}));
}

TEST_F(DatabaseTest, OpenFailuresCarryClassicNumbers)
{
    EXPECT_EQ(numeroDoErro([&] { Database::open(dir.filePath("falta.db"), OpenMode::ReadOnly); }),
              err::FileNotFound);
    EXPECT_EQ(numeroDoErro([&] { Database::open(dir.filePath("naoha/falta.db"), OpenMode::ReadOnly); }),
              err::InvalidPath);
    const QString texto = dir.filePath("texto.plnx");
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_EQ(numeroDoErro([&] { Database::open(texto, OpenMode::ReadOnly); }), err::NotADatabase);
    EXPECT_EQ(numeroDoErro([&] { Database::open(texto, OpenMode::Exclusive); }), err::NotADatabase);
    EXPECT_EQ(numeroDoErro([&] { Database::create(path); }), err::DatabaseExists);
}

TEST_F(DatabaseTest, ExclusiveOpenKeepsOthersOutUntilClosed)
{
    Database dono = Database::open(path, OpenMode::Exclusive);
    for (OpenMode m : {OpenMode::ReadOnly, OpenMode::ReadWrite, OpenMode::Exclusive})
        EXPECT_EQ(numeroDoErro([&] { Database::open(path, m); }), err::TableLockedExclusive);
    dono.close();
    EXPECT_NO_THROW(Database::open(path, OpenMode::Exclusive));
}

// Taking the file for oneself writes nothing into it, not even into a header
// whose page count an older writer left stale (which a committed
// transaction would bring up to date): a file refused after its exclusive
// open is left byte for byte as it was.
TEST_F(DatabaseTest, ExclusiveOpenWritesNothing)
{
    ASSERT_TRUE(DesatualizaCabecalho(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    {
        Database db = Database::open(path, OpenMode::Exclusive);
        EXPECT_EQ(asLong(db.scalar("SELECT count(*) FROM Modelo")), 2);
        EXPECT_EQ(numeroDoErro([&] { Database::open(path, OpenMode::ReadOnly); }), err::TableLockedExclusive);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_FALSE(QFile::exists(path + "-journal"));
}

// Two programs opening one file at one moment: the exclusive open waits for
// the other's short read (its check of the file) instead of failing, so one
// of them gets the file. The read ends only once the open was refused the
// file at least once: the open is then waiting for it, whenever its thread
// started.
TEST_F(DatabaseTest, ExclusiveOpenWaitsForAShortReadToEnd)
{
    RecusasDeBloqueio bloqueios;
    Database leitor = Database::open(path, OpenMode::ReadOnly);
    Query q = leitor.query("SELECT ModNom FROM Modelo");
    ASSERT_TRUE(q.next()); // the unfinished read holds its lock
    auto abertura = std::async(std::launch::async, [&] {
        return numeroDoErro([&] { Database::open(path, OpenMode::Exclusive).close(); });
    });
    while (bloqueios.recusas() == 0 && abertura.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(bloqueios.recusas(), 0) << "the exclusive open ended (error " << abertura.get()
                                      << ") without ever finding the file busy";
    q.close();
    leitor.close();
    EXPECT_EQ(abertura.get(), 0);
}

TEST_F(DatabaseTest, IntegrityCheckFindsADamagedTree)
{
    {
        Database db = Database::open(path, OpenMode::Exclusive);
        EXPECT_TRUE(db.integrityCheck().isEmpty());
    }
    // The key index of TopicoModelo, zeroed.
    qint64 pagina = 0, tamanho = 0;
    {
        Database db = Database::open(path, OpenMode::ReadOnly);
        pagina =
            asLong(db.scalar("SELECT rootpage FROM sqlite_master WHERE tbl_name = 'TopicoModelo' AND type = "
                             "'index'"));
        tamanho = asLong(db.scalar("PRAGMA page_size"));
    }
    ASSERT_GT(pagina, 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek((pagina - 1) * tamanho);
    f.write(QByteArray(tamanho, '\0'));
    f.close();
    Database db = Database::open(path, OpenMode::Exclusive);
    EXPECT_FALSE(db.integrityCheck().isEmpty());
}

// An index that lost a row still has sound pages and trees, which is all
// SQLite's quick check looks at; a seek through it misses the row. The full
// check compares every index with its table.
TEST_F(DatabaseTest, IntegrityCheckFindsAnIndexMissingARow)
{
    ASSERT_TRUE(TiraLinhasDoIndice(path, "sqlite_autoindex_TopicoModelo_1",
                                   "DELETE FROM TopicoModelo WHERE TopCod = 2"));
    Database db = Database::open(path, OpenMode::Exclusive);
    EXPECT_EQ(asLong(db.scalar("SELECT count(*) FROM TopicoModelo NOT INDEXED")), 2);
    EXPECT_EQ(asLong(db.scalar("SELECT count(*) FROM TopicoModelo")), 1); // counted through the index
    EXPECT_EQ(asText(db.scalar("PRAGMA quick_check")), "ok");
    const QStringList problemas = db.integrityCheck();
    ASSERT_FALSE(problemas.isEmpty());
    EXPECT_TRUE(problemas.join('\n').contains("missing from index")) << problemas.join('\n').toStdString();
}

TEST_F(DatabaseTest, ReadOnlyDatabaseRefusesWrites)
{
    Database db = Database::open(path, OpenMode::ReadOnly);
    EXPECT_EQ(numeroDoErro([&] { db.execute("DELETE FROM Modelo"); }), err::ReadOnly);
    Database outro = Database::open(path, OpenMode::ReadOnly); // shared readers
    EXPECT_EQ(asLong(outro.scalar("SELECT count(*) FROM Modelo")), 2);
}

TEST_F(DatabaseTest, NestedTransactionsAreSavepointsAndRollBackOnScopeExit)
{
    Database db = Database::open(path, OpenMode::Exclusive);
    auto conta = [&] { return asLong(db.scalar("SELECT count(*) FROM Modelo")); };
    {
        Transaction externa(db);
        db.execute("INSERT INTO Modelo (ModNom) VALUES (?)", {"A"});
        {
            Transaction interna(db);
            EXPECT_EQ(db.transactionDepth(), 2);
            db.execute("INSERT INTO Modelo (ModNom) VALUES (?)", {"B"});
        } // inner rolled back: B gone, A kept
        EXPECT_EQ(conta(), 3);
        {
            Transaction interna(db);
            db.execute("INSERT INTO Modelo (ModNom) VALUES (?)", {"C"});
            interna.commit();
        }
        externa.commit();
    }
    EXPECT_EQ(conta(), 4);
    {
        Transaction t(db);
        db.execute("DELETE FROM Modelo");
        EXPECT_EQ(conta(), 0);
    } // not committed: everything back
    EXPECT_EQ(conta(), 4);
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST_F(DatabaseTest, CommitOfOuterWithActiveInnerIsRefused)
{
    Database db = Database::open(path, OpenMode::Exclusive);
    Transaction externa(db);
    Transaction interna(db);
    EXPECT_EQ(numeroDoErro([&] { externa.commit(); }), err::ObjectInvalid);
    interna.commit();
    EXPECT_NO_THROW(externa.commit());
}

TEST_F(DatabaseTest, BlobsRoundTripAndBackupIsAConsistentCopy)
{
    Database db = Database::open(path, OpenMode::Exclusive);
    db.executeScript("CREATE TABLE Anexo (Id INTEGER PRIMARY KEY, Dados BLOB)");
    QByteArray dados;
    for (int i = 0; i < 70000; ++i)
        dados.append(static_cast<char>(i % 256));
    db.execute("INSERT INTO Anexo (Id, Dados) VALUES (?, ?)", {1, dados});
    EXPECT_EQ(db.scalar("SELECT Dados FROM Anexo WHERE Id = ?", {1}).toByteArray(), dados);
    const QString copia = dir.filePath("copia.Bak");
    db.backupTo(copia);
    Database c = Database::open(copia, OpenMode::ReadOnly);
    EXPECT_EQ(c.scalar("SELECT Dados FROM Anexo WHERE Id = ?", {1}).toByteArray(), dados);
    EXPECT_EQ(asLong(c.scalar("SELECT count(*) FROM Modelo")), 2);
}

TEST_F(DatabaseTest, ClosedDatabaseFailsInsteadOfCrashing)
{
    Database db = Database::open(path, OpenMode::ReadOnly);
    Table t = db.openTable("Modelo");
    t.setIndex("PrimaryKey");
    db.close();
    EXPECT_EQ(numeroDoErro([&] { t.seek({"PIC"}); }), err::ObjectInvalid);
    EXPECT_EQ(numeroDoErro([&] { db.query("SELECT 1"); }), err::ObjectInvalid);
}

TEST_F(DatabaseTest, ErrorsAreRecordedAsTheEngineLastError)
{
    clearLastError();
    Database db = Database::open(path, OpenMode::ReadOnly);
    EXPECT_THROW(db.openTable("Nada"), Error);
    ASSERT_TRUE(lastError().has_value());
    EXPECT_EQ(lastError()->number, err::ObjectNotFound);
}

TEST_F(DatabaseTest, AnotherProgramCannotReadAnExclusivelyOpenFile)
{
    const QString sqlite = QStandardPaths::findExecutable("sqlite3");
    if (sqlite.isEmpty())
        GTEST_SKIP() << "sqlite3 command not installed";
    auto outro = [&] {
        QProcess p;
        p.start(sqlite, {path, "SELECT count(*) FROM Modelo;"});
        p.waitForFinished(30000);
        return std::pair{p.exitCode(),
                         QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    {
        Database dono = Database::open(path, OpenMode::Exclusive);
        const auto [rc, saida] = outro();
        EXPECT_NE(rc, 0);
        EXPECT_TRUE(saida.contains("locked")) << saida.toStdString();
    }
    const auto [rc, saida] = outro();
    EXPECT_EQ(rc, 0) << saida.toStdString();
    EXPECT_EQ(saida.trimmed(), "2");
}

TEST_F(DatabaseTest, TableWalksItsRowsAndListsTables)
{
    Database db = Database::open(path, OpenMode::ReadOnly);
    EXPECT_EQ(db.tableNames(), QStringList({"Modelo", "TopicoModelo"}));
    Table t = db.openTable("TopicoModelo");
    QStringList titulos;
    for (bool ha = t.moveFirst(); ha; ha = t.moveNext())
        titulos << t.value("toptit").toString();
    EXPECT_EQ(titulos, QStringList({"Dois", "Um"})); // stored order
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(numeroDoErro([&] { t.moveNext(); }), err::NoCurrentRecord);
    db.executeScript(""); // nothing to run
    Database vazio = Database::create(dir.filePath("vazio.db"));
    vazio.executeScript("CREATE TABLE Versao (versao TEXT)");
    Table v = vazio.openTable("versao");
    EXPECT_FALSE(v.moveFirst());
    EXPECT_EQ(numeroDoErro([&] { v.value("versao"); }), err::NoCurrentRecord);
}

TEST_F(DatabaseTest, TableColumnsFollowSchemaChangesOfTheConnection)
{
    Database db = Database::open(path, OpenMode::Exclusive);
    EXPECT_EQ(db.openTable("Modelo").columns().size(), 3);
    db.execute("ALTER TABLE Modelo ADD COLUMN ModIco TEXT");
    EXPECT_EQ(db.openTable("modelo").columns().size(), 4);
    db.executeScript("DROP TABLE TopicoModelo");
    EXPECT_EQ(numeroDoErro([&] { db.openTable("TopicoModelo"); }), err::ObjectNotFound);
}

// Another program halfway through taking the file for itself: its
// connection in exclusive locking mode keeps the shared lock it read with,
// and it is about to take the write lock. An exclusive open at that moment
// must not wait for that shared lock while it keeps the other from the
// write lock (both would give up): one of the two gets the file, round
// after round.
TEST_F(DatabaseTest, OfTwoProgramsTakingTheFileAtOnceOneGetsIt)
{
    for (int rodada = 0; rodada < 4; ++rodada) {
        SCOPED_TRACE(rodada);
        int pronto[2], vai[2], desfecho[2];
        ASSERT_EQ(pipe(pronto), 0);
        ASSERT_EQ(pipe(vai), 0);
        ASSERT_EQ(pipe(desfecho), 0);
        const pid_t outro = fork();
        ASSERT_GE(outro, 0);
        if (outro == 0) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK)
                _exit(3);
            sqlite3_busy_timeout(db, 500);
            sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
            if (sqlite3_exec(db, "SELECT count(*) FROM Modelo", nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(4);
            char c = 'p';
            if (write(pronto[1], &c, 1) != 1 || read(vai[0], &c, 1) != 1)
                _exit(5);
            // Until this program's open is seen asking for the file (its
            // pending lock), or a while.
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            for (int i = 0; i < 300; ++i) {
                struct flock l {};
                l.l_type = F_WRLCK;
                l.l_whence = SEEK_SET;
                l.l_start = 0x40000000; // SQLite's pending byte
                l.l_len = 1;
                if (fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK)
                    break;
                usleep(1000);
            }
            c = sqlite3_exec(db, "BEGIN EXCLUSIVE; ROLLBACK;", nullptr, nullptr, nullptr) == SQLITE_OK ? 'y' : 'n';
            if (write(desfecho[1], &c, 1) != 1 || read(vai[0], &c, 1) != 1)
                _exit(6);
            _exit(0);
        }
        char c = 0;
        ASSERT_EQ(read(pronto[0], &c, 1), 1);
        std::promise<void> fim;
        auto abertura = std::async(std::launch::async, [&] {
            try {
                Database db = Database::open(path, OpenMode::Exclusive);
                fim.get_future().wait(); // held until both know their answer
                return true;
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), err::TableLockedExclusive);
                return false;
            }
        });
        ASSERT_EQ(write(vai[1], "v", 1), 1);
        ASSERT_EQ(read(desfecho[0], &c, 1), 1);
        const bool outroConseguiu = c == 'y';
        // The other holds the file or gave up: this open holds it or not.
        fim.set_value();
        const bool esteConseguiu = abertura.get();
        ASSERT_EQ(write(vai[1], "f", 1), 1);
        int fimOutro = 0;
        ASSERT_EQ(waitpid(outro, &fimOutro, 0), outro);
        EXPECT_EQ(WEXITSTATUS(fimOutro), 0);
        EXPECT_NE(outroConseguiu, esteConseguiu)
            << "this program " << esteConseguiu << ", the other " << outroConseguiu;
        for (int* p : {pronto, vai, desfecho}) {
            close(p[0]);
            close(p[1]);
        }
    }
}

namespace {

// A small database with a table of text and one of large values, built by
// the same steps whatever the text: two of them differ in content only,
// not in size nor in header.
void criaBancoGemeo(const QString& caminho, const QString& texto)
{
    Database db = Database::create(caminho, OpenMode::Exclusive);
    db.executeScript("CREATE TABLE Nota (Id INTEGER PRIMARY KEY, Texto TEXT);"
                     "CREATE TABLE Grande (Id INTEGER PRIMARY KEY, Dados BLOB);");
    Transaction tr(db);
    for (int i = 0; i < 40; ++i)
        db.execute("INSERT INTO Grande (Dados) VALUES (?)", {QByteArray(3000, char('a' + i % 26))});
    db.execute("INSERT INTO Nota (Texto) VALUES (?)", {texto});
    tr.commit();
}

QByteArray bytesDe(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray cabecalho(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.read(100) : QByteArray();
}

void outroExecuta(const QString& programa, const QStringList& argumentos)
{
    AcaoNaEscrita::executa(programa, argumentos);
}

} // namespace

// Another program that sets the file's time and nothing else (touch, a
// backup or sync tool) leaves the file as this connection wrote it: it is
// unchanged and written on. A copy of the same size and header is a change,
// and a copy under the same name with a new identity is a replacement.
TEST_F(DatabaseTest, OnlyTheFilesContentOrIdentityMakesAChange)
{
    using DC = Database::DiskChange;
    const QString gemeo = dir.filePath("gemeo.db");
    const QString identico = dir.filePath("identico.db");
    const struct {
        const char* nome;
        std::function<void(const QString& alvo)> outro;
        DC esperado;
    } casos[] = {
        {"touch", [](const QString& alvo) { outroExecuta("touch", {alvo}); }, DC::None},
        {"touch -d to an older time",
         [](const QString& alvo) {
             outroExecuta("touch", {"-d", "2001-02-03 04:05", alvo});
         },
         DC::None},
        {"the same bytes written again with the copy's time",
         [&](const QString& alvo) {
             outroExecuta("cp", {"--preserve=timestamps", identico, alvo});
         },
         DC::None},
        {"a copy of the same size and header",
         [&](const QString& alvo) {
             outroExecuta("cp", {gemeo, alvo});
         },
         DC::Overwritten},
        // Renamed into place (a sync or restore tool with a copy of the
        // file): the file there is the database, taken on and written on.
        {"the same bytes under a new identity",
         [&](const QString& alvo) {
             outroExecuta("mv", {identico, alvo});
         },
         DC::None},
        {"another file renamed over it",
         [&](const QString& alvo) {
             outroExecuta("mv", {gemeo, alvo});
         },
         DC::Replaced},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString alvo = dir.filePath("alvo.db");
        QFile::remove(alvo);
        QFile::remove(alvo + "-journal");
        QFile::remove(gemeo);
        criaBancoGemeo(alvo, "Texto do plano");
        criaBancoGemeo(gemeo, "Texto de outro");
        Database db = Database::open(alvo, OpenMode::Exclusive);
        db.execute("UPDATE Nota SET Texto = Texto || ?", {" e mais"});
        {
            Database outro = Database::open(gemeo, OpenMode::ReadWrite);
            outro.execute("UPDATE Nota SET Texto = Texto || ?", {" e mais"});
        }
        ASSERT_EQ(QFileInfo(gemeo).size(), QFileInfo(alvo).size());
        ASSERT_EQ(cabecalho(gemeo), cabecalho(alvo));
        QFile::remove(identico);
        outroExecuta("cp", {"--preserve=timestamps", alvo, identico});
        // The file's time a second back, so that the copy's time differs.
        outroExecuta("touch", {"-d", "@1600000000", identico});
        ASSERT_EQ(db.diskChange(), DC::None);

        c.outro(alvo);
        EXPECT_EQ(db.diskChange(), c.esperado);
        if (c.esperado != DC::None) {
            EXPECT_EQ(numeroDoErro([&] { db.execute("UPDATE Nota SET Texto = ?", {"Depois"}); }),
                      err::FileReplaced);
            continue;
        }
        db.execute("UPDATE Nota SET Texto = ?", {"Depois"});
        EXPECT_EQ(db.diskChange(), DC::None);
        // The file at the name got the write (read from a copy another
        // program makes), and is watched as the one opened was: a copy of
        // another file over it is found.
        const QString lidoAgora = dir.filePath("lido.db");
        QFile::remove(lidoAgora);
        outroExecuta("cp", {alvo, lidoAgora});
        {
            Database outro = Database::open(gemeo, OpenMode::ReadWrite);
            outro.execute("UPDATE Nota SET Texto = ?", {"Outro!"});
        }
        ASSERT_EQ(QFileInfo(gemeo).size(), QFileInfo(alvo).size());
        outroExecuta("cp", {gemeo, alvo});
        EXPECT_EQ(db.diskChange(), DC::Overwritten);
        db.close();
        Database lido = Database::open(lidoAgora, OpenMode::ReadOnly);
        EXPECT_EQ(asText(lido.scalar("SELECT Texto FROM Nota")), "Depois");
        EXPECT_TRUE(lido.integrityCheck().isEmpty());
    }
}

// Another program that writes into the file while a commit writes it (a
// copy over it, a truncation, bytes in a page the commit leaves alone) is
// found once the commit ends: the commit fails, the file is left as the
// other program made it, nothing more goes into it, and the connection
// still hands back everything the commit wrote. (The commit is written in
// the connection's private copy, whole, whatever the other program did:
// before, a copy over the file met half-way left the copy as before the
// commit.)
TEST_F(DatabaseTest, AWriteOfAnotherProgramDuringACommitIsFound)
{
    const QString gemeo = dir.filePath("gemeo.db");
    const QString alvo = dir.filePath("alvo.db");
    const QString copia = dir.filePath("copia.db");
    const struct {
        const char* nome;
        std::function<void()> outro;
        bool doOutro; // the file at the name is, byte for byte, the one copied over it
    } casos[] = {
        {"cp of another file of the same size",
         [&] {
             outroExecuta("cp", {gemeo, alvo});
         },
         true},
        {"truncate",
         [&] {
             outroExecuta("truncate", {"-s", QString::number(QFileInfo(alvo).size() / 2), alvo});
         },
         false},
        {"bytes in the middle",
         [&] {
             outroExecuta("dd", {"status=none", "if=/dev/urandom", "of=" + alvo, "bs=100", "count=1",
                                 "conv=notrunc", "seek=" + QString::number(QFileInfo(alvo).size() / 200)});
         },
         false},
    };
    AcaoNaEscrita outroPrograma;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : {alvo, gemeo, copia, alvo + "-journal"})
            QFile::remove(f);
        criaBancoGemeo(alvo, "Texto do plano");
        criaBancoGemeo(gemeo, "Texto de outro");
        Database db = Database::open(alvo, OpenMode::Exclusive);
        {
            Transaction tr(db);
            db.execute("UPDATE Nota SET Texto = ?", {"Gravado"});
            outroPrograma.depoisDaProxima(c.outro);
            EXPECT_EQ(numeroDoErro([&] { tr.commit(); }), err::FileReplaced);
            EXPECT_FALSE(outroPrograma.armada());
        }
        EXPECT_EQ(db.diskChange(), Database::DiskChange::Overwritten);
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray depoisDoOutro = f.readAll();
        f.close();
        if (c.doOutro) {
            EXPECT_EQ(depoisDoOutro, bytesDe(gemeo));
        }
        EXPECT_EQ(numeroDoErro([&] { db.execute("UPDATE Nota SET Texto = ?", {"Depois"}); }),
                  err::FileReplaced);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), depoisDoOutro);
        f.close();

        // What the commit wrote is still there to be saved elsewhere.
        ASSERT_TRUE(db.copyOwnTo(copia));
        db.close();
        Database lido = Database::open(copia, OpenMode::ReadOnly);
        EXPECT_TRUE(lido.integrityCheck().isEmpty());
        EXPECT_EQ(asText(lido.scalar("SELECT Texto FROM Nota")), "Gravado");
        EXPECT_EQ(lido.scalar("SELECT count(*) FROM Grande").toInt(), 40);
    }
}

// The file deleted, or another renamed over it, while a commit writes it
// (right after the commit's first page reached it): what was written went
// into a file no name leads to any more. The commit fails, the file answers
// Replaced, nothing more is written, and the connection still holds what it
// wrote, to be saved elsewhere. Through a symbolic link, the same of the
// file it names.
TEST_F(DatabaseTest, AFileRemovedOrReplacedDuringACommitFailsIt)
{
    const QString pastaReal = dir.filePath("real");
    ASSERT_TRUE(QDir().mkpath(pastaReal));
    const QString alvo = pastaReal + "/alvo.db";
    const QString ligacao = dir.filePath("ligacao.db");
    const QString gemeo = dir.filePath("gemeo.db");
    const QString copia = dir.filePath("copia.db");
    const struct {
        const char* nome;
        bool pelaLigacao;
        bool apaga;
    } casos[] = {
        {"rm", false, true},
        {"mv of another file over it", false, false},
        {"rm of the file a link names", true, true},
        {"mv of another file over the file a link names", true, false},
    };
    AcaoNaEscrita outroPrograma;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : {alvo, gemeo, copia, ligacao, alvo + "-journal"})
            QFile::remove(f);
        criaBancoGemeo(alvo, "Texto do plano");
        criaBancoGemeo(gemeo, "Texto de outro");
        const QByteArray doOutro = bytesDe(gemeo);
        if (c.pelaLigacao) {
            ASSERT_TRUE(QFile::link(alvo, ligacao));
        }
        Database db = Database::open(c.pelaLigacao ? ligacao : alvo, OpenMode::Exclusive);
        {
            Transaction tr(db);
            db.execute("UPDATE Nota SET Texto = ?", {"Gravado"});
            outroPrograma.depoisDaProxima([&] {
                if (c.apaga)
                    outroExecuta("rm", {alvo});
                else
                    outroExecuta("mv", {gemeo, alvo});
            });
            EXPECT_EQ(numeroDoErro([&] { tr.commit(); }), err::FileReplaced);
            EXPECT_FALSE(outroPrograma.armada());
        }
        EXPECT_EQ(db.diskChange(), Database::DiskChange::Replaced);
        EXPECT_EQ(numeroDoErro([&] { db.execute("UPDATE Nota SET Texto = ?", {"Depois"}); }),
                  err::FileReplaced);
        EXPECT_EQ(QFileInfo::exists(alvo), !c.apaga);
        if (!c.apaga) {
            EXPECT_EQ(bytesDe(alvo), doOutro);
        }
        EXPECT_EQ(QFileInfo(ligacao).isSymLink(), c.pelaLigacao);

        // What the commit wrote is whole in the connection's own file.
        db.backupTo(copia);
        db.close();
        Database lido = Database::open(copia, OpenMode::ReadOnly);
        EXPECT_TRUE(lido.integrityCheck().isEmpty());
        EXPECT_EQ(asText(lido.scalar("SELECT Texto FROM Nota")), "Gravado");
        EXPECT_EQ(lido.scalar("SELECT count(*) FROM Grande").toInt(), 40);
    }
}

// Another program that changes a page and puts the file's modification
// time back (dd, then touch -r) leaves a file of the same size, header and
// modification time; its change time moved, and its pages tell: the change
// is found before the next write begins, and the write fails. When the
// change comes while a commit writes, the write finds it when its result
// would take the file's place. Either way nothing goes into the file: it is
// exactly as the other program left it, and no journal is left beside it
// to be rolled into it later. The connection's copy holds what the
// connection wrote.
TEST_F(DatabaseTest, AFileChangedUnderTheConnectionGetsNothingOfAWrite)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString hora = dir.filePath("hora");
    const QString copia = dir.filePath("copia.db");
    const QByteArray marca(100, 'M');
    // The write changes the text's page, then the page of the last large
    // value; the first large value's page it leaves alone.
    enum Pagina { DaNota, DoUltimoValor, DoPrimeiroValor };
    const struct {
        const char* nome;
        bool durante;
        Pagina pagina;
    } casos[] = {
        {"a page the write changes, before it", false, DaNota},
        {"a page the write leaves alone, before it", false, DoPrimeiroValor},
        {"a page the commit has still to write, while it writes", true, DoUltimoValor},
    };
    AcaoNaEscrita outroPrograma;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : {alvo, copia, hora, alvo + "-journal"})
            QFile::remove(f);
        criaBancoGemeo(alvo, "Texto do plano");
        Database db = Database::open(alvo, OpenMode::Exclusive);
        db.execute("UPDATE Nota SET Texto = Texto || ?", {" e mais"});
        const QByteArray antes = bytesDe(alvo);
        const qint64 tamanho = db.scalar("PRAGMA page_size").toLongLong();
        qint64 pagina = db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Nota'").toLongLong();
        if (c.pagina != DaNota) {
            // The value of row 1 ('a' over and over) and of row 40 ('n', as
            // row 14 before it).
            const QByteArray valor(3000, c.pagina == DoPrimeiroValor ? 'a' : 'n');
            const qint64 achado =
                c.pagina == DoPrimeiroValor ? antes.indexOf(valor) : antes.lastIndexOf(valor);
            ASSERT_GT(achado, 0);
            pagina = achado / tamanho + 1;
        }
        ASSERT_GT(pagina, 1);
        const qint64 onde = (pagina - 1) * tamanho + 200;
        QByteArray esperado = antes;
        esperado.replace(onde, marca.size(), marca);
        ASSERT_NE(esperado, antes);
        auto mexe = [&] {
            outroExecuta("touch", {"-r", alvo, hora});
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(onde));
            ASSERT_EQ(f.write(marca), marca.size());
            f.close();
            outroExecuta("touch", {"-r", hora, alvo});
        };
        if (!c.durante) {
            mexe();
            EXPECT_EQ(db.diskChange(), Database::DiskChange::Overwritten);
            EXPECT_EQ(numeroDoErro([&] { Transaction tr(db); }), err::FileReplaced);
        } else {
            Transaction tr(db);
            db.execute("UPDATE Nota SET Texto = ?", {"Gravado"});
            db.execute("UPDATE Grande SET Dados = ? WHERE Id = 40", {QByteArray(3000, 'z')});
            outroPrograma.depoisDaProxima(mexe);
            EXPECT_EQ(numeroDoErro([&] { tr.commit(); }), err::FileReplaced);
            EXPECT_FALSE(outroPrograma.armada());
        }
        EXPECT_EQ(db.diskChange(), Database::DiskChange::Overwritten);
        EXPECT_EQ(numeroDoErro([&] { db.execute("UPDATE Nota SET Texto = ?", {"Depois"}); }),
                  err::FileReplaced);
        // The connection's copy holds what it wrote.
        ASSERT_TRUE(db.copyOwnTo(copia));
        db.close();
        EXPECT_TRUE(bytesDe(alvo) == esperado);
        {
            Database lido = Database::open(copia, OpenMode::ReadOnly);
            EXPECT_TRUE(lido.integrityCheck().isEmpty());
            EXPECT_EQ(asText(lido.scalar("SELECT Texto FROM Nota")),
                      c.durante ? "Gravado" : "Texto do plano e mais");
            EXPECT_EQ(lido.scalar("SELECT Dados FROM Grande WHERE Id = 40").toByteArray(),
                      QByteArray(3000, c.durante ? 'z' : 'n'));
        }
        // Whoever opens the file next finds no journal to roll into it.
        {
            Database outro = Database::open(alvo, OpenMode::Exclusive);
            outro.close();
        }
        EXPECT_TRUE(bytesDe(alvo) == esperado);
    }
}

// A file another tool left in write-ahead-log mode, with a commit still in
// its log: the exclusive open checkpoints the log into the file and takes
// the file back to the rollback journal, so that what the connection
// commits goes into the file, its private copy and its checks.
TEST_F(DatabaseTest, AFileInWalModeIsOpenedInTheRollbackJournal)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString copia = dir.filePath("copia.db");
    criaBancoGemeo(alvo, "Texto do plano");
    // The other tool dies with its commit in the log.
    const pid_t outro = fork();
    ASSERT_GE(outro, 0);
    if (outro == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(QFile::encodeName(alvo).constData(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA journal_mode=WAL; UPDATE Nota SET Texto = 'Do outro';", nullptr, nullptr,
                         nullptr) != SQLITE_OK)
            _exit(1);
        _exit(0);
    }
    int fim = 0;
    ASSERT_EQ(waitpid(outro, &fim, 0), outro);
    ASSERT_EQ(WEXITSTATUS(fim), 0);
    ASSERT_TRUE(QFileInfo(alvo + "-wal").size() > 0);

    Database db = Database::open(alvo, OpenMode::Exclusive);
    EXPECT_EQ(asText(db.scalar("PRAGMA journal_mode")).toLower(), "delete");
    EXPECT_EQ(asText(db.scalar("SELECT Texto FROM Nota")), "Do outro");
    EXPECT_FALSE(QFileInfo::exists(alvo + "-wal"));
    db.execute("UPDATE Nota SET Texto = ?", {"Nosso"});
    EXPECT_FALSE(QFileInfo::exists(alvo + "-wal"));
    EXPECT_EQ(db.diskChange(), Database::DiskChange::None);
    ASSERT_TRUE(db.copyOwnTo(copia));
    db.close();
    // The header says: rollback journal (1), not write-ahead log (2).
    const QByteArray h = cabecalho(alvo);
    EXPECT_EQ(int(h[18]), 1);
    EXPECT_EQ(int(h[19]), 1);
    for (const QString& f : {alvo, copia}) {
        Database lido = Database::open(f, OpenMode::ReadOnly);
        EXPECT_TRUE(lido.integrityCheck().isEmpty());
        EXPECT_EQ(asText(lido.scalar("SELECT Texto FROM Nota")), "Nosso") << f.toStdString();
    }
}

// A file held for one writer stays held whatever else this program opens
// and closes on it: a file dialog that reads the file to tell its type
// closes its descriptor, and that once let go of every lock the program
// had on the file. Another program then neither takes the file nor reads
// it, and the first goes on writing it.
TEST_F(DatabaseTest, AnExclusiveOpenSurvivesAnyDescriptorClosedOnTheFile)
{
    const QString sqlite = QStandardPaths::findExecutable("sqlite3");
    if (sqlite.isEmpty())
        GTEST_SKIP() << "sqlite3 command not installed";
    auto outro = [&](const QString& sql) {
        QProcess p;
        p.start(sqlite, {path, sql});
        p.waitForFinished(30000);
        return std::pair{p.exitCode(),
                         QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    Database dono = Database::open(path, OpenMode::Exclusive);
    dono.execute("INSERT INTO Modelo (ModNom) VALUES (?)", {"NOVO"});
    EXPECT_FALSE(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent).name().isEmpty());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(16), QByteArray("SQLite format 3\0", 16));
    }
    for (const char* sql : {"BEGIN EXCLUSIVE; INSERT INTO Modelo (ModNom) VALUES ('OUTRO'); COMMIT;",
                            "SELECT count(*) FROM Modelo;"}) {
        SCOPED_TRACE(sql);
        const auto [rc, saida] = outro(QString::fromLatin1(sql));
        EXPECT_NE(rc, 0);
        EXPECT_TRUE(saida.contains("locked")) << saida.toStdString();
    }
    dono.execute("INSERT INTO Modelo (ModNom) VALUES (?)", {"DEPOIS"});
    dono.close();
    const auto [rc, saida] =
        outro("SELECT group_concat(ModNom) FROM (SELECT ModNom FROM Modelo ORDER BY 1);");
    EXPECT_EQ(rc, 0) << saida.toStdString();
    EXPECT_EQ(saida.trimmed(), "DEPOIS,NOVO,PIC,UNIVERSAL");
}

namespace {

// A program killed in the middle of a write it makes in the file itself,
// the engine's own way (as other programs, and older copies of this one,
// write): its rollback journal is left beside the file. `sql` is the
// transaction it was writing.
void morreEscrevendoNoArquivo(const QString& caminho,
                              const char* sql = "PRAGMA cache_size=2; BEGIN; INSERT INTO Grande (Dados) SELECT "
                                                "Dados FROM Grande; UPDATE Nota SET Texto = 'Nunca gravado'; "
                                                "COMMIT;")
{
    const pid_t filho = fork();
    if (filho == 0) {
        AcaoNaEscrita morte([](const AcaoNaEscrita::Escrita& e) {
            static int escritas = 0;
            if (++escritas == 3) {
                e.escreve(e.tamanho / 2);
                raise(SIGKILL);
            }
            return e.escreve();
        });
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK)
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        _exit(1);
    }
    int fim = 0;
    ASSERT_EQ(waitpid(filho, &fim, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(fim));
}

QByteArray oitoPrimeiros(const QString& caminho)
{
    return bytesDe(caminho).left(8);
}

} // namespace

// The journal of an interrupted write is rolled back only into the file it
// was written for. Beside its own file it is rolled back (in the private
// copy, whose sound result takes the file's place), and it goes. Beside an
// older copy of the file put in its place (the backup copy), it is another
// file's: the open fails, and both are left as they were. The journal of a
// connection's private copy is never anyone's to roll back: beside any
// file it goes, with the file as it is, and no other program rolls it into
// the file either.
TEST_F(DatabaseTest, AJournalIsRolledBackOnlyIntoTheFileItWasWrittenFor)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString antigo = dir.filePath("antigo.db");
    const QString diario = alvo + "-journal";
    enum class Diario { DoProprioArquivo, DaCopiaPrivada };
    const struct {
        const char* nome;
        Diario diario;
        bool copiaAntigaNoLugar;
        bool recusado;
    } casos[] = {
        {"the engine's journal beside its own file", Diario::DoProprioArquivo, false, false},
        {"the engine's journal beside an older copy", Diario::DoProprioArquivo, true, true},
        {"a private copy's journal beside its own file", Diario::DaCopiaPrivada, false, false},
        {"a private copy's journal beside an older copy", Diario::DaCopiaPrivada, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : {alvo, antigo, diario})
            QFile::remove(f);
        criaBancoGemeo(alvo, "Texto do plano");
        QFile::copy(alvo, antigo);
        {
            Database db = Database::open(alvo, OpenMode::Exclusive);
            db.execute("UPDATE Nota SET Texto = ?", {"Gravado"});
        }
        const QByteArray gravado = bytesDe(alvo);
        if (c.diario == Diario::DoProprioArquivo) {
            morreEscrevendoNoArquivo(alvo);
        } else {
            const pid_t filho = fork();
            ASSERT_GE(filho, 0);
            if (filho == 0) {
                AcaoNaEscrita morte([](const AcaoNaEscrita::Escrita& e) {
                    e.escreve(e.tamanho / 2);
                    raise(SIGKILL);
                    return SQLITE_OK;
                });
                Database db = Database::open(alvo, OpenMode::Exclusive);
                db.execute("PRAGMA cache_size=2");
                db.execute("INSERT INTO Grande (Dados) SELECT Dados FROM Grande");
                _exit(1);
            }
            int fim = 0;
            ASSERT_EQ(waitpid(filho, &fim, 0), filho);
            ASSERT_TRUE(WIFSIGNALED(fim));
            // The private copy's write never reached the file.
            EXPECT_EQ(bytesDe(alvo), gravado);
        }
        ASSERT_TRUE(QFileInfo(diario).size() > 0);
        ASSERT_NE(oitoPrimeiros(diario), QByteArray(8, '\0'));
        if (c.copiaAntigaNoLugar) {
            QFile::remove(alvo);
            QFile::copy(antigo, alvo);
        }
        const QByteArray noLugar = bytesDe(alvo);
        const QByteArray doDiario = bytesDe(diario);
        if (c.diario == Diario::DaCopiaPrivada) {
            // No other program rolls it back either.
            sqlite3* outro = nullptr;
            ASSERT_EQ(
                sqlite3_open_v2(QFile::encodeName(alvo).constData(), &outro, SQLITE_OPEN_READWRITE, nullptr),
                SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(outro, "SELECT count(*) FROM Nota", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close_v2(outro);
            EXPECT_EQ(bytesDe(alvo), noLugar);
            EXPECT_FALSE(QFile::exists(diario));
            QFile d(diario);
            ASSERT_TRUE(d.open(QIODevice::WriteOnly));
            d.write(doDiario);
        }
        if (c.recusado) {
            EXPECT_EQ(numeroDoErro([&] { Database::open(alvo, OpenMode::Exclusive); }), err::ForeignJournal);
            EXPECT_EQ(bytesDe(alvo), noLugar);
            EXPECT_EQ(bytesDe(diario), doDiario);
            continue;
        }
        {
            Database db = Database::open(alvo, OpenMode::Exclusive);
            EXPECT_TRUE(db.integrityCheck().isEmpty());
            EXPECT_EQ(asText(db.scalar("SELECT Texto FROM Nota")),
                      c.copiaAntigaNoLugar ? "Texto do plano" : "Gravado");
            EXPECT_EQ(db.scalar("SELECT count(*) FROM Grande").toInt(), 40);
        }
        EXPECT_FALSE(QFile::exists(diario));
        // Rolled back, the file is byte for byte what it was before the
        // write; a private copy's journal left it as it was.
        EXPECT_EQ(bytesDe(alvo), c.diario == Diario::DoProprioArquivo ? gravado : noLugar);
        Database lido = Database::open(alvo, OpenMode::ReadOnly);
        EXPECT_TRUE(lido.integrityCheck().isEmpty());
    }
}

// Another name of the file made with ln (as backup tools that keep versions
// do) keeps the file as it was when that name was made: each write puts a
// new file at the connection's name, never a byte into the one both names
// showed, and the writes after it go on from the new file.
TEST_F(DatabaseTest, AnotherNameOfTheFileKeepsItAsItWas)
{
    const QString versao = dir.filePath("versao.db");
    Database db = Database::open(path, OpenMode::Exclusive);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(versao).constData()), 0);
    const QByteArray antes = bytesDe(path);
    db.execute("INSERT INTO Modelo (ModNom) VALUES (?)", {"NOVO"});
    EXPECT_EQ(bytesDe(versao), antes);
    db.execute("INSERT INTO Modelo (ModNom) VALUES (?)", {"OUTRO"});
    EXPECT_EQ(db.diskChange(), Database::DiskChange::None);
    EXPECT_EQ(bytesDe(versao), antes);
    db.close();
    for (const auto& [arquivo, linhas] : {std::pair{path, 4}, std::pair{versao, 2}}) {
        Database lido = Database::open(arquivo, OpenMode::ReadOnly);
        EXPECT_TRUE(lido.integrityCheck().isEmpty());
        EXPECT_EQ(asLong(lido.scalar("SELECT count(*) FROM Modelo")), linhas) << arquivo.toStdString();
    }
}

// A write puts a new file at the name, with the access bits, the group and
// the extended attributes the file there had: whoever could read or write
// the file still can.
TEST_F(DatabaseTest, AWriteKeepsTheFilesAccessAndAttributes)
{
    const QByteArray nome = QFile::encodeName(path);
    ASSERT_EQ(::chmod(nome.constData(), 0640), 0);
    const bool comAtributo = ::setxattr(nome.constData(), "user.bravento.teste", "sim", 3, 0) == 0;
    struct stat antes {};
    ASSERT_EQ(::stat(nome.constData(), &antes), 0);
    {
        Database db = Database::open(path, OpenMode::Exclusive);
        db.execute("INSERT INTO Modelo (ModNom) VALUES (?)", {"NOVO"});
    }
    struct stat depois {};
    ASSERT_EQ(::stat(nome.constData(), &depois), 0);
    EXPECT_NE(depois.st_ino, antes.st_ino);
    EXPECT_EQ(depois.st_mode & 07777, 0640u);
    EXPECT_EQ(depois.st_gid, antes.st_gid);
    if (comAtributo) {
        char valor[8] = {};
        EXPECT_EQ(::getxattr(nome.constData(), "user.bravento.teste", valor, sizeof valor), 3);
        EXPECT_STREQ(valor, "sim");
    }
}

// The private copy of the file, the one the connection writes in, is kept
// on the file's own disk, where it can take the file's place in one step:
// in the user's cache folder, or beside the file when the cache folder is
// full, also when it fills up while the copy is made. Whatever the place,
// the copy holds what the connection last wrote, and it goes when the
// connection closes. With no room for it on that disk the file is opened
// for reading only, and nothing is written into it.
TEST_F(DatabaseTest, ThePrivateCopyIsKeptOnTheFilesOwnDisk)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    ASSERT_FALSE(cache.isEmpty());
    ASSERT_TRUE(QDir().mkpath(cache));
    const QString alvo = dir.filePath("alvo.db");
    const QString gemeo = dir.filePath("gemeo.db");
    const QString copia = dir.filePath("copia.db");
    const auto aoLado = [&] {
        return QDir(dir.path()).entryList({".~alvo.db*"}, QDir::Files | QDir::Hidden).size();
    };
    const struct {
        const char* nome;
        QStringList cheias;
        qint64 folga; // bytes that still go in
        bool guarda;
    } casos[] = {
        {"room in the cache folder", {}, 0, true},
        {"the cache folder full", {cache}, 0, true},
        {"the cache folder filling up while the copy is made", {cache}, 30000, true},
        {"no room on the file's disk", {cache, dir.path()}, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : {alvo, gemeo, copia, alvo + "-journal"})
            QFile::remove(f);
        criaBancoGemeo(alvo, "Texto do plano");
        criaBancoGemeo(gemeo, "Texto de outro");
        const QByteArray antes = bytesDe(alvo);
        for (const QString& p : c.cheias)
            CopiaSemEspaco::enche(p);
        CopiaSemEspaco::depoisDe(c.folga);
        Database db = Database::open(alvo, OpenMode::Exclusive);
        EXPECT_EQ(db.keepsOwnCopy(), c.guarda);
        EXPECT_EQ(db.writable(), c.guarda);
        EXPECT_EQ(aoLado(), c.guarda && !c.cheias.isEmpty() ? 1 : 0);
        if (!c.guarda) {
            EXPECT_EQ(asText(db.scalar("SELECT Texto FROM Nota")), "Texto do plano");
            EXPECT_EQ(numeroDoErro([&] { db.execute("UPDATE Nota SET Texto = ?", {"Gravado"}); }),
                      err::ReadOnly);
            db.close();
            CopiaSemEspaco::esvazia();
            EXPECT_EQ(bytesDe(alvo), antes);
            continue;
        }
        db.execute("UPDATE Nota SET Texto = ?", {"Gravado"});
        outroExecuta("cp", {gemeo, alvo});
        EXPECT_EQ(db.diskChange(), Database::DiskChange::Overwritten);
        EXPECT_TRUE(db.copyOwnTo(copia));
        db.close();
        CopiaSemEspaco::esvazia();
        EXPECT_EQ(aoLado(), 0);
        Database lido = Database::open(copia, OpenMode::ReadOnly);
        EXPECT_TRUE(lido.integrityCheck().isEmpty());
        EXPECT_EQ(asText(lido.scalar("SELECT Texto FROM Nota")), "Gravado");
        EXPECT_EQ(lido.scalar("SELECT count(*) FROM Grande").toInt(), 40);
    }
}

namespace {

// A text long enough to span pages, that says which save wrote it at both
// ends: half of one and half of another never reads as either.
QString textoDaGravacao(int n)
{
    return QStringLiteral("GEN %1 ").arg(n) + QString(6000, QLatin1Char('a' + n % 26)) +
           QStringLiteral(" FIM %1").arg(n);
}

// One save as the plan makes it: a topic's text and one of its large
// values, in one transaction.
void grava(Database& db, int n)
{
    Transaction tr(db);
    db.execute("UPDATE Nota SET Texto = ?", {textoDaGravacao(n)});
    db.execute("UPDATE Grande SET Dados = ? WHERE Id = 7", {QByteArray(3000, char('A' + n % 26))});
    tr.commit();
}

// A holder of its own (another process) opens the file at `alvo`, saves
// once and is killed: right after that save, or, with `naSegunda`, halfway
// through a write of the next one. Waits for it.
void morreGravando(const QString& alvo, bool naSegunda)
{
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        AcaoNaEscrita morte;
        Database db = Database::open(alvo, OpenMode::Exclusive);
        grava(db, 1);
        if (naSegunda) {
            morte.define([](const AcaoNaEscrita::Escrita& e) {
                e.escreve(e.tamanho / 2);
                raise(SIGKILL);
                return SQLITE_OK;
            });
            db.execute("PRAGMA cache_size=2");
            grava(db, 2);
        }
        raise(SIGKILL);
        _exit(1);
    }
    int fim = 0;
    ASSERT_EQ(waitpid(filho, &fim, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(fim));
}

// What another program reads in the file at `caminho` (from a copy: the
// file is held): the save whose text it holds, or -1 when it is not one
// whole save or not a sound database.
int gravacaoNoArquivo(const QString& caminho, const QString& copia)
{
    QFile::remove(copia);
    if (!QFile::copy(caminho, copia))
        return -1;
    Database lido = Database::open(copia, OpenMode::ReadOnly);
    if (!lido.integrityCheck().isEmpty())
        return -1;
    const QString texto = asText(lido.scalar("SELECT Texto FROM Nota"));
    const QByteArray dados = lido.scalar("SELECT Dados FROM Grande WHERE Id = 7").toByteArray();
    for (int n = 0; n < 26; ++n)
        if (texto == textoDaGravacao(n))
            return n == 0 ? (dados == QByteArray(3000, 'g') ? 0 : -1)
                          : (dados == QByteArray(3000, char('A' + n % 26)) ? n : -1);
    return -1;
}

int numeroDoErrno(int erro)
{
    switch (erro) {
    case ENOSPC:
        return err::DiskFull;
    case EACCES:
    case EROFS:
        return err::ReadOnly;
    default:
        return err::DiskError;
    }
}

QStringList copiasDeTrabalho(const QString& pasta, const QString& inicio)
{
    QStringList r;
    QDirIterator it(pasta, {inicio + "*"}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext())
        r << it.next();
    return r;
}

QString pastaDeTrabalho()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/trabalho";
}

} // namespace

// A save whose file operations fail from some point on (a disk that fills
// up or fails, a folder that can no longer be written), every point of it
// in turn: the file at the name is the save before or the new one, whole,
// never a mix; a save that reports failure left the one before there, and
// names the cause; and the next save works without reopening the file.
TEST_F(DatabaseTest, ASaveFailingFromAnyPointLeavesTheFileOldOrNewWholeAndTheNextOneWorks)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString copia = dir.filePath("copia.db");
    const struct {
        const char* nome;
        unsigned ops;
        int erro;
    } casos[] = {
        {"writes failing: disk failed", faults::DiskWrites, EIO},
        {"writes failing: disk full", faults::DiskWrites, ENOSPC},
        {"writes failing: disk read-only", faults::DiskWrites, EROFS},
        {"files not made: disk failed", faults::Open, EIO},
        {"files not made: folder not writable", faults::Open, EACCES},
        {"files not made: disk read-only", faults::Open, EROFS},
        {"sizes not set: disk failed", faults::Truncate, EIO},
        {"flushes failing: disk failed", faults::Sync, EIO},
        {"exchange failing: disk failed", faults::Exchange, EIO},
        {"exchange failing: folder not writable", faults::Exchange, EACCES},
        {"exchange failing: disk read-only", faults::Exchange, EROFS},
        {"renames failing", faults::Rename, EIO},
    };
    for (const auto& c : casos) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(testing::Message() << c.nome << ", from call " << k);
            for (const QString& f : {alvo, alvo + "-journal"})
                QFile::remove(f);
            criaBancoGemeo(alvo, textoDaGravacao(0));
            Database db = Database::open(alvo, OpenMode::Exclusive);
            faults::failFrom(c.ops, k, c.erro);
            int numero = 0;
            try {
                grava(db, 1);
            } catch (const Error& e) {
                numero = e.number();
            }
            const bool atingida = faults::calls(c.ops) >= k;
            faults::clear();
            const int noArquivo = gravacaoNoArquivo(alvo, copia);
            if (numero == 0) {
                EXPECT_EQ(noArquivo, 1);
            } else {
                EXPECT_EQ(noArquivo, 0);
                if (c.erro == EACCES)
                    EXPECT_TRUE(numero == err::ReadOnly || numero == err::DiskError) << numero;
                else
                    EXPECT_EQ(numero, numeroDoErrno(c.erro));
            }
            EXPECT_EQ(db.diskChange(), Database::DiskChange::None);
            EXPECT_NO_THROW(grava(db, 2));
            EXPECT_EQ(gravacaoNoArquivo(alvo, copia), 2);
            EXPECT_TRUE(db.copyOwnTo(copia));
            db.close();
            Database lido = Database::open(alvo, OpenMode::Exclusive);
            EXPECT_TRUE(lido.integrityCheck().isEmpty());
            EXPECT_EQ(asText(lido.scalar("SELECT Texto FROM Nota")), textoDaGravacao(2));
            lido.close();
            if (!atingida)
                break;
        }
    }
}

// The exchange of the two names is what a save ends with. A file system
// without it (EINVAL) gets the working copy renamed over the file, checked
// before and after; a working copy on another mount of the file system
// (EXDEV) is made again beside the file, and exchanged from there; a disk
// that fails there (EIO) fails the save, with the file as it was. When
// another program writes into the file between the check and the rename,
// its bytes go back to the name.
TEST_F(DatabaseTest, AnExchangeThatFailsFallsBackOrFailsTheSaveWhole)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString copia = dir.filePath("copia.db");
    const QString marca = dir.filePath("marca");
    const auto aoLado = [&] { return copiasDeTrabalho(dir.path(), ".~alvo.db.bv-").size(); };
    const struct {
        const char* nome;
        int erro;
        bool salva;
        int aoLadoDepois; // working copies beside the file after the save
    } casos[] = {
        {"no exchange on this file system", EINVAL, true, 0},
        {"working copy on another mount", EXDEV, true, 1},
        {"disk failed", EIO, false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : {alvo, alvo + "-journal"})
            QFile::remove(f);
        criaBancoGemeo(alvo, textoDaGravacao(0));
        Database db = Database::open(alvo, OpenMode::Exclusive);
        faults::failFrom(faults::Exchange, 1, c.erro, 1);
        int numero = 0;
        try {
            grava(db, 1);
        } catch (const Error& e) {
            numero = e.number();
        }
        faults::clear();
        EXPECT_EQ(numero, c.salva ? 0 : err::DiskError);
        EXPECT_EQ(gravacaoNoArquivo(alvo, copia), c.salva ? 1 : 0);
        EXPECT_EQ(aoLado(), c.aoLadoDepois);
        EXPECT_NO_THROW(grava(db, 2));
        EXPECT_EQ(gravacaoNoArquivo(alvo, copia), 2);
        EXPECT_EQ(db.diskChange(), Database::DiskChange::None);
        db.close();
        EXPECT_EQ(aoLado(), 0);
    }

    // Without the exchange, a program that held the file open writes into
    // it right after the rename: the save fails, and the file it wrote goes
    // back to the name as it left it.
    for (const QString& f : {alvo, alvo + "-journal"})
        QFile::remove(f);
    criaBancoGemeo(alvo, textoDaGravacao(0));
    Database db = Database::open(alvo, OpenMode::Exclusive);
    const int outro = ::open(QFile::encodeName(alvo).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(outro, 0);
    const QByteArray estranho(17, 'Z');
    faults::failFrom(faults::Exchange, 1, EINVAL);
    faults::after(faults::Rename, 1,
                  [&] { ASSERT_EQ(::pwrite(outro, estranho.constData(), estranho.size(), 4096 * 3 + 50), 17); });
    EXPECT_EQ(numeroDoErro([&] { grava(db, 1); }), err::FileReplaced);
    faults::clear();
    ::close(outro);
    EXPECT_EQ(db.diskChange(), Database::DiskChange::Overwritten);
    EXPECT_TRUE(bytesDe(alvo).contains(estranho));
    EXPECT_EQ(bytesDe(alvo).mid(4096 * 3 + 50, 17), estranho);
    ASSERT_TRUE(db.copyOwnTo(copia));
    db.close();
    EXPECT_EQ(gravacaoNoArquivo(copia, dir.filePath("copia2.db")), 1);
    EXPECT_EQ(aoLado(), 0);
}

// At the moment right after the exchange another program copies another
// file over the one just saved, truncates it or writes into it: the save
// is done, the file is found changed (closing says so), and the working
// copy, where "Salvar Como" and the rescue start, holds every row saved.
TEST_F(DatabaseTest, AnotherProgramRightAfterTheExchangeIsFoundAndTheCopyKeepsEveryRow)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString gemeo = dir.filePath("gemeo.db");
    const QString copia = dir.filePath("copia.db");
    const struct {
        const char* nome;
        std::function<void()> outro;
    } casos[] = {
        {"cp of another file over it", [&] { outroExecuta("cp", {gemeo, alvo}); }},
        {"truncate", [&] { outroExecuta("truncate", {"-s", "40000", alvo}); }},
        {"a write in place",
         [&] {
             outroExecuta("dd", {"if=/dev/urandom", "of=" + alvo, "bs=4096", "seek=3", "count=1",
                                 "conv=notrunc", "status=none"});
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : {alvo, gemeo, copia, alvo + "-journal"})
            QFile::remove(f);
        criaBancoGemeo(alvo, textoDaGravacao(0));
        criaBancoGemeo(gemeo, textoDaGravacao(9));
        Database db = Database::open(alvo, OpenMode::Exclusive);
        db.execute("INSERT INTO Grande (Dados) SELECT Dados FROM Grande");
        faults::after(faults::Exchange, 1, c.outro);
        EXPECT_NO_THROW(grava(db, 1));
        faults::clear();
        EXPECT_EQ(db.diskChange(), Database::DiskChange::Overwritten);
        ASSERT_TRUE(db.copyOwnTo(copia));
        db.close();
        Database lido = Database::open(copia, OpenMode::ReadOnly);
        EXPECT_TRUE(lido.integrityCheck().isEmpty());
        EXPECT_EQ(asText(lido.scalar("SELECT Texto FROM Nota")), textoDaGravacao(1));
        EXPECT_EQ(lido.scalar("SELECT count(*) FROM Grande").toInt(), 80);
    }
}

// A program that opened the file before a save, and writes through that
// descriptor after it, writes into a file that is no longer anyone's: the
// next save puts at the name what the connection wrote, and nothing else.
TEST_F(DatabaseTest, ADescriptorOpenedBeforeASaveNeverWritesIntoTheNextOne)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString copia = dir.filePath("copia.db");
    criaBancoGemeo(alvo, textoDaGravacao(0));
    Database db = Database::open(alvo, OpenMode::Exclusive);
    const int outro = ::open(QFile::encodeName(alvo).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(outro, 0);
    grava(db, 1);
    const QByteArray estranho(17, 'Z');
    for (off_t onde : {off_t(4096 * 2 + 100), off_t(4096 * 20 + 100)})
        ASSERT_EQ(::pwrite(outro, estranho.constData(), estranho.size(), onde), 17);
    ::close(outro);
    EXPECT_EQ(db.diskChange(), Database::DiskChange::None);
    EXPECT_NO_THROW(grava(db, 2));
    EXPECT_EQ(db.diskChange(), Database::DiskChange::None);
    EXPECT_FALSE(bytesDe(alvo).contains(estranho));
    EXPECT_EQ(gravacaoNoArquivo(alvo, copia), 2);
    db.close();
    EXPECT_FALSE(bytesDe(alvo).contains(estranho));
}

// A cleaner that empties the cache folder while the file is open, or makes
// it read-only: the next save makes the working copy again, from what the
// connection holds, where it can, and works.
TEST_F(DatabaseTest, AWorkingCopyRemovedOrInAFolderMadeReadOnlyIsMadeAgain)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString copia = dir.filePath("copia.db");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const struct {
        const char* nome;
        std::function<void()> limpa;
        std::function<void()> desfaz;
    } casos[] = {
        {"rm -rf of the cache folder", [&] { QDir(cache).removeRecursively(); }, [] {}},
        {"only the working copies removed",
         [&] {
             for (const QString& f : copiasDeTrabalho(pastaDeTrabalho(), "bv-"))
                 QFile::remove(f);
         },
         [] {}},
        {"the working copies' folder made read-only",
         [&] { ::chmod(QFile::encodeName(pastaDeTrabalho()).constData(), 0500); },
         [&] { ::chmod(QFile::encodeName(pastaDeTrabalho()).constData(), 0700); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : {alvo, alvo + "-journal"})
            QFile::remove(f);
        criaBancoGemeo(alvo, textoDaGravacao(0));
        Database db = Database::open(alvo, OpenMode::Exclusive);
        grava(db, 1);
        c.limpa();
        EXPECT_NO_THROW(grava(db, 2));
        EXPECT_EQ(gravacaoNoArquivo(alvo, copia), 2);
        EXPECT_NO_THROW(grava(db, 3));
        EXPECT_EQ(gravacaoNoArquivo(alvo, copia), 3);
        EXPECT_EQ(db.diskChange(), Database::DiskChange::None);
        ASSERT_TRUE(db.copyOwnTo(copia));
        EXPECT_EQ(gravacaoNoArquivo(copia, dir.filePath("copia2.db")), 3);
        db.close();
        c.desfaz();
        EXPECT_EQ(copiasDeTrabalho(dir.path(), ".~alvo.db.bv-").size(), 0);
    }
}

// Working copies of a program that died holding them (the lock tells) are
// removed by the next opening, however young.
TEST_F(DatabaseTest, WorkingCopiesOfADeadOwnerGoAtTheNextOpening)
{
    // Three programs holding three files, killed together.
    std::vector<pid_t> filhos;
    int pronto[2];
    ASSERT_EQ(::pipe(pronto), 0);
    for (int i = 0; i < 3; ++i) {
        const QString plano = dir.filePath(QStringLiteral("morto%1.db").arg(i));
        criaBancoGemeo(plano, textoDaGravacao(0));
        const pid_t filho = fork();
        if (filho == 0) {
            Database db = Database::open(plano, OpenMode::Exclusive);
            db.execute("UPDATE Nota SET Texto = ?", {textoDaGravacao(i + 1)});
            (void)!::write(pronto[1], "x", 1);
            for (;;)
                ::pause();
        }
        filhos.push_back(filho);
    }
    char lido[3];
    for (int n = 0; n < 3;)
        n += int(::read(pronto[0], lido, 3 - n));
    ::close(pronto[0]);
    ::close(pronto[1]);
    for (const pid_t filho : filhos) {
        ::kill(filho, SIGKILL);
        int fim = 0;
        ASSERT_EQ(waitpid(filho, &fim, 0), filho);
    }
    EXPECT_EQ(copiasDeTrabalho(pastaDeTrabalho(), "bv-").size(), 3);
    const QString alvo = dir.filePath("alvo.db");
    criaBancoGemeo(alvo, textoDaGravacao(0));
    Database db = Database::open(alvo, OpenMode::Exclusive);
    EXPECT_EQ(copiasDeTrabalho(pastaDeTrabalho(), "bv-").size(), 1);
    db.close();
    EXPECT_EQ(copiasDeTrabalho(pastaDeTrabalho(), "bv-").size(), 0);
    for (int i = 0; i < 3; ++i) {
        Database lido = Database::open(dir.filePath(QStringLiteral("morto%1.db").arg(i)), OpenMode::ReadOnly);
        EXPECT_EQ(asText(lido.scalar("SELECT Texto FROM Nota")), textoDaGravacao(i + 1));
    }
}

// A plain SQLite program killed in the middle of a transaction that had not
// reached the file's first page (a value and 400 rows changed) leaves its
// own journal beside the file, one that never kept the first page: it is
// rolled back, in the working copy first, as SQLite itself would, and the
// file opens as it was before that transaction.
TEST_F(DatabaseTest, APlainProgramsOwnJournalWithoutTheFirstPageIsRolledBack)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString diario = alvo + "-journal";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(alvo).constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE Valor (X INTEGER); INSERT INTO Valor VALUES (42);"
                               "CREATE TABLE Linha (Id INTEGER PRIMARY KEY, V TEXT);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                               "INSERT INTO Linha (V) SELECT printf('linha %04d ', i) || hex(randomblob(40)) "
                               "FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close_v2(db);
    }
    const QByteArray antes = bytesDe(alvo);
    morreEscrevendoNoArquivo(alvo, "PRAGMA cache_size=2; BEGIN; UPDATE Valor SET X = 0; "
                                   "UPDATE Linha SET V = replace(hex(zeroblob(length(V) / 2)), '0', ' '); COMMIT;");
    ASSERT_TRUE(QFileInfo(diario).size() > 0);
    ASSERT_NE(bytesDe(alvo), antes);
    {
        Database db = Database::open(alvo, OpenMode::Exclusive);
        EXPECT_TRUE(db.integrityCheck().isEmpty());
        EXPECT_EQ(db.scalar("SELECT X FROM Valor").toInt(), 42);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Linha WHERE V LIKE 'linha %'").toInt(), 400);
    }
    EXPECT_FALSE(QFile::exists(diario));
    EXPECT_EQ(bytesDe(alvo), antes);
}

// An opening whose files cannot be made or opened (the working copy, its
// journal), at any point: it fails as a disk failure, never as a file that
// only this engine's newer format could write, and the file is unchanged.
TEST_F(DatabaseTest, AnOpeningThatCannotMakeItsFilesSaysTheDiskFailed)
{
    const QString alvo = dir.filePath("alvo.db");
    criaBancoGemeo(alvo, textoDaGravacao(0));
    const QByteArray antes = bytesDe(alvo);
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        faults::failFrom(faults::Open, k, EIO, 1);
        int numero = 0;
        try {
            Database db = Database::open(alvo, OpenMode::Exclusive);
            db.execute("SELECT count(*) FROM Nota");
        } catch (const Error& e) {
            numero = e.number();
        }
        const bool atingida = faults::calls(faults::Open) >= k;
        faults::clear();
        EXPECT_TRUE(numero == 0 || numero == err::DiskError) << numero;
        EXPECT_EQ(bytesDe(alvo), antes);
        if (!atingida)
            break;
    }
}

// A program killed after the exchange, while it reads the file it displaced
// (another program had written it): the other program's version is not a
// leftover that the next opening removes, but a file beside the plan whose
// name says what it is.
TEST_F(DatabaseTest, AProgramKilledBeforeTheExchangeBackLeavesTheOtherVersionBesideTheFile)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString gemeo = dir.filePath("gemeo.db");
    criaBancoGemeo(alvo, textoDaGravacao(0));
    criaBancoGemeo(gemeo, textoDaGravacao(9));
    const QByteArray doOutro = bytesDe(gemeo);
    const pid_t filho = fork();
    if (filho == 0) {
        Database db = Database::open(alvo, OpenMode::Exclusive);
        // Right before the exchange, another program copies its file over.
        faults::after(faults::Sync, 1, [&] {
            outroExecuta("cp", {gemeo, alvo});
            faults::after(faults::Link, 1, [] { raise(SIGKILL); });
        });
        try {
            grava(db, 1);
        } catch (...) {
        }
        _exit(1);
    }
    int fim = 0;
    ASSERT_EQ(waitpid(filho, &fim, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(fim));
    const QString versao = dir.filePath("alvo - versão de outro programa.db");
    ASSERT_TRUE(QFileInfo::exists(versao));
    Database db = Database::open(alvo, OpenMode::Exclusive);
    db.close();
    EXPECT_EQ(bytesDe(versao), doOutro);
    EXPECT_EQ(copiasDeTrabalho(pastaDeTrabalho(), "bv-").size(), 0);
}

// A plan another user owns and shares (0666), saved by a user who may give
// files away (the superuser here): the file at the name keeps its owner
// and group, as it keeps its access bits.
TEST_F(DatabaseTest, ASaveKeepsTheOwnerWhereTheUserMayGiveItAway)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file to another user";
    const QByteArray nome = QFile::encodeName(path);
    ASSERT_EQ(::chown(nome.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(nome.constData(), 0666), 0);
    Database db = Database::open(path, OpenMode::Exclusive);
    for (const char* nomeModelo : {"NOVO", "OUTRO", "TERCEIRO"}) {
        SCOPED_TRACE(nomeModelo);
        db.execute("INSERT INTO Modelo (ModNom) VALUES (?)", {nomeModelo});
        struct stat depois {};
        ASSERT_EQ(::stat(nome.constData(), &depois), 0);
        EXPECT_EQ(depois.st_uid, 65534u);
        EXPECT_EQ(depois.st_gid, 65534u);
        EXPECT_EQ(depois.st_mode & 07777, 0666u);
    }
}

// A working copy that had to move beside the file (the cache folder could
// not take the exchange for a moment) is left there by a program killed
// later on: the next opening, with its own copy in the cache folder,
// removes every copy of a dead owner beside the file too.
TEST_F(DatabaseTest, ACopyBesideTheFileOfAKilledProgramGoesAtTheNextOpening)
{
    const QString alvo = dir.filePath("alvo.db");
    criaBancoGemeo(alvo, textoDaGravacao(0));
    const auto aoLado = [&] { return copiasDeTrabalho(dir.path(), ".~alvo.db.bv-").size(); };
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        const pid_t filho = fork();
        if (filho == 0) {
            Database db = Database::open(alvo, OpenMode::Exclusive);
            faults::failFrom(faults::Exchange, 1, EACCES, 1);
            grava(db, vez);
            faults::clear();
            raise(SIGKILL);
            _exit(1);
        }
        int fim = 0;
        ASSERT_EQ(waitpid(filho, &fim, 0), filho);
        ASSERT_TRUE(WIFSIGNALED(fim));
        EXPECT_EQ(gravacaoNoArquivo(alvo, dir.filePath("copia.db")), vez);
        ASSERT_EQ(aoLado(), 1);
        Database db = Database::open(alvo, OpenMode::Exclusive);
        EXPECT_EQ(aoLado(), 0);
        EXPECT_EQ(copiasDeTrabalho(pastaDeTrabalho(), "bv-").size(), 1);
        db.close();
        EXPECT_EQ(copiasDeTrabalho(pastaDeTrabalho(), "bv-").size(), 0);
    }
}

// A program killed while it holds the file leaves the engine's journal
// beside it: the one the engine keeps between writes (its header zeroed
// when a save ends), one of a save under way (our mark), or one made and
// not yet written (empty). None of them is ever rolled back, and the next
// opening removes each: the file is the last save, and nothing stays
// beside it once it is closed.
TEST_F(DatabaseTest, AJournalOfAKilledProgramGoesAtTheNextOpening)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString diario = alvo + "-journal";
    enum class Morte { DepoisDaGravacao, NaGravacao, DiarioVazio };
    const struct {
        const char* nome;
        Morte morte;
    } casos[] = {
        {"killed right after a save", Morte::DepoisDaGravacao},
        {"killed in a write of the next save", Morte::NaGravacao},
        {"killed before the journal's first write", Morte::DiarioVazio},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(alvo);
        QFile::remove(diario);
        criaBancoGemeo(alvo, textoDaGravacao(0));
        ASSERT_NO_FATAL_FAILURE(morreGravando(alvo, c.morte == Morte::NaGravacao));
        ASSERT_TRUE(QFileInfo::exists(diario));
        if (c.morte == Morte::DiarioVazio) {
            ASSERT_TRUE(QFile(diario).resize(0));
        }
        const QByteArray cabecalho = oitoPrimeiros(diario);
        if (c.morte == Morte::NaGravacao) {
            ASSERT_NE(cabecalho, QByteArray(8, '\0'));
        } else {
            ASSERT_TRUE(cabecalho.isEmpty() || cabecalho.at(0) == '\0');
        }
        const QByteArray salvo = bytesDe(alvo);
        EXPECT_EQ(gravacaoNoArquivo(alvo, dir.filePath("copia.db")), 1);

        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            {
                Database db = Database::open(alvo, OpenMode::Exclusive);
                EXPECT_FALSE(QFileInfo::exists(diario));
                EXPECT_EQ(asText(db.scalar("SELECT Texto FROM Nota")), textoDaGravacao(1));
            }
            EXPECT_FALSE(QFileInfo::exists(diario));
            EXPECT_EQ(bytesDe(alvo), salvo);
        }
        EXPECT_EQ(copiasDeTrabalho(pastaDeTrabalho(), "bv-").size(), 0);
    }
}

// Another program copies its file over the plan's right before a save's
// exchange, and then the exchange back and the rename that would put its
// file back both fail: the save says that another program changed the
// file, and that program's version is never left only under a hidden name
// that the next opening removes.
TEST_F(DatabaseTest, APutBackThatFailsNeverLosesTheOtherProgramsVersion)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString gemeo = dir.filePath("gemeo.db");
    criaBancoGemeo(alvo, textoDaGravacao(0));
    criaBancoGemeo(gemeo, textoDaGravacao(9));
    const QByteArray doOutro = bytesDe(gemeo);
    Database db = Database::open(alvo, OpenMode::Exclusive);
    // The exchange itself is the first call of the two; the way back, by
    // exchange or by rename, fails.
    faults::failFrom(faults::Exchange | faults::Rename, 2, EIO);
    faults::after(faults::Sync, 1, [&] { outroExecuta("cp", {gemeo, alvo}); });
    EXPECT_EQ(numeroDoErro([&] { grava(db, 1); }), err::FileReplaced);
    faults::clear();
    EXPECT_NE(db.diskChange(), Database::DiskChange::None);
    db.close();
    Database::open(alvo, OpenMode::Exclusive).close();
    QStringList comOsBytesDoOutro;
    for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        if (f != "gemeo.db" && bytesDe(dir.filePath(f)) == doOutro)
            comOsBytesDoOutro << f;
    EXPECT_FALSE(comOsBytesDoOutro.isEmpty())
        << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
}

// A write of the same size whose modification time is then put back
// (dd, then touch -r) is found as soon as the file is looked at, not only
// by the next save; a time set alone, or the access bits changed, is not a
// change.
TEST_F(DatabaseTest, AWriteWithItsTimePutBackIsFoundAtTheNextLook)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString hora = dir.filePath("hora");
    const struct {
        const char* nome;
        std::function<void()> outro;
        Database::DiskChange esperado;
    } casos[] = {
        {"a page written, its time put back",
         [&] {
             outroExecuta("touch", {"-r", alvo, hora});
             outroExecuta("dd", {"status=none", "if=/dev/urandom", "of=" + alvo, "bs=1", "count=100",
                                 "conv=notrunc", "seek=5000"});
             outroExecuta("touch", {"-r", hora, alvo});
         },
         Database::DiskChange::Overwritten},
        {"touch", [&] { outroExecuta("touch", {alvo}); }, Database::DiskChange::None},
        {"chmod",
         [&] {
             outroExecuta("chmod", {"0640", alvo});
         },
         Database::DiskChange::None},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : {alvo, hora, alvo + "-journal"})
            QFile::remove(f);
        criaBancoGemeo(alvo, textoDaGravacao(0));
        Database db = Database::open(alvo, OpenMode::Exclusive);
        grava(db, 1);
        c.outro();
        EXPECT_EQ(db.diskChange(), c.esperado);
        EXPECT_EQ(db.diskChange(), c.esperado);
        if (c.esperado == Database::DiskChange::None)
            EXPECT_NO_THROW(grava(db, 2));
        else
            EXPECT_EQ(numeroDoErro([&] { grava(db, 2); }), err::FileReplaced);
    }
}

// A file held for writing moved to another name in one step, over another
// file (as "Salvar Como" puts its new file at the chosen name): a rename
// that fails moves nothing; one that works leaves the connection going on
// there, its journal beside the file under the new name, and nothing under
// the old one.
TEST_F(DatabaseTest, AFileMovedToAnotherNameGoesOnThereWithItsJournal)
{
    const QString rascunho = dir.filePath(".alvo.db.novo");
    const QString alvo = dir.filePath("alvo.db");
    const QString copia = dir.filePath("copia.db");
    criaBancoGemeo(rascunho, textoDaGravacao(0));
    criaBancoGemeo(alvo, textoDaGravacao(9));
    const QByteArray doOutro = bytesDe(alvo);
    Database db = Database::open(rascunho, OpenMode::Exclusive);
    grava(db, 1);
    ASSERT_TRUE(QFile::exists(rascunho + "-journal"));
    faults::failFrom(faults::Rename, 1, EIO);
    EXPECT_EQ(numeroDoErro([&] { db.moveTo(alvo); }), err::DiskError);
    faults::clear();
    EXPECT_TRUE(bytesDe(alvo) == doOutro);
    EXPECT_EQ(db.path(), rascunho);
    EXPECT_EQ(db.diskChange(), Database::DiskChange::None);

    db.moveTo(alvo);
    EXPECT_EQ(db.path(), alvo);
    EXPECT_TRUE(db.holds(alvo));
    EXPECT_FALSE(QFile::exists(rascunho));
    EXPECT_FALSE(QFile::exists(rascunho + "-journal"));
    EXPECT_EQ(db.diskChange(), Database::DiskChange::None);
    EXPECT_EQ(gravacaoNoArquivo(alvo, copia), 1);
    grava(db, 2);
    EXPECT_TRUE(QFile::exists(alvo + "-journal"));
    EXPECT_FALSE(QFile::exists(rascunho + "-journal"));
    EXPECT_EQ(gravacaoNoArquivo(alvo, copia), 2);
    db.close();
    EXPECT_FALSE(QFile::exists(alvo + "-journal"));
    EXPECT_EQ(QDir(dir.path()).entryList({".alvo.db*", "alvo.db-*"}, QDir::Files | QDir::Hidden).join(' '),
              QString());
    Database lido = Database::open(alvo, OpenMode::Exclusive);
    EXPECT_EQ(asText(lido.scalar("SELECT Texto FROM Nota")), textoDaGravacao(2));
}

// The folder is flushed once a save has put its file at the name: until
// then the new name may not survive a power cut. A flush that fails fails
// the save, and the file the save displaced goes back to the name, so that
// what the save reports is what the folder shows; the next save works.
// Without the exchange (a file system that lacks it) the displaced file
// has no name left: a copy of it goes back, which needs a flush of its
// own, so where every later flush fails too the name keeps what the
// connection wrote, and the save still fails.
TEST_F(DatabaseTest, AFolderThatCannotBeFlushedAfterASaveFailsItWithTheFileBeforeAtTheName)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString copia = dir.filePath("copia.db");
    const struct {
        const char* nome;
        bool semTroca;
        int vezes; // flushes failing once the file is at the name; -1: all
        int noArquivo;
    } casos[] = {
        {"exchange, one flush failing", false, 1, 0},
        {"exchange, every flush failing from then on", false, -1, 0},
        {"rename, one flush failing", true, 1, 0},
        {"rename, every flush failing from then on", true, -1, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : {alvo, alvo + "-journal"})
            QFile::remove(f);
        criaBancoGemeo(alvo, textoDaGravacao(0));
        Database db = Database::open(alvo, OpenMode::Exclusive);
        if (c.semTroca)
            faults::failFrom(faults::Exchange, 1, EINVAL);
        faults::after(c.semTroca ? faults::Rename : faults::Exchange, 1,
                      [&] { faults::failFrom(faults::Sync, 1, EIO, c.vezes); });
        EXPECT_EQ(numeroDoErro([&] { grava(db, 1); }), err::DiskError);
        faults::clear();
        EXPECT_EQ(gravacaoNoArquivo(alvo, copia), c.noArquivo);
        EXPECT_EQ(db.diskChange(), Database::DiskChange::None);
        EXPECT_NO_THROW(grava(db, 2));
        EXPECT_EQ(gravacaoNoArquivo(alvo, copia), 2);
        EXPECT_EQ(db.diskChange(), Database::DiskChange::None);
        ASSERT_TRUE(db.copyOwnTo(copia));
        EXPECT_EQ(gravacaoNoArquivo(copia, dir.filePath("copia2.db")), 2);
        db.close();
        EXPECT_EQ(copiasDeTrabalho(dir.path(), ".~alvo.db.bv-").size(), 0);
        EXPECT_EQ(copiasDeTrabalho(pastaDeTrabalho(), "bv-").size(), 0);
    }
}

// A file moved to another name (as "Salvar Como" puts its new file in
// place) whose folder then cannot be flushed is moved back, and the file
// that was at that name is there again: the move failed, and nothing of it
// is left. Where nothing can be moved back any more (every later operation
// failing), the move stands as the folder shows it, and the file that was
// there goes at the next opening in that folder.
TEST_F(DatabaseTest, AMoveWhoseFolderCannotBeFlushedIsTakenBack)
{
    const QString rascunho = dir.filePath(".alvo.db.novo");
    const QString alvo = dir.filePath("alvo.db");
    const QString copia = dir.filePath("copia.db");
    const struct {
        const char* nome;
        bool alvoExiste;
        int vezes; // operations failing once the file is at the name; -1: all
        bool movido;
    } casos[] = {
        {"over another file", true, 1, false},
        {"to a new name", false, 1, false},
        {"over another file, nothing possible afterwards", true, -1, true},
        {"to a new name, nothing possible afterwards", false, -1, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : {rascunho, alvo, rascunho + "-journal", alvo + "-journal"})
            QFile::remove(f);
        criaBancoGemeo(rascunho, textoDaGravacao(0));
        if (c.alvoExiste)
            criaBancoGemeo(alvo, textoDaGravacao(9));
        const QByteArray doOutro = bytesDe(alvo);
        Database db = Database::open(rascunho, OpenMode::Exclusive);
        grava(db, 1);
        faults::after(faults::Rename, 1,
                      [&] { faults::failFrom(c.vezes < 0 ? faults::All : faults::Sync, 1, EIO, c.vezes); });
        const int numero = numeroDoErro([&] { db.moveTo(alvo); });
        faults::clear();
        if (c.movido) {
            EXPECT_EQ(numero, 0);
            EXPECT_EQ(db.path().toStdString(), alvo.toStdString());
            EXPECT_TRUE(db.holds(alvo));
            EXPECT_FALSE(QFile::exists(rascunho));
        } else {
            EXPECT_EQ(numero, err::DiskError);
            EXPECT_EQ(db.path().toStdString(), rascunho.toStdString());
            EXPECT_TRUE(db.holds(rascunho));
            EXPECT_EQ(QFile::exists(alvo), c.alvoExiste);
            EXPECT_TRUE(bytesDe(alvo) == doOutro);
            EXPECT_EQ(copiasDeTrabalho(dir.path(), ".~alvo.db.bv-").size(), 0);
        }
        EXPECT_EQ(db.diskChange(), Database::DiskChange::None);
        if (!c.movido)
            db.moveTo(alvo);
        EXPECT_EQ(db.path().toStdString(), alvo.toStdString());
        grava(db, 2);
        EXPECT_EQ(gravacaoNoArquivo(alvo, copia), 2);
        db.close();
        Database::open(alvo, OpenMode::Exclusive).close();
        EXPECT_EQ(
            QDir(dir.path()).entryList({".alvo.db*", "alvo.db-*"}, QDir::Files | QDir::Hidden).join(' '),
            QString());
    }
}

// What an interrupted write or a program in write-ahead-log mode left
// beside the file is removed once the opening has put the sound result at
// the name. Every removal of the opening failing in turn (once, or from
// then on): an opening that could not remove the journal or the log fails
// and says the disk failed, for either would be read again over what is
// written later; one that goes on leaves nothing that could. Whatever it
// did, the next opening gives the file as last written, and nothing is
// left beside it.
TEST_F(DatabaseTest, AJournalOrLogThatCannotBeRemovedNeverComesBackOverALaterWrite)
{
    const QString alvo = dir.filePath("alvo.db");
    const QStringList todos = {alvo, alvo + "-journal", alvo + "-wal", alvo + "-shm"};
    enum class Sobra { Log, Diario, DiarioProprio };
    const struct {
        const char* nome;
        Sobra sobra;
        QString texto; // what the opening reads
    } casos[] = {
        {"a log of a program in write-ahead-log mode", Sobra::Log, "Do outro"},
        {"the journal of a plain program killed in a write", Sobra::Diario, "Texto do plano"},
        {"the journal of a holder killed in a save", Sobra::DiarioProprio, textoDaGravacao(1)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : todos)
            QFile::remove(f);
        criaBancoGemeo(alvo, c.sobra == Sobra::DiarioProprio ? textoDaGravacao(0) : "Texto do plano");
        if (c.sobra == Sobra::Diario) {
            morreEscrevendoNoArquivo(alvo);
        } else if (c.sobra == Sobra::DiarioProprio) {
            ASSERT_NO_FATAL_FAILURE(morreGravando(alvo, true));
        } else {
            const pid_t filho = fork();
            ASSERT_GE(filho, 0);
            if (filho == 0) {
                sqlite3* db = nullptr;
                if (sqlite3_open(QFile::encodeName(alvo).constData(), &db) == SQLITE_OK)
                    sqlite3_exec(db, "PRAGMA journal_mode=WAL; UPDATE Nota SET Texto = 'Do outro';", nullptr,
                                 nullptr, nullptr);
                raise(SIGKILL);
                _exit(1);
            }
            int fim = 0;
            ASSERT_EQ(waitpid(filho, &fim, 0), filho);
            ASSERT_TRUE(WIFSIGNALED(fim));
        }
        QMap<QString, QByteArray> deixado;
        for (const QString& f : todos)
            if (QFileInfo::exists(f))
                deixado[f] = bytesDe(f);
        ASSERT_TRUE(deixado.contains(c.sobra == Sobra::Log ? alvo + "-wal" : alvo + "-journal"));
        // The dead holder's working copy, which the first opening would
        // remove, goes now: every opening below finds the same files.
        for (const QString& f : copiasDeTrabalho(pastaDeTrabalho(), "bv-"))
            QFile::remove(f);
        for (const int vezes : {1, -1}) {
            int recusadas = 0;
            for (int k = 1;; ++k) {
                SCOPED_TRACE(testing::Message() << "removals failing from the " << k << "th, " << vezes);
                for (const QString& f : todos)
                    QFile::remove(f);
                for (auto it = deixado.cbegin(); it != deixado.cend(); ++it) {
                    QFile f(it.key());
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(it.value()) == it.value().size());
                }
                faults::failFrom(faults::Unlink, k, EIO, vezes);
                int numero = 0;
                std::optional<Database> db;
                try {
                    db = Database::open(alvo, OpenMode::Exclusive);
                    EXPECT_EQ(asText(db->scalar("SELECT Texto FROM Nota")).toStdString(),
                              c.texto.toStdString());
                } catch (const Error& e) {
                    numero = e.number();
                }
                const bool atingida = faults::calls(faults::Unlink) >= k;
                faults::clear();
                if (numero != 0) {
                    EXPECT_EQ(numero, err::DiskError);
                    ++recusadas;
                } else {
                    db->execute("UPDATE Nota SET Texto = ?", {"Nosso"});
                    db->close();
                }
                for (int vez = 1; vez <= 2; ++vez) {
                    Database lido = Database::open(alvo, OpenMode::Exclusive);
                    EXPECT_TRUE(lido.integrityCheck().isEmpty());
                    EXPECT_EQ(asText(lido.scalar("SELECT Texto FROM Nota")).toStdString(),
                              (numero == 0 ? QStringLiteral("Nosso") : c.texto).toStdString());
                    EXPECT_EQ(lido.scalar("SELECT count(*) FROM Grande").toInt(), 40);
                }
                EXPECT_FALSE(QFileInfo::exists(alvo + "-journal"));
                EXPECT_FALSE(QFileInfo::exists(alvo + "-wal"));
                EXPECT_EQ(copiasDeTrabalho(dir.path(), ".~alvo.db.bv-").size(), 0);
                EXPECT_EQ(copiasDeTrabalho(pastaDeTrabalho(), "bv-").size(), 0);
                if (!atingida)
                    break;
            }
            EXPECT_GT(recusadas, 0);
        }
    }
}

// A second name a save made beside the file for a moment (while it read
// the file it displaced, which only its times had moved, or which another
// program had written) that cannot be removed stays as it is: the save
// goes on as without it, and nothing is ever written into the file it
// names.
TEST_F(DatabaseTest, ANameBesideTheFileThatCannotBeRemovedIsNeverWrittenInto)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString gemeo = dir.filePath("gemeo.db");
    const QString copia = dir.filePath("copia.db");
    const QString versao = dir.filePath("alvo - versão de outro programa.db");
    criaBancoGemeo(gemeo, textoDaGravacao(9));
    const QByteArray doOutro = bytesDe(gemeo);
    const struct {
        const char* nome;
        bool outroPrograma;
    } casos[] = {
        {"its times moved by touch", false},
        {"another program's copy over it", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : {alvo, versao, alvo + "-journal"})
            QFile::remove(f);
        criaBancoGemeo(alvo, textoDaGravacao(0));
        Database db = Database::open(alvo, OpenMode::Exclusive);
        // Right before the exchange.
        faults::failFrom(faults::Unlink, 1, EIO, 1);
        faults::after(faults::Sync, 1, [&] {
            if (c.outroPrograma) {
                outroExecuta("cp", {gemeo, alvo});
            } else {
                outroExecuta("touch", {"-d", "2001-02-03 04:05:06", alvo});
            }
        });
        const int numero = numeroDoErro([&] { grava(db, 1); });
        faults::clear();
        if (c.outroPrograma) {
            EXPECT_EQ(numero, err::FileReplaced);
            EXPECT_TRUE(bytesDe(alvo) == doOutro);
            EXPECT_TRUE(!QFileInfo::exists(versao) || bytesDe(versao) == doOutro);
            db.close();
            continue;
        }
        EXPECT_EQ(numero, 0);
        ASSERT_TRUE(QFileInfo::exists(versao));
        const QByteArray ficou = bytesDe(versao);
        EXPECT_EQ(gravacaoNoArquivo(versao, copia), 0);
        EXPECT_EQ(gravacaoNoArquivo(alvo, copia), 1);
        grava(db, 2);
        grava(db, 3);
        EXPECT_EQ(gravacaoNoArquivo(alvo, copia), 3);
        EXPECT_TRUE(bytesDe(versao) == ficou);
        db.close();
        EXPECT_TRUE(bytesDe(versao) == ficou);
    }
}

// Working copies of a program that died holding them, which the opening
// cannot remove (every removal failing): the file opens and is written as
// ever, and the next opening removes them.
TEST_F(DatabaseTest, LeftoversThatCannotBeRemovedGoAtTheNextOpening)
{
    const QString morto = dir.filePath("morto.db");
    const QString alvo = dir.filePath("alvo.db");
    criaBancoGemeo(morto, textoDaGravacao(0));
    criaBancoGemeo(alvo, textoDaGravacao(0));
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        Database db = Database::open(morto, OpenMode::Exclusive);
        grava(db, 1);
        raise(SIGKILL);
        _exit(1);
    }
    int fim = 0;
    ASSERT_EQ(waitpid(filho, &fim, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(fim));
    const auto sobras = [&] { return copiasDeTrabalho(pastaDeTrabalho(), "bv-").size(); };
    ASSERT_EQ(sobras(), 1);
    faults::failFrom(faults::Unlink, 1, EIO);
    {
        Database db = Database::open(alvo, OpenMode::Exclusive);
        faults::clear();
        // The dead program's and this one's.
        EXPECT_EQ(sobras(), 2);
        grava(db, 1);
        EXPECT_EQ(gravacaoNoArquivo(alvo, dir.filePath("copia.db")), 1);
    }
    Database::open(alvo, OpenMode::Exclusive).close();
    EXPECT_EQ(sobras(), 0);
}

// A copy made by the backup API over what an earlier copy that died left
// under its temporary name: when that cannot be removed, the copy fails
// with the disk's cause and the file chosen is not touched; the next one
// works.
TEST_F(DatabaseTest, ABackupOverALeftoverThatCannotBeRemovedFailsWhole)
{
    const QString destino = dir.filePath("destino.db");
    const QString sobra = destino + ".tmp-backup";
    QFile f(sobra);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(QByteArray(5000, 'x')) == 5000);
    f.close();
    Database db = Database::open(path, OpenMode::Exclusive);
    faults::failFrom(faults::Unlink, 1, EIO);
    EXPECT_EQ(numeroDoErro([&] { db.backupTo(destino); }), err::DiskError);
    faults::clear();
    EXPECT_FALSE(QFileInfo::exists(destino));
    db.backupTo(destino);
    EXPECT_FALSE(QFileInfo::exists(sobra));
    Database lido = Database::open(destino, OpenMode::ReadOnly);
    EXPECT_EQ(lido.tableNames(), QStringList({"Modelo", "TopicoModelo"}));
}

// A write the engine made itself in the working copy (the interrupted
// write it rolled back as the file opened) goes to the name with a whole
// copy of it made beforehand, which is the next working copy: the pages it
// wrote are not kept one by one. When no such copy can be made (no room
// for a moment), the next working copy is made from the file at the name,
// never from the file the save displaced (the one the interrupted write
// had reached): the saves after it hold every row as it was.
TEST_F(DatabaseTest, AWriteNotKeptPageByPageNeverLeavesTheDisplacedFileAsTheWorkingCopy)
{
    const QString alvo = dir.filePath("alvo.db");
    const QString copia = dir.filePath("copia.db");
    criaBancoGemeo(alvo, textoDaGravacao(0));
    {
        Database db = Database::open(alvo, OpenMode::Exclusive);
        grava(db, 1);
    }
    // Rows written over in place, the file reached by some of them.
    morreEscrevendoNoArquivo(alvo, "PRAGMA cache_size=2; BEGIN; UPDATE Grande SET Dados = zeroblob(3000); "
                                   "UPDATE Nota SET Texto = 'Nunca gravado'; COMMIT;");
    ASSERT_TRUE(QFileInfo::exists(alvo + "-journal"));
    const auto zerados = [](Database& db) {
        return db.scalar("SELECT count(*) FROM Grande WHERE instr(Dados, zeroblob(1)) > 0").toInt();
    };
    // From the save's flush of the working copy on, the next file made
    // fails for want of room.
    faults::after(faults::Sync, 1, [] { faults::failFrom(faults::Open, 1, ENOSPC, 1); });
    Database db = Database::open(alvo, OpenMode::Exclusive);
    faults::clear();
    EXPECT_EQ(gravacaoNoArquivo(alvo, copia), 1);
    EXPECT_EQ(asText(db.scalar("SELECT Texto FROM Nota")), textoDaGravacao(1));
    EXPECT_EQ(zerados(db), 0);
    for (int n = 2; n <= 3; ++n) {
        EXPECT_NO_THROW(grava(db, n));
        EXPECT_EQ(gravacaoNoArquivo(alvo, copia), n);
    }
    EXPECT_TRUE(db.integrityCheck().isEmpty());
    db.close();
    Database lido = Database::open(alvo, OpenMode::ReadOnly);
    EXPECT_TRUE(lido.integrityCheck().isEmpty());
    EXPECT_EQ(asText(lido.scalar("SELECT Texto FROM Nota")), textoDaGravacao(3));
    EXPECT_EQ(lido.scalar("SELECT count(*) FROM Grande").toInt(), 40);
    EXPECT_EQ(zerados(lido), 0);
}
