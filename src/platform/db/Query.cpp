/*
 * Query owns one prepared statement on a shared connection. It steps the statement row by row and
 * reads columns of the current row. A missing row or column throws Error; any other engine failure
 * goes to the connection.
 */
#include "platform/db/Connection.h"

namespace bv::db {

using detail::columnValue;
using detail::Connection;

Query::Query(std::shared_ptr<Connection> c, sqlite3_stmt* st) : c_(std::move(c)), st_(st) {}
// The moved-from query keeps no statement, so only one owner finalizes it.
Query::Query(Query&& o) noexcept : c_(std::move(o.c_)), st_(o.st_), row_(o.row_)
{
    o.st_ = nullptr;
}
Query& Query::operator=(Query&& o) noexcept
{
    if (this != &o) {
        // The statement held before is finalized before the other's is taken.
        close();
        c_ = std::move(o.c_);
        st_ = o.st_;
        row_ = o.row_;
        o.st_ = nullptr;
    }
    return *this;
}
Query::~Query()
{
    close();
}

void Query::close()
{
    if (st_)
        sqlite3_finalize(st_);
    st_ = nullptr;
    row_ = false;
}

bool Query::next()
{
    if (!st_)
        return false;
    // The connection is made ready before every step.
    c_->ensureOpen();
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return row_ = true;
    row_ = false;
    if (rc == SQLITE_DONE)
        return false;
    // Any result other than a row or the end goes to the connection's fail, together with the
    // statement's SQL.
    c_->fail(rc, QString::fromUtf8(sqlite3_sql(st_)));
}

int Query::columnCount() const
{
    return st_ ? sqlite3_column_count(st_) : 0;
}
QString Query::columnName(int i) const
{
    return st_ ? QString::fromUtf8(sqlite3_column_name(st_, i)) : QString();
}

int Query::indexOf(const QString& column) const
{
    const int n = columnCount();
    // The match ignores case, and the first column with that name wins.
    for (int i = 0; i < n; ++i)
        if (QString::compare(columnName(i), column, Qt::CaseInsensitive) == 0)
            return i;
    throw Error(err::ItemNotFound, QStringLiteral("Item '%1' not found in this collection").arg(column));
}

QVariant Query::value(int i) const
{
    // A value exists only after next() returned true; after the end or close() there is no row.
    if (!row_)
        throw Error(err::NoCurrentRecord, QStringLiteral("No current record"));
    if (i < 0 || i >= columnCount())
        throw Error(err::ItemNotFound, QStringLiteral("Column %1 out of range").arg(i));
    return columnValue(st_, i);
}

QVariant Query::value(const QString& column) const
{
    return value(indexOf(column));
}

} // namespace bv::db
