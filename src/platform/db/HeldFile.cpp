// Taking a file, finding what other programs did to it, and moving it.
#include "platform/db/HeldFile.h"

#include "platform/db/DiskErrors.h"
#include "platform/db/Journals.h"
#include "platform/db/Locks.h"
#include "platform/db/SystemCalls.h"
#include "platform/db/WorkingPlaces.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace bv::db::detail {

namespace {

// How long a take waits for another connection or program to let go.
constexpr int TakeWaitMs = 500;

// Whether two states of a file have the same size and both times: no
// program sets the change time back, and a write moves it, as does putting
// the modification time back.
bool sameSizeAndTimes(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && sameTime(a.st_mtim, b.st_mtim) && sameTime(a.st_ctim, b.st_ctim);
}

} // namespace

std::shared_ptr<HeldFile> HeldFile::take(const QString& path, bool wantWrite)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        throw Error(err::FileNotFound, QStringLiteral("Could not find file '%1'").arg(path));
    const QString folder = QFileInfo(real).absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    // Written only when the file and its folder (where the engine's journal
    // and the file that takes its place are made) can be written.
    const bool writable = wantWrite && ::access(QFile::encodeName(real).constData(), R_OK | W_OK) == 0 &&
                          ::faccessat(AT_FDCWD, folderName.constData(), W_OK | X_OK, AT_EACCESS) == 0;
    std::shared_ptr<HeldFile> h(new HeldFile(writable));
    h->realPath_ = real;
    h->folder_ = folder;
    h->journalName_ = QFile::encodeName(real) + "-journal";
    h->holdFile(path);
    h->folderFd_ = Descriptor(::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    h->rollBackLeftovers(path);
    return h;
}

HeldFile::~HeldFile() = default;

void HeldFile::holdFile(const QString& path)
{
    const QByteArray realName = QFile::encodeName(realPath_);
    const short type = writable() ? F_WRLCK : F_RDLCK;
    // The engine's exclusive lock, asked for through the engine's file
    // system as any connection would: whoever holds the file, or reads it
    // for a moment, is waited for, and of two programs taking it at once
    // one gets it. Under that lock, the lock of our own; then the engine's
    // is let go, and its bytes are held with a lock no descriptor drops.
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const EngineName name(realPath_);
    std::vector<char> room(static_cast<std::size_t>(vfs->szOsFile));
    auto* f = reinterpret_cast<sqlite3_file*>(room.data());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TakeWaitMs);
    for (;;) {
        std::fill(room.begin(), room.end(), '\0');
        int out = 0;
        struct stat before {};
        const int rc = ::stat(realName.constData(), &before) != 0
                           ? SQLITE_CANTOPEN
                           : vfs->xOpen(vfs, name.get(), f,
                                        SQLITE_OPEN_MAIN_DB |
                                            (writable() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY),
                                        &out);
        if (rc != SQLITE_OK) {
            if (f->pMethods)
                f->pMethods->xClose(f);
            if (!QFileInfo(path).isReadable())
                throw Error(err::NoPermission, QStringLiteral("No permission to open '%1'").arg(path), rc);
            throw Error(err::FileNotFound, QStringLiteral("Could not open '%1'").arg(path), rc);
        }
        int l = f->pMethods->xLock(f, SQLITE_LOCK_SHARED);
        if (l == SQLITE_OK && writable())
            l = f->pMethods->xLock(f, SQLITE_LOCK_RESERVED);
        if (l == SQLITE_OK && writable())
            l = f->pMethods->xLock(f, SQLITE_LOCK_EXCLUSIVE);
        bool busy = (l & 0xff) == SQLITE_BUSY;
        Descriptor fd;
        if (l == SQLITE_OK) {
            fd = Descriptor(::open(realName.constData(), (writable() ? O_RDWR : O_RDONLY) | O_CLOEXEC));
            struct stat now {};
            // Another file renamed into place meanwhile, or another copy of
            // this program holding the file: tried again.
            busy = !fd || ::fstat(fd.get(), &now) != 0 || !sameFile(now, before) ||
                   !lockRange(fd.get(), type, OwnLock, 1);
        }
        f->pMethods->xUnlock(f, SQLITE_LOCK_NONE);
        f->pMethods->xClose(f);
        if (l != SQLITE_OK && !busy)
            throw Error(numberForSqlite(l), QStringLiteral("Could not lock '%1'").arg(path), l);
        if (busy) {
            if (std::chrono::steady_clock::now() >= deadline)
                throw Error(err::TableLockedExclusive, QStringLiteral("'%1' is already in use").arg(path),
                            SQLITE_BUSY);
            std::this_thread::sleep_for(std::chrono::microseconds(2000 + randomSource()() % 18000));
            continue;
        }
        // A reader that came in between is waited for a little; without the
        // engine's bytes the file is still held against other copies.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (!lockRange(fd.get(), type, EngineLocks, EngineLocksSize) &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        held_ = std::move(fd);
        return;
    }
}

void HeldFile::rollBackLeftovers(const QString& path)
{
    // A journal that an interrupted write left beside the file.
    const QString journalPath = realPath_ + QStringLiteral("-journal");
    const JournalKind kind = journalKind(journalPath);
    bool repairJournal = false;
    if (kind == JournalKind::Own || kind == JournalKind::Engine) {
        if (!writable())
            throw Error(err::ReadOnly,
                        QStringLiteral("'%1' has an interrupted write and cannot be written").arg(path),
                        SQLITE_READONLY_ROLLBACK);
        if (kind == JournalKind::Engine) {
            const QByteArray header = headerOf(held_.get());
            const int ps = header.size() == 100
                               ? pageSizeOf(reinterpret_cast<const unsigned char*>(header.constData()))
                               : 0;
            QByteArray first(ps, '\0');
            if (ps == 0 || readAt(held_.get(), first.data(), std::size_t(ps), 0) != ps ||
                journalWrittenFor(journalPath, first) == JournalOwner::Other)
                throw Error(err::ForeignJournal,
                            QStringLiteral("'%1' was not written for '%2'").arg(journalPath, path));
            repairJournal = true;
        }
    }
    // A file in write-ahead-log mode (its header says so) is read with its
    // log, if any, and taken back to the rollback journal: the engine would
    // write its log beside the file, out of the working file.
    struct stat logStat {};
    const QString walPath = realPath_ + QStringLiteral("-wal");
    const bool hasLog = ::stat(QFile::encodeName(walPath).constData(), &logStat) == 0 && logStat.st_size > 0;
    unsigned char header[20] = {};
    const bool walMode = readAt(held_.get(), header, sizeof header, 0) == ssize_t(sizeof header) &&
                         pageSizeOf(header) > 0 && (header[18] == 2 || header[19] == 2);
    const bool repairWal = hasLog || walMode;

    if (const int e = makeWorking()) {
        // No room anywhere: the file itself is read, and never written.
        if (repairJournal || repairWal)
            throw Error(numberForErrno(e), QStringLiteral("No room to open '%1'").arg(path));
        enter(Phase::Reading, e);
        account(held_.get(), published_);
        stamp(held_.get());
        return;
    }
    if (writable())
        enter(Phase::Ready);
    if (repairJournal || repairWal) {
        if (!repairInWorking(repairJournal ? journalPath : QString(), hasLog ? walPath : QString()))
            throw Error(
                err::NotADatabase,
                QStringLiteral("'%1' is damaged: its interrupted write or its log does not give a sound "
                               "database")
                    .arg(path));
        if (writable()) {
            if (!publish())
                throw Error(
                    err::FileReplaced,
                    QStringLiteral("'%1' was changed by another program while it was opened").arg(path));
            removeRepaired();
        }
    } else if (kind == JournalKind::Own) {
        // It belonged to a working file that is gone: the file at the name
        // never received a byte of it. It must go, for the engine, which
        // reads our mark as its own, would roll it in.
        if (!removeName(journalPath))
            fail(errno, "Could not remove the journal beside '%1'");
    } else if (kind == JournalKind::Spent && writable()) {
        // The one the engine kept between the writes of a program that
        // stopped without closing the file: nothing in it is ever rolled
        // back, and the engine, which only looks at it, would leave it
        // there for good. One that cannot go harms nothing.
        removeName(journalPath);
    }
}

void HeldFile::removeRepaired()
{
    // The journal rolled back and the log read in go: either, left beside
    // the file, would be read again over what is written later. The log's
    // index is made again from the log, by whoever opens one.
    for (const char* s : {"-journal", "-wal"})
        if (!removeName(realPath_ + QLatin1String(s)))
            fail(errno, "Could not remove what was rolled back beside '%1'");
    removeName(realPath_ + QStringLiteral("-shm"));
}

bool HeldFile::repairInWorking(const QString& journal, const QString& wal)
{
    // The interrupted write is rolled back, and the log read into the file,
    // by the engine itself, from copies of the journal and the log beside
    // the working file: the held file and its own journal and log stay as
    // they are until a sound result takes the file's place.
    const QString workPath = work_.path();
    const auto copyFile = [](const QString& from, const QString& to) {
        const Descriptor in = Descriptor::forReading(from);
        Descriptor out(
            sys::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        Account pieces;
        return in && out && account(in.get(), pieces, out.get()) && out.close();
    };
    // The copies go on every way out: what the engine made of them is in
    // the working file. One that cannot go is a working file's leftover,
    // which no engine reads and an opening removes once that file is let
    // go.
    const auto copies = qScopeGuard([&] {
        for (const char* s : {"-journal", "-wal", "-shm"})
            removeName(workPath + QLatin1String(s));
    });
    if ((!journal.isEmpty() && !copyFile(journal, workPath + QStringLiteral("-journal"))) ||
        (!wal.isEmpty() && !copyFile(wal, workPath + QStringLiteral("-wal"))))
        return false;
    // The engine's locks of its own on the working file, meanwhile.
    lockRange(work_.fd(), F_UNLCK, EngineLocks, EngineLocksSize);
    sqlite3* db = nullptr;
    bool sound = false;
    if (sqlite3_open_v2(QFile::encodeName(workPath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK)
            sound = sqlite3_step(st) == SQLITE_ROW &&
                    QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok" &&
                    sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    account_.writtenElsewhere();
    Account now;
    const bool ok =
        lockRange(work_.fd(), F_WRLCK, EngineLocks, EngineLocksSize) && sound && account(work_.fd(), now);
    if (ok)
        account_.reset(std::move(now));
    return ok;
}

int HeldFile::copyFailure() const
{
    return keepsCopy() ? 0 : numberForErrno(cause_ == 0 ? ENOSPC : cause_);
}

void HeldFile::detach(sqlite3_file* engineFile)
{
    if (engine_ == engineFile)
        engine_ = nullptr;
}

std::optional<Error> HeldFile::refusal() const
{
    if (phase_ == Phase::Remake || phase_ == Phase::ReadingHeld)
        return Error(numberForErrno(cause_),
                     QStringLiteral("The working copy of '%1' could not be written: %2")
                         .arg(realPath_, QString::fromLocal8Bit(std::strerror(cause_))),
                     engineCodeForErrno(cause_));
    return std::nullopt;
}

void HeldFile::fail(int error, const char* what) const
{
    if (error == 0)
        error = EIO;
    throw Error(numberForErrno(error),
                QString::fromLatin1(what).arg(realPath_) + QStringLiteral(": ") +
                    QString::fromLocal8Bit(std::strerror(error)),
                engineCodeForErrno(error));
}

bool HeldFile::allowed(Phase from, Phase to)
{
    const bool lost = to == Phase::Replaced || to == Phase::Overwritten;
    switch (from) {
    case Phase::Taking:
        return to == Phase::Ready || to == Phase::Reading;
    case Phase::Reading:
        return to == Phase::Reading;
    case Phase::Ready:
        return to == Phase::Unsure || to == Phase::ReadingHeld || lost;
    case Phase::Unsure:
    case Phase::ReadingHeld:
        return to == Phase::Remake || to == Phase::Ready || lost;
    case Phase::Remake:
        return to == Phase::Remake || to == Phase::ReadingHeld || to == Phase::Ready || lost;
    case Phase::Replaced:
    case Phase::Overwritten:
        break;
    }
    return false;
}

void HeldFile::enter(Phase next, int cause)
{
    assert(allowed(phase_, next));
    assert((cause != 0) == (next == Phase::Unsure || next == Phase::ReadingHeld || next == Phase::Remake) ||
           next == Phase::Reading);
    phase_ = next;
    cause_ = cause;
}

void HeldFile::refuse(State s)
{
    assert(s != State::Own);
    enter(s == State::Replaced ? Phase::Replaced : Phase::Overwritten);
}

bool HeldFile::flushFolder() const
{
    return !folderFd_ || sys::fsync(folderFd_.get()) == 0;
}

bool HeldFile::untouched(const struct stat& now) const
{
    return sameFile(now, stamped_) && now.st_size == published_.size && sameSizeAndTimes(now, stamped_);
}

void HeldFile::stamp(int fd)
{
    header_ = headerOf(fd);
    ::fstat(fd, &stamped_);
    unlike_.reset();
}

void HeldFile::stampPublished(int fd, const struct stat& was, const QByteArray& header)
{
    stamped_ = was;
    header_ = header;
    unlike_.reset();
    // The rename or exchange moved the change time of what it put at the
    // name, and only that when nothing else wrote it since.
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_size == was.st_size && sameTime(now.st_mtim, was.st_mtim))
        stamped_.st_ctim = now.st_ctim;
}

HeldFile::State HeldFile::check(const QString& path)
{
    if (lost())
        return phase_ == Phase::Replaced ? State::Replaced : State::Overwritten;
    struct stat there {};
    struct stat mine {};
    if (::stat(QFile::encodeName(path).constData(), &there) != 0 || ::fstat(held_.get(), &mine) != 0)
        return State::Replaced;
    if (!sameFile(there, mine))
        return adopt(path) ? State::Own : State::Replaced;
    if (untouched(mine))
        return State::Own;
    if (mine.st_size != published_.size || headerOf(held_.get()) != header_)
        return State::Overwritten;
    // Only its times moved (touch, a backup or sync tool, its access bits
    // set, or a write whose time was put back): its pages decide.
    if (unlike_ && sameSizeAndTimes(mine, *unlike_))
        return State::Overwritten;
    Account a;
    if (account(held_.get(), a) && a == published_) {
        stamped_ = mine;
        return State::Own;
    }
    unlike_ = mine;
    return State::Overwritten;
}

bool HeldFile::adopt(const QString& path)
{
    const QByteArray n = QFile::encodeName(path);
    Descriptor fd(::open(n.constData(), (writable() ? O_RDWR : O_RDONLY) | O_CLOEXEC));
    if (!fd)
        return false;
    struct stat st {};
    Account a;
    const short type = writable() ? F_WRLCK : F_RDLCK;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !account(fd.get(), a) || !(a == published_) ||
        !lockRange(fd.get(), type, OwnLock, 1))
        return false;
    lockRange(fd.get(), type, EngineLocks, EngineLocksSize);
    held_ = std::move(fd);
    const QString real = QFileInfo(path).canonicalFilePath();
    if (!real.isEmpty() && real != realPath_) {
        realPath_ = real;
        folder_ = QFileInfo(real).absolutePath();
        folderFd_ =
            Descriptor(::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    stamp(held_.get());
    return true;
}

bool HeldFile::holds(const QString& path) const
{
    return names(path, held_.get());
}

bool HeldFile::copyTo(const QString& path) const
{
    // What the connection holds: the working file, or the file last
    // published when a failed write left the working file unsure, or there
    // is none for now.
    const bool fromHeld = phase_ == Phase::Unsure || phase_ == Phase::Remake || phase_ == Phase::ReadingHeld;
    const int from = fromHeld ? held_.get() : work_.fd();
    if (from < 0 || (!fromHeld && !work_))
        return false;
    Descriptor out(
        sys::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!out)
        return false;
    Account a;
    bool ok =
        account(from, a, out.get()) && (account_.stale() || a == (fromHeld ? published_ : account_.pages()));
    ok = sys::fsync(out.get()) == 0 && ok;
    return out.close() && ok;
}

void HeldFile::moveTo(const QString& target)
{
    if (!writable())
        throw Error(err::ReadOnly, QStringLiteral("'%1' is held for reading only").arg(realPath_),
                    SQLITE_READONLY);
    const QByteArray from = QFile::encodeName(realPath_);
    const QByteArray to = QFile::encodeName(target);
    const QString folder = QFileInfo(target).absolutePath();
    const QString aside = keepAside(target);
    if (sys::rename(from.constData(), to.constData()) != 0) {
        const int e = errno;
        if (!aside.isEmpty())
            removeName(aside);
        fail(e, "Could not give '%1' its new name");
    }
    Descriptor folderFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd && sys::fsync(folderFd.get()) != 0) {
        const int e = errno;
        if (takeBack(from, to, aside))
            fail(e, "Could not give '%1' its new name");
        // Nothing could be moved back: the move stands, as the folder shows
        // it.
    }
    // What was at the target goes with its second name; one that cannot go
    // now goes at the next opening in that folder.
    if (!aside.isEmpty())
        removeName(aside);
    // The journal the engine keeps open goes with it, when it can; else the
    // engine finds it where it is.
    const QByteArray journal = to + "-journal";
    if (::access(journalName_.constData(), F_OK) != 0 ||
        sys::rename(journalName_.constData(), journal.constData()) == 0)
        journalName_ = journal;
    realPath_ = target;
    folder_ = folder;
    folderFd_ = std::move(folderFd);
    stampPublished(held_.get(), stamped_, header_);
}

QString HeldFile::keepAside(const QString& target) const
{
    // Under a working file's name, which an opening in that folder removes
    // once no one holds the file.
    struct stat st {};
    const QByteArray name = QFile::encodeName(target);
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QString();
    const QFileInfo there(target);
    const QString aside = there.absolutePath() + QLatin1Char('/') +
                          workingPrefix(there.absolutePath(), there.fileName()) + randomTag();
    return sys::link(name.constData(), QFile::encodeName(aside).constData()) == 0 ? aside : QString();
}

bool HeldFile::takeBack(const QByteArray& from, const QByteArray& to, const QString& aside) const
{
    // The held file back under its old name first, then what was at the
    // target back there: at no moment is either without a name.
    if (aside.isEmpty())
        return sys::rename(to.constData(), from.constData()) == 0;
    if (sys::link(to.constData(), from.constData()) != 0)
        return false;
    if (sys::rename(QFile::encodeName(aside).constData(), to.constData()) != 0) {
        sys::unlink(from.constData());
        return false;
    }
    return true;
}

} // namespace bv::db::detail
