/*
 * Wraps the system calls that change files so that tests can make any of them fail. Calls that
 * write, truncate, sync, rename, exchange, link, unlink, make folders or open for writing pass
 * through counted, which asks faults before the call and reports each success after it. Calls that
 * only read go straight to the system. The helpers built on these do whole reads and writes at an
 * offset, make folders recursively, copy owner, mode and extended attributes, and compare files by
 * device, inode and times.
 */
#include "platform/db/SystemCalls.h"

#include "platform/db/FileFaults.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace bv::db::detail {

namespace sys {

namespace {

// The call, unless a test makes it fail; once made, what a test does
// right after it.
template <class Call> auto counted(faults::Op op, Call call) -> decltype(call())
{
    // An injected failure sets errno and returns -1 without calling the system.
    if (const int e = faults::injected(op)) {
        errno = e;
        return -1;
    }
    const auto r = call();
    // errno is saved around faults::made, so whatever the test does there cannot change the error
    // the caller sees.
    const int e = errno;
    if (r >= 0)
        faults::made(op);
    errno = e;
    return r;
}

} // namespace

int open(const char* path, int flags, mode_t mode)
{
    // Opens that neither create nor write are not counted.
    if (!(flags & (O_CREAT | O_WRONLY | O_RDWR)))
        return ::open(path, flags, mode);
    return counted(faults::Open, [&] { return ::open(path, flags, mode); });
}

ssize_t pwrite(int fd, const void* buf, std::size_t n, off_t offset)
{
    return counted(faults::Write, [&] { return ::pwrite(fd, buf, n, offset); });
}

int ftruncate(int fd, off_t size)
{
    return counted(faults::Truncate, [&] { return ::ftruncate(fd, size); });
}

int fsync(int fd)
{
    return counted(faults::Sync, [&] { return ::fsync(fd); });
}

int fdatasync(int fd)
{
    return counted(faults::Sync, [&] { return ::fdatasync(fd); });
}

int exchange(const char* a, const char* b)
{
    // RENAME_EXCHANGE swaps the two names in one step, and both names must exist.
    return counted(faults::Exchange, [&] { return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE); });
}

int rename(const char* from, const char* to)
{
    return counted(faults::Rename, [&] { return ::rename(from, to); });
}

int link(const char* from, const char* to)
{
    return counted(faults::Link, [&] { return ::link(from, to); });
}

int unlink(const char* path)
{
    return counted(faults::Unlink, [&] { return ::unlink(path); });
}

int mkdir(const char* path, mode_t mode)
{
    // Making a folder is counted as an open.
    return counted(faults::Open, [&] { return ::mkdir(path, mode); });
}

} // namespace sys

bool removeName(const QString& path)
{
    // A name that is already gone counts as removed.
    return sys::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

bool makeFolders(const QString& folder)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(folder);
    // Something already at the path is success only if it is a folder.
    if (::stat(name.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const QString above = QFileInfo(folder).absolutePath();
    // Parents are made first. The absolute path above the root is the root itself, which ends the
    // recursion.
    if (above != folder && !makeFolders(above))
        return false;
    // EEXIST with a folder there is also success: another process made it between the stat and the
    // mkdir.
    return sys::mkdir(name.constData(), 0777) == 0 ||
           (errno == EEXIST && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode));
}

void copyAttributes(int from, int to)
{
    struct stat a {};
    struct stat b {};
    if (::fstat(from, &a) != 0 || ::fstat(to, &b) != 0)
        return;
    // When changing both owner and group fails, the group alone is tried again.
    if ((a.st_uid != b.st_uid || a.st_gid != b.st_gid) && ::fchown(to, a.st_uid, a.st_gid) != 0 &&
        a.st_gid != b.st_gid)
        (void)::fchown(to, uid_t(-1), a.st_gid);
    // Only the permission, set-id and sticky bits are copied, never the file type.
    if ((a.st_mode & 07777) != (b.st_mode & 07777))
        (void)::fchmod(to, a.st_mode & 07777);
    char names[4096];
    // Names come back separated by zero bytes, hence the strlen step. A name list over 4096 bytes
    // makes flistxattr fail, and then no attribute is copied; a single value over 4096 bytes is
    // skipped.
    const ssize_t n = ::flistxattr(from, names, sizeof names);
    for (ssize_t i = 0; i < n; i += ssize_t(std::strlen(names + i)) + 1) {
        char value[4096];
        const ssize_t v = ::fgetxattr(from, names + i, value, sizeof value);
        if (v >= 0)
            (void)::fsetxattr(to, names + i, value, std::size_t(v), 0);
    }
}

// An offset and length of zero cover the whole file. This starts writeback without waiting for it,
// unlike fsync.
void startFlush(int fd)
{
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

ssize_t readAt(int fd, void* buf, std::size_t n, std::int64_t offset)
{
    std::size_t done = 0;
    while (done < n) {
        // Short reads and EINTR are retried, so the result is short only at end of file.
        const ssize_t r = ::pread(fd, static_cast<char*>(buf) + done, n - done, offset + std::int64_t(done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        done += std::size_t(r);
    }
    return ssize_t(done);
}

bool writeAt(int fd, const void* buf, std::size_t n, std::int64_t offset)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r =
            sys::pwrite(fd, static_cast<const char*>(buf) + done, n - done, offset + std::int64_t(done));
        if (r < 0 && errno == EINTR)
            continue;
        // A write that takes zero bytes counts as a failure, so the loop cannot spin.
        if (r <= 0)
            return false;
        done += std::size_t(r);
    }
    return true;
}

bool sameTime(const timespec& a, const timespec& b)
{
    // Times match only when the nanoseconds match too.
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool names(const QString& path, int fd)
{
    struct stat there {};
    struct stat mine {};
    // stat follows symbolic links, so a link to the file also counts. The result is true only when
    // the path leads to the same device and inode as fd.
    return fd >= 0 && ::stat(QFile::encodeName(path).constData(), &there) == 0 && ::fstat(fd, &mine) == 0 &&
           sameFile(there, mine);
}

} // namespace bv::db::detail
