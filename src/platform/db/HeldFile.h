#pragma once
// A database file held for one writer. The engine never writes the file at
// its name: it works in a private copy (the working file), kept on the same
// file system, and each write that ends puts the working file at the name
// in one step, the two files exchanged. The file that step displaced must
// hold, page for page, what the connection last put there; when another
// program wrote into it or put another file there, the two are exchanged
// back and the other program's file stays at the name as it left it, while
// the working file keeps everything the connection wrote. The displaced
// file, brought up to date from the pages the connection wrote (never from
// the file at the name, which any program may write), is the next working
// file when no other program holds it open; otherwise a copy of it is.
// A write the disk failed under is never published: the working file is
// made again from the file at the name, which the connection's state then
// is. A working file removed from its folder, or in a folder that can no
// longer be written, is made again from its own descriptor elsewhere.
//
// The file at the name is held with the locks of Locks.h; the engine's
// journal keeps its usual name beside the file, wherever the file moves
// (Journals.h, EngineShim.h).
//
// Internal to platform/db.
#include "platform/db/Error.h"
#include "platform/db/OwnedFiles.h"
#include "platform/db/PageHashes.h"
#include "platform/db/WorkingAccount.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <sys/stat.h>

struct sqlite3_file;

namespace bv::db::detail {

class HeldFile {
public:
    enum class State { Own, Replaced, Overwritten };

    // Takes the file `path` names (its links followed) for this process:
    // the engine's lock through the engine's file system (a busy file is
    // tried again for a short while, then fails with
    // err::TableLockedExclusive), then the locks of its own; a journal an
    // interrupted write left beside it; the working file. A file this user
    // may not write, or whose folder they may not write, is held for
    // reading only (`writable()` false) and never written; so is one for
    // whose working file no place had room. An interrupted write's journal
    // is rolled back only into a file it was written for, and in the
    // working file first: a sound result is put at the name, a damaged one
    // fails with err::NotADatabase with the file and journal left as they
    // were; a journal of another file fails with err::ForeignJournal; a
    // journal beside a file that cannot be written fails with
    // err::ReadOnly. A file in write-ahead-log mode is read with its log,
    // in the working file; when writable, the result is put at the name and
    // the log removed. A journal or log that was rolled in, or a working
    // file's journal, that cannot be removed fails the take with the
    // disk's cause: it would be read again over what is written later.
    static std::shared_ptr<HeldFile> take(const QString& path, bool wantWrite);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool writable() const { return phase_ != Phase::Reading; }
    // The file the engine opens in place of the held one (an engine file
    // name); null when the engine opens the held file itself.
    const char* workingName() const { return work_ ? workName_.get() : nullptr; }
    // Whether a working file is kept, or made by the next write.
    bool keepsCopy() const { return bool(work_) || phase_ == Phase::ReadingHeld; }
    // Why no working file could be made (an error number), 0 with one.
    int copyFailure() const;
    QString realPath() const { return realPath_; }
    // The name to open the engine's connection by: the held file's own for
    // one that is written (its journal goes beside it), the working file's
    // for one only read (nothing of the held file's name is looked at).
    QString engineFileName() const { return writable() || !work_ ? realPath_ : work_.path(); }
    // Where the engine's journal of a held file that is written goes:
    // beside it, named for it wherever it moved. Empty for one only read
    // (its engine names a working file, and writes no journal).
    QByteArray journalName() const { return writable() ? journalName_ : QByteArray(); }

    // The file at `path` against what the connection last put at its name
    // (or found there when it opened it). A file with those very bytes put
    // there under another identity (a sync tool renaming its copy into
    // place) is taken on as the held file. Reads the whole file only when
    // only its times moved.
    State check(const QString& path);
    // Whether `path`, its links followed, names the very file held.
    bool holds(const QString& path) const;
    // Before a write begins: a working file that is gone from its name, or
    // that a failed write left unsure, or none, is made again from what the
    // connection holds. Throws Error naming the cause when none can be made.
    void readyToWrite();
    // A write that ended: the working file goes to the name, and the
    // folder is flushed. False when another program changed or replaced
    // the file there (left as it is); from then on check() answers that
    // and every write is refused. Throws Error naming the cause when the
    // file system fails; the file at the name is then the one published
    // last: a folder that cannot be flushed once the working file is there
    // puts back the file it displaced, or, where not even that can be done,
    // leaves the working file there as the one published.
    bool publish();
    // The disk failed under a write of the connection (`error` an errno):
    // what the working file holds is never published, and a new one is made
    // from the file at the name (the connection's last published state).
    void writeFailed(int error);
    // A publish was refused: nothing more is written.
    bool lost() const { return phase_ == Phase::Replaced || phase_ == Phase::Overwritten; }
    // The error a write refused by this file fails with, when it knows one.
    std::optional<Error> refusal() const;
    // Writes what the connection holds (everything it wrote) to a new file
    // or over one. False when it keeps nothing of its own to write.
    bool copyTo(const QString& path) const;
    // The held file, under the name it has now, goes to `target` (a file's
    // real path on the same file system, links resolved) in one step,
    // replacing what is there, and the folder is flushed; its journal
    // follows it. Throws Error naming the cause, with nothing moved, when
    // it cannot: a folder that cannot be flushed takes the move back, and
    // the file that was at `target` is there again (kept under a second
    // name meanwhile, where the file system gives one). Where nothing can
    // be moved back any more, the move stands as the folder shows it.
    void moveTo(const QString& target);

    // The engine's file of the working file, to be opened again when the
    // working file changes.
    void attach(sqlite3_file* engineFile) { engine_ = engineFile; }
    void detach(sqlite3_file* engineFile);
    // Called by the engine file's methods: an engine result code.
    int beforeWrite() const;
    void wrote(const void* data, int n, std::int64_t offset);
    void truncated(std::int64_t size);

private:
    // What the held file is to this connection. Every change is made by
    // enter(), which holds to these steps:
    //   Taking                -> Ready (its working file made), Reading (none could be)
    //   Reading               -> Reading (why no working file could be made)
    //   Ready                 -> Unsure, ReadingHeld, lost
    //   Unsure, ReadingHeld   -> Remake, Ready, lost
    //   Remake                -> Remake, ReadingHeld, Ready, lost
    // and lost (Replaced, Overwritten) for good. The cause of a phase (an
    // errno) says why: in Unsure, ReadingHeld and Remake, which always
    // have one, and in Reading when no working file could be made; no
    // other phase has one.
    enum class Phase {
        Taking,      // taken for writing, its working file not made yet
        Reading,     // only read: nothing is ever written
        Ready,       // the working file holds, page for page, what the connection wrote
        Unsure,      // the disk failed under a write: never published, made again when it ends
        ReadingHeld, // no working file for now: the engine reads the file at the name, and
                     // the next write makes one
        Remake,      // the working file is unsure and the engine still on it: a new one
                     // before anything is written
        Replaced,    // a publish found another file at the name: nothing more is written
        Overwritten, // a publish found the file there written by another program: likewise
    };
    explicit HeldFile(bool forWriting) : phase_(forWriting ? Phase::Taking : Phase::Reading) {}
    // The one place the phase changes.
    void enter(Phase next, int cause = 0);
    static bool allowed(Phase from, Phase to);

    // HeldFile.cpp: taking, checking and moving the file.
    void holdFile(const QString& path);
    void rollBackLeftovers(const QString& path);
    bool repairInWorking(const QString& journal, const QString& wal);
    void removeRepaired();
    bool adopt(const QString& path);
    // The held file's state, when untouched since it was last found as
    // published: its size, its pages' header and both its times.
    bool untouched(const struct stat& now) const;
    void stamp(int fd);
    // What was put at the name, as it was before (`was`): the rename or
    // exchange moved the change time of the file open as `fd`.
    void stampPublished(int fd, const struct stat& was, const QByteArray& header);
    void refuse(State s);
    // Whether the held file's folder is on the disk as it is now.
    bool flushFolder() const;
    QString keepAside(const QString& target) const;
    bool takeBack(const QByteArray& from, const QByteArray& to, const QString& aside) const;
    [[noreturn]] void fail(int error, const char* what) const;

    // HeldFileWorking.cpp: the working file. Those answering an int answer
    // 0, or the errno that kept the working file from being made.
    QStringList places() const;
    QString prefixFor(const QString& place) const;
    int makeWorking();
    int newWorkingFrom(int sourceFd, const QString& place, Account* copied);
    int switchWorking(NewFile next);
    bool reopenEngine();
    int remake();
    int relocate(bool besideOnly);
    void readHeldMeanwhile(bool engineOnHeld, int cause);
    void forgetChanges();
    void noteOwnWrite();
    bool workingIntact();

    // HeldFilePublish.cpp: the working file put at the name.
    bool publishOnce(bool retried);
    [[noreturn]] void remakeAfterFailure();
    NewFile spareCopy(int& error);
    bool exchangeFailed(int error, bool retried);
    void exchangeBack(const QByteArray& work, const QByteArray& held, const QString& kept, bool same);
    int flushOrExchangeBack(const QByteArray& work, const QByteArray& held, const struct stat& wasStamped,
                            const QByteArray& wasHeader);
    void nextWorking(NewFile spare, const Account& had, int noSpare);
    bool applyChanges(int target, const Account& had) const;
    QString keepBeside(const QByteArray& name) const;
    bool keepCopyBeside(int fd) const;
    bool publishByRename();
    Descriptor putBack(int from);

    QString realPath_;
    QString folder_;
    QByteArray journalName_;
    Phase phase_;
    int cause_ = 0;       // the phase's
    Descriptor held_;     // the file at the name, locked
    Descriptor folderFd_; // its folder, to make renames durable
    NewFile work_;        // the working file
    EngineName workName_; // its name as the engine takes it, or the held file's
    QString place_;       // where working files are made
    Account published_;   // what is at the name
    WorkingAccount account_;
    // The working file's times after the connection's last write there:
    // no one else wrote into it while they are still its times.
    struct stat ownWrite_ {};
    sqlite3_file* engine_ = nullptr;
    // The held file's state when last found as published.
    struct stat stamped_ {};
    QByteArray header_;
    // The state of the held file whose pages were last found unlike the
    // published ones.
    std::optional<struct stat> unlike_;
};

} // namespace bv::db::detail
