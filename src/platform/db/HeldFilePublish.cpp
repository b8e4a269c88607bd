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
    if (lost())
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
    if (account_.pages() == published_) {
        forgetChanges();
        return true;
    }
    if (sys::fdatasync(work_.fd()) != 0)
        fail(errno, "Could not write '%1'");
    copyAttributes(held_.get(), work_.fd());
    // Written beyond what can be kept: the next working file is a copy of
    // this one, made while it is still no one else's.
    int noSpare = 0;
    NewFile spare = account_.changesKept() ? NewFile() : spareCopy(noSpare);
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
    const struct stat wasStamped = stamped_;
    const QByteArray wasHeader = header_;
    stampPublished(work_.fd(), out, outHeader);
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
    // A name that cannot go stays a second name of the displaced file,
    // which is then never written into (see nextWorking()).
    if (!kept.isEmpty())
        removeName(kept);
    const int unflushed = flushOrExchangeBack(work, held, wasStamped, wasHeader);
    held_.swap(work_.descriptor());
    const Account had = std::exchange(published_, account_.pages());
    nextWorking(std::move(spare), had, noSpare);
    if (unflushed != 0)
        fail(unflushed, "Could not write '%1'");
    return true;
}

int HeldFile::flushOrExchangeBack(const QByteArray& work, const QByteArray& held,
                                  const struct stat& wasStamped, const QByteArray& wasHeader)
{
    // Until the folder is on the disk, the name may show the file before
    // after a power cut: the save fails, and that file goes back to it.
    if (flushFolder())
        return 0;
    const int e = errno ? errno : EIO;
    if (sys::exchange(work.constData(), held.constData()) == 0) {
        stampPublished(held_.get(), wasStamped, wasHeader);
        flushFolder();
        fail(e, "Could not write '%1'");
    }
    // Nor back: the name holds what the connection wrote, as published.
    return e;
}

void HeldFile::remakeAfterFailure()
{
    // The disk failed under a write: what the working file holds may be
    // neither the write nor what was there before. It never goes to the
    // name; a new one is made from the file there.
    const int cause = cause_;
    const bool engineOnHeld = phase_ == Phase::ReadingHeld;
    enter(Phase::Remake, cause);
    if (const int e = remake(); e != 0 && !lost())
        readHeldMeanwhile(engineOnHeld, e);
    fail(cause, "Could not write '%1'");
}

NewFile HeldFile::spareCopy(int& error)
{
    NewFile spare = createWorking(place_, prefixFor(place_));
    Account copied;
    if (spare && account(work_.fd(), copied, spare.fd()) && copied == account_.pages())
        return spare;
    error = errno ? errno : EIO;
    spare.discard();
    return NewFile();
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
        if (const int r = relocate(beside))
            fail(lost() ? e : r, "Could not write '%1'");
        return publishOnce(true);
    }
    fail(e, "Could not write '%1'");
}

void HeldFile::exchangeBack(const QByteArray& work, const QByteArray& held, const QString& kept, bool same)
{
    refuse(same ? State::Overwritten : State::Replaced);
    // The other program's file back at the name, and the working file back
    // under its own; by a rename over the name when the exchange fails.
    // The name that says what it is goes once the folder shows that: until
    // then a power cut could leave that file under the working file's name
    // only. One that cannot go is a second name of the file at the name.
    if (sys::exchange(work.constData(), held.constData()) == 0) {
        if (!kept.isEmpty() && flushFolder())
            removeName(kept);
        return;
    }
    if (sys::rename(work.constData(), held.constData()) == 0) {
        if (!kept.isEmpty() && flushFolder())
            removeName(kept);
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

void HeldFile::nextWorking(NewFile spare, const Account& had, int noSpare)
{
    // The working file now is the displaced one, at the working file's
    // name. It is brought up to date from the pages the connection wrote
    // when no other program holds it and no other name shows it (a link
    // made before the save, or one a save made that could not go); else a
    // copy of it is, or the copy made before the publish. Without the
    // pages written (more than are kept, or not whole pages), only that
    // copy can be.
    struct stat displaced {};
    const bool linked = ::fstat(work_.fd(), &displaced) != 0 || displaced.st_nlink > 1;
    int cause = noSpare;
    if (spare) {
        cause = switchWorking(std::move(spare));
        if (cause == 0) {
            forgetChanges();
            return;
        }
    } else if (account_.changesKept()) {
        if (!linked && heldByNoOne(work_.fd()) && applyChanges(work_.fd(), had) && reopenEngine()) {
            forgetChanges();
            return;
        }
        NewFile copy = createWorking(place_, prefixFor(place_));
        Account copied;
        if (copy && account(work_.fd(), copied, copy.fd()) && applyChanges(copy.fd(), had)) {
            cause = switchWorking(std::move(copy));
            if (cause == 0) {
                forgetChanges();
                return;
            }
        } else {
            cause = errno ? errno : EIO;
        }
    }
    // None could be made: the engine reads the file at the name (the one it
    // has open) until the next write makes one from it.
    readHeldMeanwhile(true, cause != 0 ? cause : EIO);
}

bool HeldFile::applyChanges(int target, const Account& had) const
{
    const Account& now = account_.pages();
    // Pages written again as they were need no writing.
    for (const auto& [k, bytes] : account_.changes()) {
        const auto i = std::size_t(k);
        if (had.pageSize == now.pageSize && i < had.pages.size() && i < now.pages.size() &&
            had.pages[i] == now.pages[i])
            continue;
        if (!writeAt(target, bytes.data(), bytes.size(), k * now.pageSize))
            return false;
    }
    return sys::ftruncate(target, now.size) == 0;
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
    if (!next || !account(work_.fd(), copied, next.fd()) || !(copied == account_.pages()))
        fail(errno ? errno : EIO, "Could not write '%1'");
    struct stat out {};
    ::fstat(work_.fd(), &out);
    const QByteArray outHeader = headerOf(work_.fd());
    if (sys::rename(work.constData(), held.constData()) != 0)
        fail(errno, "Could not write '%1'");
    stampPublished(work_.fd(), out, outHeader);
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
    // Until the folder is on the disk, the name may show the file before
    // after a power cut: the save fails, and a copy of that file goes back
    // to the name (it has no other), held from then on. The working file,
    // without a name of its own now, is made again at the next write.
    int unflushed = 0;
    if (!flushFolder()) {
        unflushed = errno ? errno : EIO;
        if (Descriptor back = putBack(held_.get())) {
            lockRange(back.get(), F_WRLCK, EngineLocks, EngineLocksSize);
            held_ = std::move(back);
            stamp(held_.get());
            flushFolder();
            fail(unflushed, "Could not write '%1'");
        }
        // Nor back: the name holds what the connection wrote, as published.
    }
    // The working file is at the name now, under no name of its own.
    held_.swap(work_.descriptor());
    work_.keep();
    published_ = account_.pages();
    if (const int e = switchWorking(std::move(next)))
        readHeldMeanwhile(true, e);
    else
        forgetChanges();
    if (unflushed != 0)
        fail(unflushed, "Could not write '%1'");
    return true;
}

Descriptor HeldFile::putBack(int from)
{
    const QString prefix = workingPrefix(folder_, QFileInfo(realPath_).fileName());
    NewFile copy = createLocked(folder_ + QLatin1Char('/') + prefix + randomTag());
    Account a;
    if (!copy || !account(from, a, copy.fd()) || sys::fsync(copy.fd()) != 0)
        return Descriptor();
    copyAttributes(from, copy.fd());
    if (sys::rename(QFile::encodeName(copy.path()).constData(), QFile::encodeName(realPath_).constData()) !=
        0)
        return Descriptor();
    Descriptor back = std::move(copy.descriptor());
    copy.keep();
    return back;
}

} // namespace bv::db::detail
