/*
 * Turns fcntl open-file-description locks and write leases into yes-or-no checks on a file's lock
 * bytes.
 */
#include "platform/db/Locks.h"

#include "platform/db/OwnedFiles.h"

#include <fcntl.h>

namespace bv::db::detail {

bool lockRange(int fd, short type, off_t start, off_t len)
{
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = start;
    l.l_len = len;
    // F_OFD_SETLK never waits: a conflicting lock makes it fail at once.
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

bool lockedByAnyone(int fd, off_t start, off_t len)
{
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = start;
    l.l_len = len;
    // A write-lock probe conflicts with any lock another description holds; a failed query counts
    // as locked.
    return ::fcntl(fd, F_OFD_GETLK, &l) != 0 || l.l_type != F_UNLCK;
}

bool heldByAProgram(const QString& path)
{
    // With O_NOFOLLOW a symbolic link fails to open, and that counts as not held.
    const Descriptor fd = Descriptor::forReading(path, O_NOFOLLOW);
    return fd && lockedByAnyone(fd.get(), OwnLock, 1);
}

bool heldByNoOne(int fd)
{
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0)
        return false;
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return true;
}

} // namespace bv::db::detail
