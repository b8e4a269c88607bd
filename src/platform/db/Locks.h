#pragma once
// The locks a held file is held by. Open file description locks: no other
// descriptor of the process drops them when it is closed (a file dialog
// reading the file's type). The engine's lock bytes keep every other
// connection and program from reading or writing a file one writer holds;
// a byte past them, which no engine uses, is held by every copy of this
// program that holds the file, and by this program on each working file
// it makes, from the first moment: a working file no one holds is a
// leftover.
//
// Internal to platform/db.
#include <QString>
#include <sys/types.h>

namespace bv::db::detail {

// The engine's pending, reserved and shared bytes, and our own.
inline constexpr off_t EngineLocks = 0x40000000;
inline constexpr off_t EngineLocksSize = 512;
inline constexpr off_t OwnLock = EngineLocks + EngineLocksSize;

// `type` (F_RDLCK, F_WRLCK or F_UNLCK) on `len` bytes from `start`, without
// waiting; false when another holds them.
bool lockRange(int fd, short type, off_t start, off_t len);
// Whether another open file description (of any process) holds a lock on
// those bytes.
bool lockedByAnyone(int fd, off_t start, off_t len);
// Whether a program holds the file `path` names with an exclusive open, or
// is making it.
bool heldByAProgram(const QString& path);
// Whether no other open file description holds the file open as `fd`: a
// write lease is only granted then. Not known (false) where leases are not
// kept or the file is another user's.
bool heldByNoOne(int fd);

} // namespace bv::db::detail
