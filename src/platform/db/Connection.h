#pragma once
// One open connection, which every Database, Query, Table and Transaction
// handle on it shares, with what an exclusive open adds (the held file,
// see HeldFile.h): the file at its name checked before a write begins, and
// what a write leaves put at the name when it ends.
//
// Internal to platform/db.
#include "platform/db/Database.h"
#include "platform/db/HeldFile.h"

#include <QFileInfo>
#include <QHash>
#include <exception>
#include <memory>
#include <sqlite3.h>

namespace bv::db::detail {

struct Connection {
    sqlite3* db = nullptr;
    QString path;
    OpenMode mode = OpenMode::ReadOnly;
    bool open = false;
    int depth = 0; // transaction nesting
    // Column lists of the tables opened so far; dropped whenever the schema
    // may have changed through this connection.
    struct InfoTabela {
        QString nome;
        QStringList colunas, chave;
    };
    QHash<QString, InfoTabela> tabelas;
    // The file an exclusive open holds: the engine works in its private
    // copy, which each write that ends puts at the file's name.
    std::shared_ptr<HeldFile> held;

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Database::DiskChange diskChange();
    // After a write of this connection ended: what it wrote goes to the
    // file's name, unless another program changed or replaced the file
    // there (answers False then, and nothing more is written).
    bool stampOwnWrite();
    // Before the first write of a transaction or of a statement outside
    // one.
    void requireUnchanged();
    // A write that failed: when the disk failed under it, nothing of it is
    // published. The connection's own failure is the one reported.
    void writeEnded(const std::exception_ptr& failure);
    [[noreturn]] void fail(int rc, const QString& context) const;
    void check(int rc, const QString& context = QString()) const
    {
        if (rc != SQLITE_OK)
            fail(rc, context);
    }
    void ensureOpen() const;
};

std::shared_ptr<Connection> openConnection(const QFileInfo& fi, OpenMode mode);

// Statements: prepared one at a time, their parameters always bound.
sqlite3_stmt* prepare(const Connection& c, const QString& sql);
void bindAll(const Connection& c, sqlite3_stmt* st, const QVariantList& params);
QVariant columnValue(sqlite3_stmt* st, int i);

} // namespace bv::db::detail
