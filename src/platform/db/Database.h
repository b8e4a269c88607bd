#pragma once
// A small DAO-like layer over SQLite: databases opened read-only and shared
// or exclusively for writing, table cursors with primary-key seek and row
// bookmarks, forward-only selections with bound parameters, and nested
// transactions. Every failure throws bv::db::Error with a classic engine
// number. No statement is ever built from data: values are always bound.
#include "platform/db/Error.h"
#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bv::db {

enum class OpenMode {
    ReadOnly,  // shared, no writes (the template database)
    ReadWrite, // shared, writable
    Exclusive, // writable, and no other connection or program may open it
};

namespace detail {
struct Connection;
}

class Query;
class Table;

// A handle on one open database. Copies share the same connection (like the
// classic Database object); the connection closes when close() is called or
// the last handle, query or table using it goes away.
class Database {
public:
    Database() = default;

    // Opens an existing file. A missing file fails with err::FileNotFound, a
    // file that is not a database with err::NotADatabase, a file held
    // exclusively by another connection with err::TableLockedExclusive.
    //
    // An exclusive open holds the file with locks that no other descriptor
    // of the process drops, and the engine works in a private copy of it
    // on the same file system: every write that ends puts the copy at the
    // file's name in one step, and the file it displaced must be the one
    // the connection last put there (see diskChange()). Nothing is ever
    // written into the file at the name. A rollback journal that an
    // interrupted write left beside the file is rolled back only when it
    // was written for this file, and in the copy: a sound result takes the
    // file's place, a damaged one fails with err::NotADatabase; a journal
    // of another file fails with err::ForeignJournal, and both are left as
    // they were. A file in write-ahead-log mode is read with its log; when
    // writable, the result takes the file's place and the log goes. A file
    // this user may not write, or whose folder they may not write, is
    // opened for reading only.
    static Database open(const QString& path, OpenMode mode);
    // True when a read-only open failed because a write to the file was
    // interrupted (its rollback journal is still beside it): only a writable
    // open can roll that write back, and an exclusive one does so at once.
    static bool interruptedWrite(const Error& e);
    // Whether a program (this one or another) holds `path` with an
    // exclusive open now: false for a file whose holder is gone.
    static bool heldByAProgram(const QString& path);
    // Creates a new, empty database file (fails when it exists) and opens it
    // with the given mode.
    static Database create(const QString& path, OpenMode mode = OpenMode::Exclusive);

    bool isOpen() const;
    QString path() const;
    OpenMode mode() const;
    // False when a write through this connection would fail for want of
    // permission: a writable open of a file this user may not write is
    // read-only, and each write makes its journal beside the file, in its
    // folder. Writes nothing.
    bool writable() const;
    // Whether the file at path() is still the one this connection opened
    // or last wrote, written by no one else since. Replaced: another file
    // took its name (a rename or a move over it, a file manager or a sync
    // tool putting a new copy there) or it was deleted. A file put at the
    // name that holds, byte for byte, what the connection last left there
    // is no replacement: the connection holds that file from then on.
    // Overwritten: another program wrote into it (a copy over it). Only an
    // exclusive open can tell; others always answer None. Reads the file's
    // identity and header; the whole file only when nothing but its time
    // moved (touch, a backup tool). While it answers anything but None,
    // every write through this connection fails with err::FileReplaced.
    // A write that finds, as it puts its result at the name, that the file
    // there is not the one last put there leaves the other program's file
    // at the name as it was and fails with err::FileReplaced; the file
    // answers Overwritten or Replaced from then on, and the connection
    // still holds everything it wrote (copyOwnTo, backupTo).
    enum class DiskChange { None, Replaced, Overwritten };
    DiskChange diskChange() const;
    bool unchangedOnDisk() const { return diskChange() == DiskChange::None; }
    // Writes the connection's private copy (what it last wrote, or the file
    // as opened) to targetPath (created or truncated). False when the
    // connection keeps no such copy (only exclusive opens do) or it cannot
    // be written.
    bool copyOwnTo(const QString& targetPath) const;
    // Whether the connection keeps that copy: an exclusive open keeps it in
    // the user's cache folder or beside the file, on the file's own file
    // system; false when neither had room, and the file is then opened for
    // reading only.
    bool keepsOwnCopy() const;
    // Why there is no private copy: err::DiskFull (no room), err::ReadOnly
    // (no folder could be written) or err::DiskError; 0 when there is one.
    int ownCopyFailure() const;
    // Whether `path`, its links followed, names the very file an exclusive
    // open holds (the file itself, a link to it or another name of it).
    bool holds(const QString& path) const;
    void close();

    // Runs one statement that returns no rows.
    void execute(const QString& sql, const QVariantList& params = {});
    // Runs a script of several statements without parameters (schemas).
    void executeScript(const QString& sql);
    // A forward-only selection.
    Query query(const QString& sql, const QVariantList& params = {});
    // The first column of the first row of a selection; Null when no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // A table cursor; err::ObjectNotFound when the table does not exist.
    Table openTable(const QString& name);

    bool hasTable(const QString& name); // name compared without letter case
    // SQLite's full integrity check of the whole file (pages, b-trees, free
    // list, NOT NULL columns, and every index against its table, so that an
    // index that lost or gained a row is found): the problems found, none
    // when sound. A tree too damaged to be walked is one problem, the
    // engine's description of it.
    QStringList integrityCheck();
    // SQLite's quick check: pages, b-trees and free list, without comparing
    // indexes with their tables; linear in the file's size. Same answer
    // form as integrityCheck.
    QStringList quickCheck();
    QStringList tableNames();
    std::int64_t lastInsertRowId() const;
    int changes() const;
    int transactionDepth() const;

    // A consistent copy of the whole database into a new file (SQLite's
    // backup API); the copy is written under a temporary name and renamed.
    void backupTo(const QString& targetPath);
    // An exclusive open's file goes to `path` (a symbolic link there is
    // written through: the file it names is replaced, the link stays), on
    // the same file system, in one step: what was at that name is replaced,
    // and the file's old name is gone. Through the move the connection
    // holds the file as before, and path() answers the new name. Fails
    // (err::DiskError, err::DiskFull, err::ReadOnly) with nothing moved, or
    // with err::ObjectInvalid for an open that is not exclusive or a
    // transaction under way.
    void moveTo(const QString& path);

    sqlite3* handle() const;

private:
    explicit Database(std::shared_ptr<detail::Connection> c) : c_(std::move(c)) {}
    detail::Connection& conn() const;
    std::shared_ptr<detail::Connection> c_;
    friend class Transaction;
    friend class Table;
    friend class Query;
};

// A forward-only selection. Columns are read by position or by name
// (without regard to letter case); a Null column reads as an invalid
// QVariant, an empty text as an empty QString.
class Query {
public:
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;
    ~Query();

    // Moves to the next row; false at the end.
    bool next();
    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    QVariant value(const QString& column) const;
    bool isNull(const QString& column) const { return db::isNull(value(column)); }
    void close();

private:
    friend class Database;
    Query(std::shared_ptr<detail::Connection> c, sqlite3_stmt* st);
    int indexOf(const QString& column) const;
    std::shared_ptr<detail::Connection> c_;
    sqlite3_stmt* st_ = nullptr;
    bool row_ = false;
};

// Remembered row of a table.
using Bookmark = std::int64_t;

// A table cursor in the spirit of a table-type recordset: select the
// primary-key index, seek a key, test noMatch(), read columns of the current
// row by name, remember the row and come back to it.
class Table {
public:
    Table(Table&&) noexcept;
    Table& operator=(Table&&) noexcept;
    ~Table();

    QString name() const;
    QStringList columns() const;
    QStringList primaryKey() const;

    // Only the primary-key index exists here, under the name "PrimaryKey"
    // (any letter case); another name fails with err::NotAnIndex.
    void setIndex(const QString& indexName);
    QString index() const;

    // Seeks the first row whose leading key columns equal the values. Answers
    // whether one was found; without a match there is no current row.
    bool seek(const QVariantList& keyValues);
    bool noMatch() const { return noMatch_; }
    bool hasCurrent() const { return current_.has_value(); }

    // Walks the rows in key order (rowid order when the table has no key).
    bool moveFirst();
    bool moveNext();
    bool eof() const { return !current_.has_value(); }

    // Current row's column; err::NoCurrentRecord without a current row,
    // err::ItemNotFound for a column the table lacks.
    QVariant value(const QString& column) const;
    bool isNull(const QString& column) const { return db::isNull(value(column)); }

    Bookmark bookmark() const;
    // Returns to a remembered row; err::RecordDeleted when it is gone.
    void setBookmark(Bookmark b);

    // Writing (needs a writable database). insert() answers the new row's
    // bookmark and makes it current; updateCurrent() and deleteCurrent()
    // work on the current row.
    Bookmark insert(const QVariantMap& values);
    void updateCurrent(const QVariantMap& values);
    void deleteCurrent();
    void close();

private:
    friend class Database;
    struct Row {
        Bookmark rowid;
        QVariantList values;
    };
    Table(std::shared_ptr<detail::Connection> c, QString name, QStringList cols, QStringList pk);
    int indexOf(const QString& column) const;
    void load(Query& q);
    QString quotedColumns(const QStringList& names) const;
    std::shared_ptr<detail::Connection> c_;
    QString name_;
    QStringList columns_;
    QStringList pk_;
    QString index_;
    bool noMatch_ = false;
    std::optional<Row> current_;
};

// A transaction; nested ones are savepoints. Destroyed without commit(), it
// rolls its level back. A failed commit rolls the level back and throws.
class Transaction {
public:
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();
    void rollback();
    bool active() const { return active_; }

private:
    std::shared_ptr<detail::Connection> c_;
    int level_ = 0;
    bool active_ = false;
};

// Double-quoted SQL identifier (names from the schema, never from data).
QString quoteIdentifier(const QString& name);

} // namespace bv::db
