#pragma once
// A failed file operation's errno, in the numbers of this layer and of the
// engine: the disk is full, the folder or file cannot be written, or the
// disk failed.
//
// Internal to platform/db.
namespace bv::db::detail {

// err::DiskFull, err::ReadOnly or err::DiskError.
int numberForErrno(int error);
// SQLITE_FULL, SQLITE_READONLY or SQLITE_IOERR_WRITE.
int engineCodeForErrno(int error);

} // namespace bv::db::detail
