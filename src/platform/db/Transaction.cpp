#include "platform/db/Connection.h"

namespace bv::db {

using detail::Connection;

Transaction::Transaction(Database& db) : c_(db.c_)
{
    Connection& c = db.conn();
    level_ = c.depth + 1;
    if (level_ == 1)
        db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        db.execute(QStringLiteral("SAVEPOINT bv_sp%1").arg(level_));
    c.depth = level_;
    active_ = true;
}

Transaction::~Transaction()
{
    if (active_) {
        try {
            rollback();
        } catch (...) {
            // Destructors never throw; the connection's state is reset below.
        }
    }
}

void Transaction::commit()
{
    if (!active_)
        throw Error(err::ObjectInvalid, QStringLiteral("Transaction is not active"));
    if (!c_->open || c_->depth != level_)
        throw Error(err::ObjectInvalid, QStringLiteral("An inner transaction is still active"));
    Database db(c_);
    try {
        if (level_ == 1)
            db.execute(QStringLiteral("COMMIT"));
        else
            db.execute(QStringLiteral("RELEASE bv_sp%1").arg(level_));
    } catch (...) {
        rollback();
        throw;
    }
    c_->depth = level_ - 1;
    active_ = false;
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    if (!c_->open)
        return;
    c_->depth = level_ - 1;
    Database db(c_);
    if (level_ == 1) {
        if (!sqlite3_get_autocommit(c_->db))
            db.execute(QStringLiteral("ROLLBACK"));
    } else {
        db.execute(QStringLiteral("ROLLBACK TO bv_sp%1").arg(level_));
        db.execute(QStringLiteral("RELEASE bv_sp%1").arg(level_));
    }
}

} // namespace bv::db
