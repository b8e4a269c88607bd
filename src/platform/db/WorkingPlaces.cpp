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
#include <sys/xattr.h>
#include <unistd.h>

namespace bv::db::detail {

std::mt19937_64& randomSource()
{
    static std::mt19937_64 r(std::random_device{}() ^
                             std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return r;
}

QString randomTag()
{
    return QString::number(randomSource()(), 36);
}

QString cacheFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        return QString();
    const QString folder = cache + QStringLiteral("/trabalho");
    return QDir().mkpath(folder) ? folder : QString();
}

dev_t deviceOf(const QString& folder)
{
    struct stat st {};
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 ? st.st_dev : dev_t(-1);
}

QString workingPrefix(const QString& folder, const QString& heldName)
{
    return folder == cacheFolder() ? QStringLiteral("bv-")
                                   : QStringLiteral(".~") + heldName + QStringLiteral(".bv-");
}

namespace {

// What the engine makes beside a database file.
QString companionBase(const QString& path)
{
    for (const char* s : {"-journal", "-wal", "-shm"})
        if (path.endsWith(QLatin1String(s)))
            return path.left(path.size() - qsizetype(std::strlen(s)));
    return QString();
}

void removeUnheld(const QString& folder, const QString& pattern)
{
    if (folder.isEmpty())
        return;
    QDirIterator it(folder, {pattern}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString base = companionBase(f);
        if (!base.isEmpty()) {
            if (!heldByAProgram(base))
                QFile::remove(f);
            continue;
        }
        const Descriptor fd = Descriptor::forReading(f, O_NOFOLLOW);
        // A file made this very moment, not yet locked, is made again by
        // its maker (see createWorking()).
        if (fd && !lockedByAnyone(fd.get(), OwnLock, 1))
            ::unlink(QFile::encodeName(f).constData());
    }
}

} // namespace

void removeLeftovers(const QString& besideFolder)
{
    const QString beside = QStringLiteral(".~*.bv-*");
    removeUnheld(cacheFolder(), QStringLiteral("bv-*"));
    removeUnheld(besideFolder, beside);
    if (QDir(QDir::tempPath()) != QDir(besideFolder))
        removeUnheld(QDir::tempPath(), beside);
}

NewFile createLocked(const QString& path, mode_t mode)
{
    NewFile f(Descriptor(sys::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                                   mode)),
              path);
    if (!f)
        return NewFile();
    if (!lockRange(f.fd(), F_WRLCK, OwnLock, 1)) {
        const int e = errno;
        f.discard();
        errno = e;
        return NewFile();
    }
    // Another copy of the program sweeping leftovers may have removed it
    // before it was locked.
    if (!names(path, f.fd())) {
        f.descriptor().reset();
        errno = EEXIST;
        return NewFile();
    }
    return f;
}

NewFile createWorking(const QString& folder, const QString& prefix)
{
    for (int i = 0; i < 20; ++i) {
        NewFile f = createLocked(folder + QLatin1Char('/') + prefix + randomTag());
        if (f && !lockRange(f.fd(), F_WRLCK, EngineLocks, EngineLocksSize)) {
            const int e = errno;
            f.discard();
            errno = e;
            return NewFile();
        }
        if (f || errno != EEXIST)
            return f;
    }
    errno = EEXIST;
    return NewFile();
}

void copyAttributes(int from, int to)
{
    struct stat a {};
    struct stat b {};
    if (::fstat(from, &a) != 0 || ::fstat(to, &b) != 0)
        return;
    // The owner where this user may give the file away (the superuser),
    // else the group where they belong to it.
    if ((a.st_uid != b.st_uid || a.st_gid != b.st_gid) && ::fchown(to, a.st_uid, a.st_gid) != 0 &&
        a.st_gid != b.st_gid)
        (void)::fchown(to, uid_t(-1), a.st_gid);
    if ((a.st_mode & 07777) != (b.st_mode & 07777))
        (void)::fchmod(to, a.st_mode & 07777);
    char names[4096];
    const ssize_t n = ::flistxattr(from, names, sizeof names);
    for (ssize_t i = 0; i < n; i += ssize_t(std::strlen(names + i)) + 1) {
        char value[4096];
        const ssize_t v = ::fgetxattr(from, names + i, value, sizeof value);
        if (v >= 0)
            (void)::fsetxattr(to, names + i, value, std::size_t(v), 0);
    }
}

} // namespace bv::db::detail
