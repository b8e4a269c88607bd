/*
 * Makes and sweeps the working files of held files. createLocked makes a new name exclusively and
 * at once takes a write lock on the OwnLock range; createWorking adds a random tag to the prefix,
 * also locks the engine's range, and tries again with a new tag when the name is taken.
 * removeLeftovers runs removeUnheld over the cache folder, the given folder and the temporary
 * folder, deleting each matching file no one has locked. Its companion files (-journal, -wal,
 * -shm) go only when their base file is not held.
 */
#include "platform/db/WorkingPlaces.h"

#include "platform/db/Locks.h"
#include "platform/db/SystemCalls.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace bv::db::detail {

// One generator per process, seeded on the first call from random_device mixed by XOR with the
// steady clock's tick count.
std::mt19937_64& randomSource()
{
    static std::mt19937_64 r(std::random_device{}() ^
                             std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return r;
}

QString randomTag()
{
    // Base-36 digits of one 64-bit draw: up to 13 characters of 0-9 and a-z.
    return QString::number(randomSource()(), 36);
}

QString cacheFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // No cache location gives no folder; removeUnheld then skips the cache sweep.
    if (cache.isEmpty())
        return QString();
    const QString folder = cache + QStringLiteral("/trabalho");
    return makeFolders(folder) ? folder : QString();
}

dev_t deviceOf(const QString& folder)
{
    struct stat st {};
    // dev_t(-1) stands for a folder that stat cannot read.
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 ? st.st_dev : dev_t(-1);
}

QString workingPrefix(const QString& folder, const QString& heldName)
{
    // Held file "notes.db" outside the cache folder gives ".~notes.db.bv-", which the ".~*.bv-*"
    // sweep pattern matches; in the cache folder "bv-" matches "bv-*".
    return folder == cacheFolder() ? QStringLiteral("bv-")
                                   : QStringLiteral(".~") + heldName + QStringLiteral(".bv-");
}

namespace {

// What the engine makes beside a database file.
QString companionBase(const QString& path)
{
    // Example: ".~a.bv-k3-wal" gives ".~a.bv-k3"; any other name gives an empty string.
    for (const char* s : {"-journal", "-wal", "-shm"})
        if (path.endsWith(QLatin1String(s)))
            return path.left(path.size() - qsizetype(std::strlen(s)));
    return QString();
}

// What cannot be removed now stays for the next opening.
void removeUnheld(const QString& folder, const QString& pattern)
{
    if (folder.isEmpty())
        return;
    // Hidden is needed for the ".~" names; System also lists pipes, sockets and device files that
    // match.
    QDirIterator it(folder, {pattern}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString base = companionBase(f);
        // A companion is kept while its base is held and is never judged by a lock of its own.
        if (!base.isEmpty()) {
            if (!heldByAProgram(base))
                removeName(f);
            continue;
        }
        // With O_NOFOLLOW a matching symbolic link fails to open, so it is left in place.
        const Descriptor fd = Descriptor::forReading(f, O_NOFOLLOW);
        // A file made this very moment, not yet locked, is made again by
        // its maker (see createWorking()).
        if (fd && !lockedByAnyone(fd.get(), OwnLock, 1))
            removeName(f);
    }
}

} // namespace

void removeLeftovers(const QString& besideFolder)
{
    const QString beside = QStringLiteral(".~*.bv-*");
    removeUnheld(cacheFolder(), QStringLiteral("bv-*"));
    removeUnheld(besideFolder, beside);
    // The temporary folder is swept separately only when it differs from besideFolder, so no
    // folder is swept twice.
    if (QDir(QDir::tempPath()) != QDir(besideFolder))
        removeUnheld(QDir::tempPath(), beside);
}

NewFile createLocked(const QString& path, mode_t mode)
{
    // O_EXCL makes the call fail with EEXIST when any name is already at path, which createWorking
    // takes as a reason to try another tag.
    NewFile f(Descriptor(sys::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                                   mode)),
              path);
    if (!f)
        return NewFile();
    if (!lockRange(f.fd(), F_WRLCK, OwnLock, 1)) {
        // errno is kept around discard() so the caller sees the lock's error.
        const int e = errno;
        f.discard();
        errno = e;
        return NewFile();
    }
    // Another copy of the program sweeping leftovers may have removed it
    // before it was locked.
    if (!names(path, f.fd())) {
        // Only the descriptor is dropped here, without discard(); EEXIST sends createWorking to a
        // fresh tag.
        f.descriptor().reset();
        errno = EEXIST;
        return NewFile();
    }
    return f;
}

NewFile createWorking(const QString& folder, const QString& prefix)
{
    // At most 20 tags; only EEXIST leads to another try, and any other error ends the loop at
    // once.
    for (int i = 0; i < 20; ++i) {
        NewFile f = createLocked(folder + QLatin1Char('/') + prefix + randomTag());
        // The second lock covers the engine's range; if it fails, the new file is discarded.
        if (f && !lockRange(f.fd(), F_WRLCK, EngineLocks, EngineLocksSize)) {
            const int e = errno;
            f.discard();
            errno = e;
            return NewFile();
        }
        if (f || errno != EEXIST)
            return f;
    }
    // Reached only when all 20 tries ended with EEXIST.
    errno = EEXIST;
    return NewFile();
}

} // namespace bv::db::detail
