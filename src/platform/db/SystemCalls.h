#pragma once
// The seam of the file layer: every system call that changes a file of an
// exclusive open (makes, writes, sizes, flushes, exchanges, renames, links
// or removes one) is made here, counted where a test makes it fail
// (FileFaults.h) and, once made, where a test acts right after it. Reads
// are not counted. Beside them, the reads and writes the layer repeats
// until every byte has gone, and how two files' identities and times are
// compared.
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
int fsync(int fd);
int fdatasync(int fd);
// The two names exchanged in one step.
int exchange(const char* a, const char* b);
int rename(const char* from, const char* to);
int link(const char* from, const char* to);
int unlink(const char* path);
} // namespace sys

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
