/*
 * Turns a failed file operation's errno into this layer's error number, and through that into the
 * engine's result code; any errno not listed counts as a disk failure.
 */
#include "platform/db/DiskErrors.h"

#include "platform/db/Error.h"

#include <cerrno>
#include <sqlite3.h>

namespace bv::db::detail {

int numberForErrno(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return err::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return err::ReadOnly;
    default:
        return err::DiskError;
    }
}

int engineCodeForErrno(int error)
{
    // Going through numberForErrno keeps both mappings in step: EDQUOT gives err::DiskFull, hence
    // SQLITE_FULL.
    switch (numberForErrno(error)) {
    case err::DiskFull:
        return SQLITE_FULL;
    case err::ReadOnly:
        return SQLITE_READONLY;
    default:
        return SQLITE_IOERR_WRITE;
    }
}

} // namespace bv::db::detail
