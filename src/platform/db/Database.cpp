#include "platform/db/Database.h"

#include "platform/db/Connection.h"
#include "platform/db/DiskErrors.h"
#include "platform/db/Locks.h"
#include "platform/db/SystemCalls.h"
#include "platform/db/WorkingPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace bv::db {

using detail::bindAll;
using detail::Connection;
using detail::prepare;

QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// ---------------------------------------------------------------- Database

Database Database::open(const QString& path, OpenMode mode)
{
    return Database(detail::openConnection(QFileInfo(path), mode));
}

bool Database::heldByAProgram(const QString& path)
{
    return detail::heldByAProgram(path);
}

bool Database::interruptedWrite(const Error& e)
{
    return e.sqliteCode() == SQLITE_READONLY_ROLLBACK;
}

Database Database::create(const QString& path, OpenMode mode)
{
    const QFileInfo fi(path);
    if (fi.exists())
        throw Error(err::DatabaseExists, QStringLiteral("'%1' already exists").arg(path));
    if (!fi.absoluteDir().exists())
        throw Error(err::InvalidPath, QStringLiteral("'%1' is not a valid path").arg(path));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(fi.absoluteFilePath()).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw Error(numberForSqlite(rc, msg), msg, rc);
    }
    // Make it a real database file (an empty file has no header yet).
    const int w = sqlite3_exec(db, "PRAGMA user_version=0; VACUUM;", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    if (w != SQLITE_OK)
        throw Error(numberForSqlite(w), QStringLiteral("Could not create '%1'").arg(path), w);
    return open(path, mode);
}

Connection& Database::conn() const
{
    if (!c_)
        throw Error(err::ObjectInvalid, QStringLiteral("Database is not open"));
    c_->ensureOpen();
    return *c_;
}

bool Database::isOpen() const
{
    return c_ && c_->open;
}
QString Database::path() const
{
    return c_ ? c_->path : QString();
}
OpenMode Database::mode() const
{
    return c_ ? c_->mode : OpenMode::ReadOnly;
}
Database::DiskChange Database::diskChange() const
{
    return isOpen() ? c_->diskChange() : DiskChange::None;
}

bool Database::copyOwnTo(const QString& targetPath) const
{
    return isOpen() && c_->held && c_->held->copyTo(targetPath);
}

bool Database::keepsOwnCopy() const
{
    return isOpen() && c_->held && c_->held->keepsCopy();
}

int Database::ownCopyFailure() const
{
    return isOpen() && c_->held ? c_->held->copyFailure() : 0;
}

bool Database::holds(const QString& path) const
{
    return isOpen() && c_->held && c_->held->holds(path);
}

bool Database::writable() const
{
    if (!isOpen() || c_->mode == OpenMode::ReadOnly || sqlite3_db_readonly(c_->db, "main") != 0)
        return false;
    if (c_->held)
        return c_->held->writable();
    // The journal goes beside the file a symbolic link names, in its
    // folder: the engine's own name of the file has its links resolved.
    const char* nome = sqlite3_db_filename(c_->db, "main");
    const QByteArray pasta =
        QFile::encodeName(QFileInfo(nome && *nome ? QFile::decodeName(nome) : c_->path).absolutePath());
    return faccessat(AT_FDCWD, pasta.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}
sqlite3* Database::handle() const
{
    return conn().db;
}
std::int64_t Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(conn().db);
}
int Database::changes() const
{
    return sqlite3_changes(conn().db);
}
int Database::transactionDepth() const
{
    return c_ ? c_->depth : 0;
}

void Database::close()
{
    if (!c_ || !c_->open)
        return;
    c_->open = false;
    sqlite3_close_v2(c_->db);
    c_->db = nullptr;
    c_->depth = 0;
    // Its copy goes, and the file is let go, with the engine's last use of it.
    c_->held.reset();
}

namespace {
bool mudaEsquema(const QString& sql)
{
    const QString s = sql.trimmed();
    for (const char* p : {"CREATE", "DROP", "ALTER", "PRAGMA", "VACUUM"})
        if (s.startsWith(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

void Database::execute(const QString& sql, const QVariantList& params)
{
    Connection& c = conn();
    if (mudaEsquema(sql))
        c.tabelas.clear();
    sqlite3_stmt* st = prepare(c, sql);
    // A write outside a transaction and a transaction's start begin writing
    // the file: only the file this connection knows may be written. Once a
    // write or a transaction has ended, the file as it is now is its own.
    const bool fora = sqlite3_get_autocommit(c.db) != 0;
    const bool escreve = sqlite3_stmt_readonly(st) == 0;
    const QString inicio = sql.trimmed().left(9).toUpper();
    const bool inicia = fora && (escreve || inicio.startsWith(QLatin1String("BEGIN")) ||
                                 inicio == QLatin1String("SAVEPOINT"));
    if (inicia) {
        // Checked with no statement of this connection under way: a copy of
        // the file's own bytes renamed into place is taken on there, on a
        // handle of its own.
        sqlite3_finalize(st);
        c.requireUnchanged();
        st = prepare(c, sql);
    }
    // False when the write just ended left another program's bytes in the
    // file, or the file is no longer at its name.
    auto terminou = [&] {
        if ((escreve || !fora) && sqlite3_get_autocommit(c.db))
            return c.stampOwnWrite();
        return true;
    };
    try {
        bindAll(c, st, params);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            c.fail(rc, sql);
    } catch (...) {
        sqlite3_finalize(st);
        if (escreve || !fora)
            c.writeEnded(std::current_exception());
        throw;
    }
    sqlite3_finalize(st);
    if (!terminou())
        throw Error(err::FileReplaced,
                    QStringLiteral("'%1' was changed by another program while it was written").arg(c.path));
}

void Database::executeScript(const QString& sql)
{
    Connection& c = conn();
    c.tabelas.clear();
    if (sqlite3_get_autocommit(c.db))
        c.requireUnchanged();
    const int rc = sqlite3_exec(c.db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        try {
            c.fail(rc, QString());
        } catch (...) {
            c.writeEnded(std::current_exception());
            throw;
        }
    }
    const bool proprio = !sqlite3_get_autocommit(c.db) || c.stampOwnWrite();
    if (!proprio)
        throw Error(err::FileReplaced,
                    QStringLiteral("'%1' was changed by another program while it was written").arg(c.path));
}

Query Database::query(const QString& sql, const QVariantList& params)
{
    Connection& c = conn();
    sqlite3_stmt* st = prepare(c, sql);
    try {
        bindAll(c, st, params);
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    return Query(c_, st);
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Query q = query(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

bool Database::hasTable(const QString& name)
{
    return !isNull(scalar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
        {name}));
}

QStringList Database::tableNames()
{
    QStringList out;
    Query q = query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                       "ORDER BY name"));
    while (q.next())
        out << asText(q.value(0));
    return out;
}

namespace {
QStringList runCheck(Database& db, const QString& pragma)
{
    QStringList problems;
    try {
        Query q = db.query(pragma);
        while (q.next()) {
            const QString line = asText(q.value(0));
            if (line != QLatin1String("ok"))
                problems << line;
        }
    } catch (const Error& e) {
        // A tree too damaged to be walked ends the check: that is its finding.
        if (e.number() != err::NotADatabase)
            throw;
        problems << e.description();
    }
    return problems;
}
} // namespace

QStringList Database::integrityCheck()
{
    return runCheck(*this, QStringLiteral("PRAGMA integrity_check"));
}

QStringList Database::quickCheck()
{
    return runCheck(*this, QStringLiteral("PRAGMA quick_check"));
}

Table Database::openTable(const QString& name)
{
    Connection& c = conn();
    const auto conhecida = c.tabelas.constFind(name.toCaseFolded());
    if (conhecida != c.tabelas.cend())
        return Table(c_, conhecida->nome, conhecida->colunas, conhecida->chave);
    const QVariant real = scalar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
        {name});
    if (isNull(real))
        throw Error(err::ObjectNotFound, QStringLiteral("Could not find table '%1'").arg(name));
    QStringList cols;
    QList<QPair<int, QString>> keys;
    Query q = query(QStringLiteral("SELECT name, pk FROM pragma_table_info(?) ORDER BY cid"), {real});
    while (q.next()) {
        const QString col = asText(q.value(0));
        cols << col;
        const auto pk = q.value(1).toLongLong();
        if (pk > 0)
            keys.append({static_cast<int>(pk), col});
    }
    std::sort(keys.begin(), keys.end());
    QStringList pk;
    for (const auto& k : keys)
        pk << k.second;
    c.tabelas.insert(name.toCaseFolded(), {asText(real), cols, pk});
    return Table(c_, asText(real), cols, pk);
}

void Database::backupTo(const QString& targetPath)
{
    Connection& c = conn();
    const QFileInfo fi(targetPath);
    if (!fi.absoluteDir().exists())
        throw Error(err::InvalidPath, QStringLiteral("'%1' is not a valid path").arg(targetPath));
    const QString tmp = fi.absoluteFilePath() + QStringLiteral(".tmp-backup");
    // A copy that died half-way leaves its journal too: it must not be
    // rolled into the new copy, which fails when either cannot go. One that
    // another program is making now is left alone.
    if (!detail::heldByAProgram(tmp)) {
        for (const QString& sobra : {tmp + QStringLiteral("-journal"), tmp}) {
            if (!detail::removeName(sobra)) {
                const int e = errno;
                throw Error(detail::numberForErrno(e),
                            QStringLiteral("Could not write '%1'").arg(targetPath));
            }
        }
    }
    // Held from its first moment, so that no sweep of leftovers takes it,
    // and removed on every way out but the last; a new database file's
    // access, as the engine makes one.
    detail::NewFile copy = detail::createLocked(tmp, 0644);
    if (!copy)
        throw Error(detail::numberForErrno(errno), QStringLiteral("Could not write '%1'").arg(targetPath));
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(tmp).constData(), &dst, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", c.db, "main");
        if (!b) {
            rc = sqlite3_errcode(dst);
        } else {
            rc = sqlite3_backup_step(b, -1);
            const int f = sqlite3_backup_finish(b);
            rc = rc == SQLITE_DONE ? f : rc;
        }
    }
    const QString msg = dst ? QString::fromUtf8(sqlite3_errmsg(dst)) : QString();
    sqlite3_close_v2(dst);
    if (rc != SQLITE_OK)
        throw Error(numberForSqlite(rc, msg),
                    QStringLiteral("Backup to '%1' failed: %2").arg(targetPath, msg), rc);
    if (detail::sys::rename(QFile::encodeName(tmp).constData(),
                            QFile::encodeName(fi.absoluteFilePath()).constData()) != 0)
        throw Error(detail::numberForErrno(errno), QStringLiteral("Could not write '%1'").arg(targetPath));
    copy.keep();
}

void Database::moveTo(const QString& path)
{
    Connection& c = conn();
    if (c.mode != OpenMode::Exclusive || !c.held)
        throw Error(err::ObjectInvalid, QStringLiteral("Only a file opened exclusively can be moved"));
    if (c.depth > 0 || !sqlite3_get_autocommit(c.db))
        throw Error(err::ObjectInvalid, QStringLiteral("A transaction is under way"));
    // Through a symbolic link the file it names is replaced, and the link
    // stays a link.
    const QString name = QFileInfo(path).absoluteFilePath();
    QFileInfo real(name);
    for (int n = 0; n < 40 && real.isSymLink(); ++n)
        real.setFile(real.symLinkTarget());
    // The engine lets go of the journal it keeps between writes: the next
    // write makes it again, beside the file under its new name.
    sqlite3_exec(c.db, "PRAGMA locking_mode=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(c.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_exec(c.db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    c.held->moveTo(real.absoluteFilePath());
    c.path = name;
}

} // namespace bv::db
