#include "platform/db/Error.h"

#include <sqlite3.h>

namespace bv::db {

namespace {
// Single-threaded program; the "collection" holds only the last entry.
std::optional<LastError>& ultimo()
{
    static std::optional<LastError> valor;
    return valor;
}
} // namespace

Error::Error(int number, const QString& description, int sqliteCode)
    : std::runtime_error(description.toStdString()), number_(number), sqliteCode_(sqliteCode),
      description_(description)
{
    ultimo() = LastError{number, description};
}

std::optional<LastError> lastError()
{
    return ultimo();
}
void clearLastError()
{
    ultimo().reset();
}

int numberForSqlite(int extendedCode, const QString& message)
{
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return err::DuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL:
        return err::FieldCannotBeNull;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return err::RelatedRecordRequired;
    default:
        break;
    }
    switch (extendedCode & 0xff) {
    case SQLITE_CONSTRAINT:
        return err::ValidationRule;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return err::Locked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return err::NotADatabase;
    case SQLITE_CANTOPEN:
        return err::FileNotFound;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return err::NoPermission;
    case SQLITE_READONLY:
        return err::ReadOnly;
    case SQLITE_FULL:
        return err::DiskFull;
    case SQLITE_IOERR:
        return err::DiskError;
    case SQLITE_NOMEM:
        return err::OutOfMemory;
    case SQLITE_MISUSE:
        return err::ObjectInvalid;
    case SQLITE_RANGE:
    case SQLITE_MISMATCH:
        return err::TypeMismatch;
    case SQLITE_ERROR:
        if (message.startsWith(QLatin1String("no such table")))
            return err::ObjectNotFound;
        if (message.startsWith(QLatin1String("no such column")))
            return err::ItemNotFound;
        return err::Reserved;
    default:
        return err::Reserved;
    }
}

} // namespace bv::db
