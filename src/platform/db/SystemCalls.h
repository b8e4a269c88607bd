#pragma once
// The seam of the file layer: every system call that changes a file or a
// folder of an exclusive open (makes, writes, sizes, flushes, exchanges,
// renames, links or removes one) is made here, counted where a test makes
// it fail (FileFaults.h) and, once made, where a test acts right after it.
// Reads are not counted. Nor are the calls nothing waits for or fails
// with: a file's attributes carried over to another, and a flush begun
// without waiting for it. Beside them, the reads and writes the layer
// repeats until every byte has gone, and how two files' identities and
// times are compared. No other unit of platform/db makes such a call (a
// test says so).
//
// Internal to platform/db.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <sys/stat.h>
#include <sys/types.h>

namespace bv::db::detail {

namespace sys {
// Counted only when it creates a file or opens one for writing.
int open(const char* path, int flags, mode_t mode = 0);
ssize_t pwrite(int fd, const void* buf, std::size_t n, off_t offset);
int ftruncate(int fd, off_t size);
// A file's or a folder's.
int fsync(int fd);
int fdatasync(int fd);
// The two names exchanged in one step.
int exchange(const char* a, const char* b);
int rename(const char* from, const char* to);
int link(const char* from, const char* to);
int unlink(const char* path);
// Counted as a file made.
int mkdir(const char* path, mode_t mode);
} // namespace sys

// Removes the name `path`: true when it is gone, or was never there; else
// false, errno telling why.
bool removeName(const QString& path);
// Makes `folder`, and the folders above it that are missing: whether it is
// a folder now.
bool makeFolders(const QString& folder);
// The owner, group and access bits of the file open as `from` on the file
// open as `to`, and its extended attributes (access lists among them), as
// far as the system lets: the owner where this user may give the file away
// (the superuser), else the group where they belong to it.
void copyAttributes(int from, int to);
// Starts writing the pages of the file open as `fd` to the disk, waiting
// for none of them.
void startFlush(int fd);

// Reads `n` bytes at `offset`, as many as there are; -1 on failure.
ssize_t readAt(int fd, void* buf, std::size_t n, std::int64_t offset);
// Writes the `n` bytes at `offset`, through the counted call; false on
// failure, errno telling why.
bool writeAt(int fd, const void* buf, std::size_t n, std::int64_t offset);

bool sameTime(const timespec& a, const timespec& b);
// The very same file (device and inode).
bool sameFile(const struct stat& a, const struct stat& b);
// Whether `path` names the file open as `fd`.
bool names(const QString& path, int fd);

} // namespace bv::db::detail
