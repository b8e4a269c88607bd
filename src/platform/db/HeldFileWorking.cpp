// The working file of a held file: where it is made, made again when it is
// gone or unsure, and what the engine's writes into it leave there.
#include "platform/db/DiskErrors.h"
#include "platform/db/EngineShim.h"
#include "platform/db/HeldFile.h"
#include "platform/db/SystemCalls.h"
#include "platform/db/WorkingPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>

namespace bv::db::detail {

namespace {

// The same file, with the same size and times.
bool sameState(const struct stat& a, const struct stat& b)
{
    return sameFile(a, b) && a.st_size == b.st_size && sameTime(a.st_mtim, b.st_mtim) &&
           sameTime(a.st_ctim, b.st_ctim);
}

} // namespace

QStringList HeldFile::places() const
{
    const QString cache = cacheFolder();
    QStringList places;
    if (writable()) {
        // On the held file's own file system, where one takes the other's
        // place in one step.
        if (!cache.isEmpty() && deviceOf(cache) == deviceOf(folder_))
            places << cache;
        places << folder_;
    } else {
        places << cache << QDir::tempPath();
    }
    places.removeAll(QString());
    return places;
}

QString HeldFile::prefixFor(const QString& place) const
{
    return workingPrefix(place, QFileInfo(realPath_).fileName());
}

int HeldFile::makeWorking()
{
    // What programs no longer running left, wherever they left it.
    removeLeftovers(folder_);
    int error = ENOSPC; // no place at all
    for (const QString& place : places()) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            struct stat before {};
            struct stat after {};
            if (::fstat(held_.get(), &before) != 0)
                return errno ? errno : EIO;
            Account copied;
            if (const int e = newWorkingFrom(held_.get(), place, &copied)) {
                error = e;
                break;
            }
            published_ = copied;
            account_.reset(std::move(copied));
            stamp(held_.get());
            // A copy made while another program wrote the file is made
            // again.
            if (::fstat(held_.get(), &after) == 0 && sameState(before, after))
                break;
        }
        if (work_) {
            // Its pages go to the disk now, not all at the first save.
            startFlush(work_.fd());
            return 0;
        }
    }
    return error;
}

int HeldFile::newWorkingFrom(int sourceFd, const QString& place, Account* copied)
{
    NewFile next = createWorking(place, prefixFor(place));
    Account a;
    if (!next || !account(sourceFd, a, next.fd()))
        return errno ? errno : EIO;
    if (const int e = switchWorking(std::move(next)))
        return e;
    place_ = place;
    if (copied)
        *copied = std::move(a);
    return 0;
}

int HeldFile::switchWorking(NewFile next)
{
    EngineName name(next.path());
    if (engine_ && !reopenEngineFile(engine_, name.get()))
        return errno ? errno : EIO;
    // The one it replaces goes, when its name is still its own.
    work_ = std::move(next);
    workName_ = std::move(name);
    noteOwnWrite();
    return 0;
}

bool HeldFile::reopenEngine()
{
    return !engine_ || reopenEngineFile(engine_, workName_.get());
}

int HeldFile::remake()
{
    // The file at the name is the connection's last published state: a
    // copy of it, with those very pages, is the new working file.
    int error = cause_;
    for (const QString& place : places()) {
        Account copied;
        if (const int e = newWorkingFrom(held_.get(), place, &copied)) {
            error = e;
            continue;
        }
        if (!(copied == published_)) {
            refuse(State::Overwritten);
            return EIO;
        }
        account_.reset(std::move(copied));
        forgetChanges();
        enter(Phase::Ready);
        return 0;
    }
    return error;
}

int HeldFile::relocate(bool besideOnly)
{
    // What the connection wrote, from the working file's own descriptor,
    // under a new name.
    int error = EIO;
    for (const QString& place : places()) {
        if (besideOnly && place != folder_)
            continue;
        Account copied;
        if (const int e = newWorkingFrom(work_.fd(), place, &copied)) {
            error = e;
            continue;
        }
        if (account_.stale())
            account_.reset(copied);
        if (!(copied == account_.pages())) {
            refuse(State::Overwritten);
            return EIO;
        }
        return 0;
    }
    return error;
}

void HeldFile::readHeldMeanwhile(bool engineOnHeld, int cause)
{
    // The engine reads the file at the name until the next write makes a
    // working file from it. An engine still on a working file that a failed
    // write left unsure stays there, writing nothing, until then.
    EngineName name(realPath_);
    const bool reopened = !engine_ || reopenEngineFile(engine_, name.get());
    forgetChanges();
    if (!reopened && !engineOnHeld) {
        enter(Phase::Remake, cause);
        return;
    }
    workName_ = std::move(name);
    work_.discard();
    enter(Phase::ReadingHeld, cause);
    noteOwnWrite();
}

void HeldFile::forgetChanges()
{
    account_.forgetChanges();
    noteOwnWrite();
}

void HeldFile::noteOwnWrite()
{
    ownWrite_ = {};
    if (work_)
        ::fstat(work_.fd(), &ownWrite_);
}

bool HeldFile::workingIntact()
{
    // Its times still those of the connection's last write there: no one
    // else wrote into it.
    struct stat st {};
    if (!account_.stale() && ::fstat(work_.fd(), &st) == 0 && st.st_size == account_.pages().size &&
        sameFile(st, ownWrite_) && sameTime(st.st_mtim, ownWrite_.st_mtim) &&
        sameTime(st.st_ctim, ownWrite_.st_ctim))
        return true;
    Account now;
    if (!account(work_.fd(), now))
        fail(errno, "Could not read the working copy of '%1'");
    if (account_.stale()) {
        account_.reset(std::move(now));
        return true;
    }
    return now == account_.pages();
}

void HeldFile::readyToWrite()
{
    switch (phase_) {
    case Phase::Taking:
    case Phase::Reading:
    case Phase::Replaced:
    case Phase::Overwritten:
        return;
    case Phase::Ready:
        if (names(work_.path(), work_.fd()))
            return;
        // Removed from its folder (a cleaner emptied the cache): the same
        // bytes under a new name.
        if (const int e = relocate(false); e != 0 && !lost())
            fail(e, "Could not make the working copy of '%1'");
        return;
    case Phase::Unsure:
    case Phase::ReadingHeld:
    case Phase::Remake:
        if (const int e = remake(); e != 0 && !lost())
            fail(e, "Could not make the working copy of '%1'");
        return;
    }
}

void HeldFile::writeFailed(int error)
{
    if (phase_ == Phase::Ready)
        enter(Phase::Unsure, error != 0 ? error : EIO);
}

int HeldFile::beforeWrite() const
{
    switch (phase_) {
    case Phase::Replaced:
    case Phase::Overwritten:
        return SQLITE_IOERR_WRITE;
    case Phase::Remake:
    case Phase::ReadingHeld:
        return engineCodeForErrno(cause_);
    default:
        return SQLITE_OK;
    }
}

void HeldFile::wrote(const void* data, int n, std::int64_t offset)
{
    noteOwnWrite();
    account_.wrote(data, n, offset);
}

void HeldFile::truncated(std::int64_t size)
{
    noteOwnWrite();
    account_.truncated(size);
}

} // namespace bv::db::detail
