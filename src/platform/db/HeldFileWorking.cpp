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

// How many bytes of written pages are kept from one publish to the next:
// past that, the next working file is a copy made before the publish.
constexpr std::size_t KeptChanges = std::size_t(64) << 20;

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

bool HeldFile::makeWorking()
{
    // What programs no longer running left, wherever they left it.
    removeLeftovers(folder_);
    for (const QString& place : places()) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            struct stat before {};
            struct stat after {};
            if (::fstat(held_.get(), &before) != 0)
                return false;
            Account copied;
            if (!newWorkingFrom(held_.get(), place, &copied))
                break;
            published_ = copied;
            working_ = copied;
            stamp(held_.get());
            // A copy made while another program wrote the file is made
            // again.
            if (::fstat(held_.get(), &after) == 0 && sameState(before, after))
                break;
        }
        if (work_) {
            // Its pages go to the disk now, not all at the first save.
            ::sync_file_range(work_.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
            return true;
        }
    }
    return false;
}

bool HeldFile::newWorkingFrom(int sourceFd, const QString& place, Account* copied)
{
    NewFile next = createWorking(place, prefixFor(place));
    Account a;
    if (!next || !account(sourceFd, a, next.fd())) {
        cause_ = errno ? errno : EIO;
        return false;
    }
    if (!switchWorking(std::move(next)))
        return false;
    place_ = place;
    if (copied)
        *copied = std::move(a);
    return true;
}

bool HeldFile::switchWorking(NewFile next)
{
    EngineName name(next.path());
    if (engine_ && !reopenEngineFile(engine_, name.get())) {
        cause_ = errno ? errno : EIO;
        return false;
    }
    // The one it replaces goes, when its name is still its own.
    work_ = std::move(next);
    workName_ = std::move(name);
    noteOwnWrite();
    return true;
}

bool HeldFile::reopenEngine()
{
    return !engine_ || reopenEngineFile(engine_, workName_.get());
}

bool HeldFile::remake()
{
    // The file at the name is the connection's last published state: a
    // copy of it, with those very pages, is the new working file.
    for (const QString& place : places()) {
        Account copied;
        if (!newWorkingFrom(held_.get(), place, &copied))
            continue;
        if (!(copied == published_)) {
            refuse(State::Overwritten);
            return false;
        }
        working_ = copied;
        workingStale_ = false;
        forgetChanges();
        phase_ = Phase::Ready;
        cause_ = 0;
        return true;
    }
    return false;
}

bool HeldFile::relocate(bool besideOnly)
{
    // What the connection wrote, from the working file's own descriptor,
    // under a new name.
    for (const QString& place : places()) {
        if (besideOnly && place != folder_)
            continue;
        Account copied;
        if (!newWorkingFrom(work_.fd(), place, &copied))
            continue;
        if (workingStale_) {
            working_ = copied;
            workingStale_ = false;
        }
        if (!(copied == working_)) {
            refuse(State::Overwritten);
            return false;
        }
        return true;
    }
    return false;
}

void HeldFile::readHeldMeanwhile(bool engineOnHeld)
{
    // The engine reads the file at the name until the next write makes a
    // working file from it. An engine still on a working file that a failed
    // write left unsure stays there, writing nothing, until then.
    EngineName name(realPath_);
    const bool reopened = !engine_ || reopenEngineFile(engine_, name.get());
    forgetChanges();
    if (!reopened && !engineOnHeld) {
        phase_ = Phase::Remake;
        return;
    }
    workName_ = std::move(name);
    work_.discard();
    phase_ = Phase::ReadingHeld;
    noteOwnWrite();
}

void HeldFile::forgetChanges()
{
    changes_.clear();
    changedBytes_ = 0;
    changesKept_ = true;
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
    if (!workingStale_ && ::fstat(work_.fd(), &st) == 0 && st.st_size == working_.size &&
        sameFile(st, ownWrite_) && sameTime(st.st_mtim, ownWrite_.st_mtim) &&
        sameTime(st.st_ctim, ownWrite_.st_ctim))
        return true;
    Account now;
    if (!account(work_.fd(), now))
        fail(errno, "Could not read the working copy of '%1'");
    if (workingStale_) {
        working_ = now;
        workingStale_ = false;
        return true;
    }
    return now == working_;
}

void HeldFile::readyToWrite()
{
    switch (phase_) {
    case Phase::Reading:
    case Phase::Lost:
        return;
    case Phase::Ready:
        if (names(work_.path(), work_.fd()))
            return;
        // Removed from its folder (a cleaner emptied the cache): the same
        // bytes under a new name.
        if (relocate(false) || lost())
            return;
        fail(cause_, "Could not make the working copy of '%1'");
    case Phase::Unsure:
    case Phase::ReadingHeld:
    case Phase::Remake:
        if (!remake() && !lost())
            fail(cause_, "Could not make the working copy of '%1'");
        return;
    }
}

void HeldFile::writeFailed(int error)
{
    if (phase_ != Phase::Ready)
        return;
    phase_ = Phase::Unsure;
    if (cause_ == 0)
        cause_ = error;
}

int HeldFile::beforeWrite() const
{
    switch (phase_) {
    case Phase::Lost:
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
    const int ps = working_.pageSize;
    const auto* p = static_cast<const unsigned char*>(data);
    noteOwnWrite();
    // Whole pages only; anything else (a new page size) is read from the
    // working file before it is put at the name.
    if (ps == 0 || n != ps || offset % ps != 0 || (offset == 0 && pageSizeOf(p) != ps)) {
        workingStale_ = true;
        changesKept_ = false;
        return;
    }
    const auto k = static_cast<std::size_t>(offset / ps);
    if (working_.pages.size() <= k) {
        const std::vector<unsigned char> zeros(static_cast<std::size_t>(ps), 0);
        working_.pages.resize(k + 1, pageHash(zeros.data(), zeros.size()));
    }
    working_.pages[k] = pageHash(p, static_cast<std::size_t>(n));
    working_.size = std::max(working_.size, offset + n);
    if (!changesKept_)
        return;
    auto& kept = changes_[std::int64_t(k)];
    if (kept.empty())
        changedBytes_ += std::size_t(n);
    kept.assign(p, p + n);
    if (changedBytes_ > KeptChanges) {
        changes_.clear();
        changedBytes_ = 0;
        changesKept_ = false;
    }
}

void HeldFile::truncated(std::int64_t size)
{
    const int ps = working_.pageSize;
    noteOwnWrite();
    if (ps == 0 || size % ps != 0) {
        workingStale_ = true;
        changesKept_ = false;
        return;
    }
    working_.size = size;
    if (working_.pages.size() > static_cast<std::size_t>(size / ps))
        working_.pages.resize(static_cast<std::size_t>(size / ps));
    for (auto it = changes_.lower_bound(size / ps); it != changes_.end();) {
        changedBytes_ -= it->second.size();
        it = changes_.erase(it);
    }
}

} // namespace bv::db::detail
