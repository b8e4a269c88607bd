#include "platform/db/Connection.h"

#include "platform/db/DiskErrors.h"
#include "platform/db/EngineShim.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace bv::db::detail {

Connection::~Connection()
{
    if (db)
        sqlite3_close_v2(db);
}

Database::DiskChange Connection::diskChange()
{
    if (mode != OpenMode::Exclusive || !open || !db || !held)
        return Database::DiskChange::None;
    switch (held->check(path)) {
    case HeldFile::State::Own:
        return Database::DiskChange::None;
    case HeldFile::State::Replaced:
        return Database::DiskChange::Replaced;
    case HeldFile::State::Overwritten:
        break;
    }
    return Database::DiskChange::Overwritten;
}

bool Connection::stampOwnWrite()
{
    if (mode != OpenMode::Exclusive || !open || !db || !held)
        return true;
    return held->publish();
}

void Connection::requireUnchanged()
{
    // A write refused before this one is not why this one fails.
    takeFailedWrite();
    if (diskChange() != Database::DiskChange::None)
        throw Error(err::FileReplaced,
                    QStringLiteral("'%1' was replaced or changed by another program").arg(path));
    // A working copy removed, or left unsure by a failed write, or none, is
    // made again before anything is written into it.
    if (mode == OpenMode::Exclusive && open && held)
        held->readyToWrite();
}

void Connection::writeEnded(const std::exception_ptr& failure)
{
    if (held && failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const Error& e) {
            const int code = e.sqliteCode() & 0xff;
            if (code == SQLITE_FULL)
                held->writeFailed(ENOSPC);
            else if (code == SQLITE_IOERR || code == SQLITE_CANTOPEN)
                held->writeFailed(EIO);
        } catch (...) {
        }
    }
    if (!sqlite3_get_autocommit(db))
        return;
    try {
        stampOwnWrite();
    } catch (...) {
        if (!failure)
            throw;
    }
}

void Connection::fail(int rc, const QString& context) const
{
    // A write refused because the working copy could not be made.
    if (held)
        if (auto e = held->refusal())
            throw *e;
    // A write refused because the file was no longer this connection's.
    if (held && held->lost())
        throw Error(
            err::FileReplaced,
            QStringLiteral("'%1' was changed by another program; nothing was written into it").arg(path), rc);
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int code = (ext & 0xff) == (rc & 0xff) ? ext : rc;
    const QString description =
        context.isEmpty() ? msg : msg + QStringLiteral(" (") + context + QLatin1Char(')');
    // A file a write needs (its journal) that could not be made, or a write
    // the disk refused: the disk's own cause (full, read-only), not a file
    // missing or a failing disk.
    if (held && open && held->writable() &&
        ((code & 0xff) == SQLITE_CANTOPEN || (code & 0xff) == SQLITE_IOERR)) {
        const int error = takeFailedWrite();
        throw Error(numberForErrno(error != 0 ? error : sqlite3_system_errno(db)), description, code);
    }
    throw Error(numberForSqlite(code, msg), description, code);
}

void Connection::ensureOpen() const
{
    if (!open || !db)
        throw Error(err::ObjectInvalid, QStringLiteral("Database is closed"));
}

void bindAll(const Connection& c, sqlite3_stmt* st, const QVariantList& params)
{
    const int n = sqlite3_bind_parameter_count(st);
    if (n != params.size())
        throw Error(err::Reserved,
                    QStringLiteral("Statement expects %1 parameters, %2 given").arg(n).arg(params.size()));
    for (int i = 0; i < n; ++i) {
        const QVariant& v = params[i];
        int rc = SQLITE_OK;
        if (isNull(v)) {
            rc = sqlite3_bind_null(st, i + 1);
        } else {
            switch (kindOf(v)) {
            case Kind::Bool:
                rc = sqlite3_bind_int(st, i + 1, v.toBool() ? 1 : 0);
                break;
            case Kind::Integer:
                rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
                break;
            case Kind::Real:
                rc = sqlite3_bind_double(st, i + 1, v.toDouble());
                break;
            case Kind::Bytes: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(st, i + 1, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            case Kind::Date:
                rc = sqlite3_bind_text(st, i + 1, v.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                       SQLITE_TRANSIENT);
                break;
            case Kind::DateTime:
                rc = sqlite3_bind_text(st, i + 1, v.toDateTime().toString(Qt::ISODate).toUtf8().constData(),
                                       -1, SQLITE_TRANSIENT);
                break;
            case Kind::Other: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text64(st, i + 1, t.constData(), static_cast<sqlite3_uint64>(t.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
        }
        c.check(rc, QStringLiteral("bind"));
    }
}

sqlite3_stmt* prepare(const Connection& c, const QString& sql)
{
    c.ensureOpen();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(c.db, utf8.constData(), static_cast<int>(utf8.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        c.fail(rc, sql);
    }
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(st);
        throw Error(err::Reserved, QStringLiteral("One statement at a time: ") + sql);
    }
    if (!st)
        throw Error(err::Reserved, QStringLiteral("Empty statement"));
    return st;
}

QVariant columnValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, i);
        const int n = sqlite3_column_bytes(st, i);
        return QVariant(QByteArray(static_cast<const char*>(p), n));
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const int n = sqlite3_column_bytes(st, i);
        return QVariant(QString::fromUtf8(p ? p : "", n));
    }
    }
}

std::shared_ptr<Connection> openConnection(const QFileInfo& fi, OpenMode mode)
{
    const QString path = fi.filePath();
    if (!fi.exists()) {
        if (!fi.absoluteDir().exists())
            throw Error(err::InvalidPath, QStringLiteral("'%1' is not a valid path").arg(path));
        throw Error(err::FileNotFound, QStringLiteral("Could not find file '%1'").arg(path));
    }
    if (!fi.isFile())
        throw Error(err::InvalidPath, QStringLiteral("'%1' is not a file").arg(path));
    auto c = std::make_shared<Connection>();
    c->path = fi.absoluteFilePath();
    c->mode = mode;
    int rc = SQLITE_OK;
    if (mode == OpenMode::Exclusive) {
        // Held for one writer until the connection closes: a second
        // connection or program fails to open it, and the engine works in
        // the held file's private copy (see HeldFile).
        c->held = HeldFile::take(c->path, true);
        const OpenAsHeld comoCopia(c->held);
        rc = sqlite3_open_v2(QFile::encodeName(c->held->engineFileName()).constData(), &c->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, heldFilesVfs());
    } else {
        rc = sqlite3_open_v2(QFile::encodeName(c->path).constData(), &c->db,
                             (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                                 SQLITE_OPEN_NOMUTEX,
                             nullptr);
    }
    if (rc != SQLITE_OK) {
        // The file was taken, and the engine could not open its working
        // copy: that is what failed, not the file.
        if (c->held && c->held->writable() && (rc & 0xff) == SQLITE_CANTOPEN)
            throw Error(err::DiskError, QStringLiteral("Could not open the working copy of '%1'").arg(path),
                        rc);
        if ((rc & 0xff) == SQLITE_CANTOPEN && !fi.isReadable())
            throw Error(err::NoPermission, QStringLiteral("No permission to open '%1'").arg(path), rc);
        if ((rc & 0xff) == SQLITE_CANTOPEN && mode != OpenMode::ReadOnly && !fi.isWritable())
            throw Error(err::ReadOnly, QStringLiteral("'%1' is read-only").arg(path), rc);
        c->fail(rc, path);
    }
    c->open = true;
    sqlite3_extended_result_codes(c->db, 1);
    try {
        if (mode == OpenMode::Exclusive) {
            // The engine's journal stays beside the file between writes;
            // its own locks are none of the file system's business (the
            // held file's are). The private copy needs no flush of its own:
            // it is flushed whole before it takes the file's place.
            c->check(sqlite3_exec(c->db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr), path);
            c->check(sqlite3_exec(c->db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr), path);
            // A file whose header asks for a newer format to write it, though
            // it may be written: the engine would only read it.
            c->check(sqlite3_exec(c->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr),
                     path);
            if (c->held->writable() && sqlite3_db_readonly(c->db, "main") == 1)
                throw Error(err::ReadOnly, QStringLiteral("'%1' can only be read by this engine").arg(path),
                            SQLITE_READONLY);
        } else {
            sqlite3_busy_timeout(c->db, 200);
        }
        // Reading the schema proves that the file is a database and that no
        // one holds it exclusively.
        const int p = sqlite3_exec(c->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if ((p & 0xff) == SQLITE_BUSY || (p & 0xff) == SQLITE_LOCKED)
            throw Error(err::TableLockedExclusive, QStringLiteral("'%1' is already in use").arg(path), p);
        c->check(p, path);
        if (mode != OpenMode::ReadOnly)
            c->check(sqlite3_exec(c->db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr), path);
    } catch (const Error& e) {
        if (e.number() == err::Reserved && (e.sqliteCode() & 0xff) == SQLITE_NOTADB)
            throw Error(err::NotADatabase, e.description(), e.sqliteCode());
        throw;
    }
    return c;
}

} // namespace bv::db::detail
