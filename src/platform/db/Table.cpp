#include "platform/db/Connection.h"

#include <algorithm>

namespace bv::db {

using detail::Connection;

Table::Table(std::shared_ptr<Connection> c, QString name, QStringList cols, QStringList pk)
    : c_(std::move(c)), name_(std::move(name)), columns_(std::move(cols)), pk_(std::move(pk))
{}
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&&) noexcept = default;
Table::~Table() = default;

QString Table::name() const
{
    return name_;
}
QStringList Table::columns() const
{
    return columns_;
}
QStringList Table::primaryKey() const
{
    return pk_;
}
QString Table::index() const
{
    return index_;
}

void Table::close()
{
    current_.reset();
    c_.reset();
}

void Table::setIndex(const QString& indexName)
{
    if (QString::compare(indexName, QLatin1String("PrimaryKey"), Qt::CaseInsensitive) != 0 || pk_.isEmpty())
        throw Error(err::NotAnIndex, QStringLiteral("'%1' is not an index in this table").arg(indexName));
    index_ = indexName;
}

QString Table::quotedColumns(const QStringList& names) const
{
    QStringList q;
    for (const QString& n : names)
        q << quoteIdentifier(n);
    return q.join(QStringLiteral(", "));
}

int Table::indexOf(const QString& column) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (QString::compare(columns_[i], column, Qt::CaseInsensitive) == 0)
            return i;
    throw Error(err::ItemNotFound, QStringLiteral("Item '%1' not found in this collection").arg(column));
}

void Table::load(Query& q)
{
    if (q.next()) {
        Row r;
        r.rowid = q.value(0).toLongLong();
        for (int i = 0; i < columns_.size(); ++i)
            r.values << q.value(i + 1);
        current_ = std::move(r);
    } else {
        current_.reset();
    }
}

bool Table::seek(const QVariantList& keyValues)
{
    if (!c_)
        throw Error(err::ObjectInvalid, QStringLiteral("Table is closed"));
    if (index_.isEmpty())
        throw Error(err::NoCurrentIndex, QStringLiteral("Operation invalid without a current index"));
    if (keyValues.isEmpty() || keyValues.size() > pk_.size())
        throw Error(err::TypeMismatch, QStringLiteral("Wrong number of key values for '%1'").arg(name_));
    QStringList where;
    for (int i = 0; i < keyValues.size(); ++i)
        where << quoteIdentifier(pk_[i]) + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                            .arg(quotedColumns(columns_), quoteIdentifier(name_),
                                 where.join(QStringLiteral(" AND ")), quotedColumns(pk_));
    Query q = Database(c_).query(sql, keyValues);
    load(q);
    noMatch_ = !current_.has_value();
    return !noMatch_;
}

bool Table::moveFirst()
{
    if (!c_)
        throw Error(err::ObjectInvalid, QStringLiteral("Table is closed"));
    Query q = Database(c_).query(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid LIMIT 1")
                                     .arg(quotedColumns(columns_), quoteIdentifier(name_)));
    load(q);
    return current_.has_value();
}

bool Table::moveNext()
{
    if (!current_)
        throw Error(err::NoCurrentRecord, QStringLiteral("No current record"));
    Query q =
        Database(c_).query(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid LIMIT 1")
                               .arg(quotedColumns(columns_), quoteIdentifier(name_)),
                           {QVariant::fromValue<qlonglong>(current_->rowid)});
    load(q);
    return current_.has_value();
}

QVariant Table::value(const QString& column) const
{
    const int i = indexOf(column);
    if (!current_)
        throw Error(err::NoCurrentRecord, QStringLiteral("No current record"));
    return current_->values.at(i);
}

Bookmark Table::bookmark() const
{
    if (!current_)
        throw Error(err::NoCurrentRecord, QStringLiteral("No current record"));
    return current_->rowid;
}

void Table::setBookmark(Bookmark b)
{
    if (!c_)
        throw Error(err::ObjectInvalid, QStringLiteral("Table is closed"));
    Query q = Database(c_).query(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?")
                                     .arg(quotedColumns(columns_), quoteIdentifier(name_)),
                                 {QVariant::fromValue<qlonglong>(b)});
    load(q);
    if (!current_)
        throw Error(err::RecordDeleted, QStringLiteral("Record is deleted"));
}

Bookmark Table::insert(const QVariantMap& values)
{
    if (!c_)
        throw Error(err::ObjectInvalid, QStringLiteral("Table is closed"));
    QStringList cols;
    QVariantList params;
    QStringList marks;
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols << columns_[indexOf(it.key())];
        params << it.value();
        marks << QStringLiteral("?");
    }
    Database db(c_);
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(quoteIdentifier(name_), quotedColumns(cols), marks.join(QStringLiteral(", "))),
               params);
    const Bookmark b = db.lastInsertRowId();
    setBookmark(b);
    return b;
}

void Table::updateCurrent(const QVariantMap& values)
{
    const Bookmark b = bookmark();
    if (values.isEmpty())
        return;
    QStringList sets;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        sets << quoteIdentifier(columns_[indexOf(it.key())]) + QStringLiteral(" = ?");
        params << it.value();
    }
    params << QVariant::fromValue<qlonglong>(b);
    Database db(c_);
    db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                   .arg(quoteIdentifier(name_), sets.join(QStringLiteral(", "))),
               params);
    if (db.changes() == 0)
        throw Error(err::RecordDeleted, QStringLiteral("Record is deleted"));
    setBookmark(b);
}

void Table::deleteCurrent()
{
    const Bookmark b = bookmark();
    Database db(c_);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(name_)),
               {QVariant::fromValue<qlonglong>(b)});
    current_.reset();
}

} // namespace bv::db
