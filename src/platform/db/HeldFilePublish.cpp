// A write that ended: the working file put at the name in one step, the
// file it displaced checked, and put back when another program wrote it.
#include "platform/db/HeldFile.h"
#include "platform/db/Locks.h"
#include "platform/db/SystemCalls.h"
#include "platform/db/WorkingPlaces.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <utility>

namespace bv::db::detail {

bool HeldFile::publish()
{
    return publishOnce(false);
}

bool HeldFile::publishOnce(bool retried)
{
    if (phase_ == Phase::Lost)
        return false;
    if (phase_ == Phase::Reading)
        return true;
    if (phase_ != Phase::Ready)
        remakeAfterFailure();
    // The working file as the engine wrote it: anything else in it (another
    // program that wrote into it) never goes to the name.
    if (!workingIntact()) {
        refuse(State::Overwritten);
        return false;
    }
    if (working_ == published_) {
        forgetChanges();
        return true;
    }
    if (sys::fdatasync(work_.fd()) != 0)
        fail(errno, "Could not write '%1'");
    copyAttributes(held_.get(), work_.fd());
    // Written beyond what can be kept: the next working file is a copy of
    // this one, made while it is still no one else's.
    NewFile spare = changesKept_ ? NewFile() : spareCopy();
    // What goes to the name, as it is now: stamped from its own descriptor
    // before anything else can write it there. The file there, untouched
    // since it was published when its times say so.
    struct stat out {};
    ::fstat(work_.fd(), &out);
    const QByteArray outHeader = headerOf(work_.fd());
    struct stat pre {};
    const bool untouchedBefore = ::fstat(held_.get(), &pre) == 0 && untouched(pre);
    const QByteArray work = QFile::encodeName(work_.path());
    const QByteArray held = QFile::encodeName(realPath_);
    if (sys::exchange(work.constData(), held.constData()) != 0) {
        const int e = errno;
        spare.discard();
        return exchangeFailed(e, retried);
    }
    stampPublished(out, outHeader);
    // What the exchange displaced must be the file last put there, with the
    // pages it had; otherwise it goes back, as the other program left it.
    struct stat displaced {};
    struct stat there {};
    const bool same = ::fstat(held_.get(), &displaced) == 0 && ::stat(work.constData(), &there) == 0 &&
                      sameFile(displaced, there);
    const bool intact = same && untouchedBefore && displaced.st_size == pre.st_size &&
                        sameTime(displaced.st_mtim, pre.st_mtim);
    // While its pages are read, the displaced file may be another
    // program's version, under a working file's name only: it is also shown
    // beside the held file under a name that says what it is, so that a
    // program killed meanwhile leaves it there, not as a leftover.
    const QString kept = same && !intact ? keepBeside(work) : QString();
    Account pages;
    if (!same || (!intact && !(account(held_.get(), pages) && pages == published_))) {
        exchangeBack(work, held, kept, same);
        return false;
    }
    if (!kept.isEmpty())
        QFile::remove(kept);
    if (folderFd_)
        ::fsync(folderFd_.get());
    held_.swap(work_.descriptor());
    const Account had = std::exchange(published_, working_);
    nextWorking(there.st_nlink > 1, std::move(spare), had);
    return true;
}

void HeldFile::remakeAfterFailure()
{
    // The disk failed under a write: what the working file holds may be
    // neither the write nor what was there before. It never goes to the
    // name; a new one is made from the file there.
    if (cause_ == 0)
        cause_ = EIO;
    const int cause = cause_;
    const bool engineOnHeld = phase_ == Phase::ReadingHeld;
    phase_ = Phase::Remake;
    if (!remake() && !lost())
        readHeldMeanwhile(engineOnHeld);
    fail(cause, "Could not write '%1'");
}

NewFile HeldFile::spareCopy()
{
    NewFile spare = createWorking(place_, prefixFor(place_));
    Account copied;
    if (spare && !(account(work_.fd(), copied, spare.fd()) && copied == working_))
        spare.discard();
    return spare;
}

bool HeldFile::exchangeFailed(int e, bool retried)
{
    const QByteArray work = QFile::encodeName(work_.path());
    const QByteArray held = QFile::encodeName(realPath_);
    struct stat st {};
    if (e == ENOENT && ::stat(held.constData(), &st) != 0 && ::stat(work.constData(), &st) == 0) {
        refuse(State::Replaced); // nothing at the name any more
        return false;
    }
    if (e == EINVAL || e == ENOSYS || e == EOPNOTSUPP)
        return publishByRename();
    // The working file removed from its folder, or on another mount of the
    // file system, or in a folder that can no longer be written: made again
    // where it can take the held file's place.
    const bool beside = e == EXDEV || e == EACCES || e == EPERM || e == EROFS;
    if ((e == ENOENT || beside) && !(beside && place_ == folder_) && !retried) {
        if (!relocate(beside))
            fail(lost() ? e : cause_, "Could not write '%1'");
        return publishOnce(true);
    }
    fail(e, "Could not write '%1'");
}

void HeldFile::exchangeBack(const QByteArray& work, const QByteArray& held, const QString& kept, bool same)
{
    refuse(same ? State::Overwritten : State::Replaced);
    // The other program's file back at the name, and the working file back
    // under its own; by a rename over the name when the exchange fails.
    if (sys::exchange(work.constData(), held.constData()) == 0) {
        if (!kept.isEmpty())
            QFile::remove(kept);
        return;
    }
    if (sys::rename(work.constData(), held.constData()) == 0) {
        if (!kept.isEmpty())
            QFile::remove(kept);
        // The working file has no name left; its descriptor keeps what the
        // connection wrote.
        return;
    }
    // Neither: the name holds what the connection wrote, and the other
    // program's file stays beside it under a name that says what it is,
    // never under a working file's name only.
    if (kept.isEmpty() && keepBeside(work).isEmpty()) {
        const Descriptor other = Descriptor::forReading(work_.path());
        if (other)
            keepCopyBeside(other.get());
    }
}

void HeldFile::nextWorking(bool linked, NewFile spare, const Account& had)
{
    // The working file now is the displaced one, at the working file's
    // name. It is brought up to date from the pages the connection wrote
    // when no other program holds it and no other name shows it; else a
    // copy of it is, or the copy made before the publish.
    if (spare) {
        if (switchWorking(std::move(spare))) {
            forgetChanges();
            return;
        }
    } else if (!linked && heldByNoOne(work_.fd()) && applyChanges(work_.fd(), had) && reopenEngine()) {
        forgetChanges();
        return;
    } else if (changesKept_) {
        NewFile copy = createWorking(place_, prefixFor(place_));
        Account copied;
        if (copy && account(work_.fd(), copied, copy.fd()) && applyChanges(copy.fd(), had)) {
            if (switchWorking(std::move(copy))) {
                forgetChanges();
                return;
            }
        } else {
            cause_ = errno ? errno : EIO;
        }
    }
    // None could be made: the engine reads the file at the name (the one it
    // has open) until the next write makes one from it.
    if (cause_ == 0)
        cause_ = errno ? errno : EIO;
    readHeldMeanwhile(true);
}

bool HeldFile::applyChanges(int target, const Account& had) const
{
    // Pages written again as they were need no writing.
    for (const auto& [k, bytes] : changes_) {
        const auto i = std::size_t(k);
        if (had.pageSize == working_.pageSize && i < had.pages.size() && i < working_.pages.size() &&
            had.pages[i] == working_.pages[i])
            continue;
        if (!writeAt(target, bytes.data(), bytes.size(), k * working_.pageSize))
            return false;
    }
    return sys::ftruncate(target, working_.size) == 0;
}

namespace {

// "plano - versão de outro programa.plnx", then " 2" and on.
QString versionName(const QString& realPath, int n)
{
    const QFileInfo held(realPath);
    const QString suffix = held.suffix().isEmpty() ? QString() : QLatin1Char('.') + held.suffix();
    return held.absolutePath() + QLatin1Char('/') + held.completeBaseName() +
           QStringLiteral(" - versão de outro programa") +
           (n == 1 ? QString() : QStringLiteral(" %1").arg(n)) + suffix;
}

} // namespace

QString HeldFile::keepBeside(const QByteArray& name) const
{
    for (int n = 1; n < 100; ++n) {
        const QString path = versionName(realPath_, n);
        if (sys::link(name.constData(), QFile::encodeName(path).constData()) == 0)
            return path;
        if (errno != EEXIST)
            break;
    }
    return QString();
}

bool HeldFile::keepCopyBeside(int fd) const
{
    for (int n = 1; n < 100; ++n) {
        const QString path = versionName(realPath_, n);
        NewFile copy(Descriptor(sys::open(QFile::encodeName(path).constData(),
                                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)),
                     path);
        if (!copy && errno == EEXIST)
            continue;
        Account a;
        if (!copy || !account(fd, a, copy.fd()) || sys::fsync(copy.fd()) != 0)
            return false;
        copyAttributes(fd, copy.fd());
        copy.keep();
        return true;
    }
    return false;
}

bool HeldFile::publishByRename()
{
    // A file system that cannot exchange two names: the file at the name is
    // checked, then replaced, and checked again.
    const QByteArray work = QFile::encodeName(work_.path());
    const QByteArray held = QFile::encodeName(realPath_);
    if (!names(realPath_, held_.get())) {
        refuse(State::Replaced);
        return false;
    }
    Account before;
    if (!account(held_.get(), before) || !(before == published_)) {
        refuse(State::Overwritten);
        return false;
    }
    // The next working file, made while this one is still no one else's:
    // the displaced file has no name left.
    NewFile next = createWorking(place_, prefixFor(place_));
    Account copied;
    if (!next || !account(work_.fd(), copied, next.fd()) || !(copied == working_))
        fail(errno ? errno : EIO, "Could not write '%1'");
    struct stat out {};
    ::fstat(work_.fd(), &out);
    const QByteArray outHeader = headerOf(work_.fd());
    if (sys::rename(work.constData(), held.constData()) != 0)
        fail(errno, "Could not write '%1'");
    stampPublished(out, outHeader);
    Account displaced;
    if (!account(held_.get(), displaced) || !(displaced == published_)) {
        // Written in the moment between: those bytes go back to the name,
        // or, when that fails, beside it under a name that says whose they
        // are; the displaced file has no other name.
        if (!putBack(held_.get()))
            keepCopyBeside(held_.get());
        refuse(State::Overwritten);
        return false;
    }
    if (folderFd_)
        ::fsync(folderFd_.get());
    // The working file is at the name now, under no name of its own.
    held_.swap(work_.descriptor());
    work_.keep();
    published_ = working_;
    if (switchWorking(std::move(next)))
        forgetChanges();
    else
        readHeldMeanwhile(true);
    return true;
}

bool HeldFile::putBack(int from)
{
    const QString prefix = workingPrefix(folder_, QFileInfo(realPath_).fileName());
    NewFile copy = createLocked(folder_ + QLatin1Char('/') + prefix + randomTag());
    Account a;
    if (!copy || !account(from, a, copy.fd()) || sys::fsync(copy.fd()) != 0)
        return false;
    copyAttributes(from, copy.fd());
    if (sys::rename(QFile::encodeName(copy.path()).constData(), QFile::encodeName(realPath_).constData()) !=
        0)
        return false;
    copy.keep();
    return true;
}

} // namespace bv::db::detail
