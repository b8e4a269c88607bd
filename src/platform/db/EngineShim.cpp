#include "platform/db/EngineShim.h"

#include "platform/db/FileFaults.h"
#include "platform/db/HeldFile.h"
#include "platform/db/Journals.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace bv::db::detail {

namespace {

// A file of the engine's own file system with what ours adds: the held
// file whose working file it is (main files of held databases), or the
// mark of a main journal. Room for a second file of the file system under
// it follows the first: the working file is opened again there before the
// first is let go.
struct EngineFile {
    sqlite3_file base;
    sqlite3_file* real;
    sqlite3_file* spare;
    sqlite3_vfs* under;
    int flags;
    std::shared_ptr<HeldFile>* held;
    bool journal;
    // Of a held file's main file: the journal name the engine keeps for it
    // (the name the file was opened by, which a move leaves behind).
    const char* engineJournal;
};

// The main files of held files open now, by the journal name the engine
// keeps for each: the engine opens, looks for and removes that journal by
// that very name (the same pointer), and it goes where the held file's name
// is now.
std::mutex g_heldMutex;
std::vector<EngineFile*> g_heldFiles;

void registerHeld(EngineFile* e)
{
    const std::lock_guard<std::mutex> lock(g_heldMutex);
    g_heldFiles.push_back(e);
}

void unregisterHeld(EngineFile* e)
{
    const std::lock_guard<std::mutex> lock(g_heldMutex);
    g_heldFiles.erase(std::remove(g_heldFiles.begin(), g_heldFiles.end(), e), g_heldFiles.end());
}

// Where the journal the engine names `name` is now: empty when it is no
// held file's.
QByteArray journalNow(const char* name)
{
    const std::lock_guard<std::mutex> lock(g_heldMutex);
    for (const EngineFile* e : g_heldFiles)
        if (e->engineJournal && name == e->engineJournal)
            return (*e->held)->journalName();
    return QByteArray();
}

EngineFile* engine(sqlite3_file* f)
{
    return reinterpret_cast<EngineFile*>(f);
}
sqlite3_file* real(sqlite3_file* f)
{
    return engine(f)->real;
}
HeldFile* heldOf(sqlite3_file* f)
{
    return engine(f)->held ? engine(f)->held->get() : nullptr;
}

int xClose(sqlite3_file* f)
{
    EngineFile* e = engine(f);
    const int rc = e->real->pMethods->xClose(e->real);
    if (e->held) {
        unregisterHeld(e);
        (*e->held)->detach(f);
        delete e->held;
        e->held = nullptr;
    }
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off)
{
    const int rc = real(f)->pMethods->xRead(real(f), buf, n, off);
    // The journal's mark reads as the engine's magic to the engine that
    // wrote it, which rolls back its own writes from it.
    if (rc == SQLITE_OK && engine(f)->journal && off == 0 && n >= 8 &&
        std::memcmp(buf, OwnJournalMark, 8) == 0)
        std::memcpy(buf, EngineJournalMagic, 8);
    return rc;
}
// A failure a test makes in place of the disk's, as the engine's file
// system would answer it.
int injectedCode(faults::Op op, int ioError)
{
    const int e = faults::injected(op);
    if (e == 0)
        return SQLITE_OK;
    errno = e;
    return e == ENOSPC || e == EDQUOT ? SQLITE_FULL : ioError;
}
thread_local int t_failedWrite = 0;
// A write the disk refused leaves the working file unsure; errno still
// tells why (a read-only disk is no failing one).
int noted(sqlite3_file* f, int rc)
{
    if (rc != SQLITE_OK) {
        const int error = (rc & 0xff) == SQLITE_FULL ? ENOSPC : errno != 0 ? errno : EIO;
        t_failedWrite = error;
        if (HeldFile* h = heldOf(f))
            h->writeFailed(error);
    }
    return rc;
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off)
{
    HeldFile* h = heldOf(f);
    if (h) {
        const int before = h->beforeWrite();
        if (before != SQLITE_OK)
            return before;
    }
    if (const int rc = injectedCode(faults::Write, SQLITE_IOERR_WRITE))
        return noted(f, rc);
    if (engine(f)->journal && off == 0 && n >= 8 && std::memcmp(buf, EngineJournalMagic, 8) == 0) {
        std::vector<unsigned char> marked(static_cast<const unsigned char*>(buf),
                                          static_cast<const unsigned char*>(buf) + n);
        std::memcpy(marked.data(), OwnJournalMark, 8);
        return real(f)->pMethods->xWrite(real(f), marked.data(), n, off);
    }
    const int rc = real(f)->pMethods->xWrite(real(f), buf, n, off);
    if (rc == SQLITE_OK && h)
        h->wrote(buf, n, off);
    return noted(f, rc);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    HeldFile* h = heldOf(f);
    if (h) {
        const int before = h->beforeWrite();
        if (before != SQLITE_OK)
            return before;
    }
    if (const int rc = injectedCode(faults::Truncate, SQLITE_IOERR_TRUNCATE))
        return noted(f, rc);
    const int rc = real(f)->pMethods->xTruncate(real(f), size);
    if (rc == SQLITE_OK && h)
        h->truncated(size);
    return noted(f, rc);
}
int xSync(sqlite3_file* f, int flags)
{
    if (const int rc = injectedCode(faults::Sync, SQLITE_IOERR_FSYNC))
        return noted(f, rc);
    return noted(f, real(f)->pMethods->xSync(real(f), flags));
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
// A working file is no one else's: the held file's own locks keep every
// other connection and program out.
int xLock(sqlite3_file* f, int lock)
{
    return heldOf(f) ? SQLITE_OK : real(f)->pMethods->xLock(real(f), lock);
}
int xUnlock(sqlite3_file* f, int lock)
{
    return heldOf(f) ? SQLITE_OK : real(f)->pMethods->xUnlock(real(f), lock);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    if (heldOf(f)) {
        *out = 0;
        return SQLITE_OK;
    }
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    // The working file changes name and identity under the engine, which
    // must not take that for the database moved away.
    if (op == SQLITE_FCNTL_HAS_MOVED && heldOf(f)) {
        *static_cast<int*>(arg) = 0;
        return SQLITE_OK;
    }
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int del)
{
    return real(f)->pMethods->xShmUnmap(real(f), del);
}
// No memory map of a working file: its pages are read from the file that
// is the working file at that moment.
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p)
{
    if (heldOf(f)) {
        *p = nullptr;
        return SQLITE_OK;
    }
    return real(f)->pMethods->xFetch(real(f), off, n, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p)
{
    return heldOf(f) ? SQLITE_OK : real(f)->pMethods->xUnfetch(real(f), off, p);
}

// One table for each version of the methods the engine's file offers: the
// file never claims what the file under it lacks.
const sqlite3_io_methods* methodsFor(int version)
{
    static const sqlite3_io_methods tables[3] = {
        {1, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
         xFileControl, xSectorSize, xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr,
         nullptr},
        {2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
         xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap,
         nullptr, nullptr},
        {3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
         xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch,
         xUnfetch},
    };
    return &tables[std::clamp(version, 1, 3) - 1];
}

// The engine's file opened again under `name` (the working file that
// took the place of the one it had): opened first in the spare room, and
// only then is the old one let go.
bool reopen(sqlite3_file* f, const char* name)
{
    EngineFile* e = engine(f);
    e->spare->pMethods = nullptr;
    int out = 0;
    const int rc = e->under->xOpen(e->under, name, e->spare, e->flags, &out);
    if (rc != SQLITE_OK || !e->spare->pMethods ||
        ((e->flags & SQLITE_OPEN_READWRITE) && (out & SQLITE_OPEN_READONLY))) {
        if (e->spare->pMethods)
            e->spare->pMethods->xClose(e->spare);
        return false;
    }
    e->real->pMethods->xClose(e->real);
    std::swap(e->real, e->spare);
    return true;
}

constexpr int roundUp8(int n)
{
    return (n + 7) & ~7;
}

struct Shim {
    sqlite3_vfs vfs{};
    sqlite3_vfs* base = nullptr;
    std::string name;
};

thread_local std::shared_ptr<HeldFile> t_nextHeld;

int xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* shim = static_cast<Shim*>(vfs->pAppData);
    EngineFile* e = engine(f);
    e->base.pMethods = nullptr;
    auto* room = reinterpret_cast<char*>(e + 1);
    e->real = reinterpret_cast<sqlite3_file*>(room);
    e->spare = reinterpret_cast<sqlite3_file*>(room + roundUp8(shim->base->szOsFile));
    e->real->pMethods = nullptr;
    e->under = shim->base;
    e->held = nullptr;
    e->journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    e->engineJournal = nullptr;
    std::shared_ptr<HeldFile> held;
    const char* opened = name;
    const QByteArray journal = e->journal && name ? journalNow(name) : QByteArray();
    if (!journal.isEmpty())
        opened = journal.constData();
    int openFlags = flags;
    if ((flags & SQLITE_OPEN_MAIN_DB) && t_nextHeld) {
        held = std::move(t_nextHeld);
        t_nextHeld.reset();
        if (held->workingName())
            opened = held->workingName();
        if (!held->writable())
            openFlags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    e->flags = openFlags;
    if (openFlags & SQLITE_OPEN_READWRITE)
        if (const int injected = faults::injected(faults::Open)) {
            errno = injected;
            return SQLITE_CANTOPEN;
        }
    int localOut = 0;
    if (!outFlags)
        outFlags = &localOut;
    const int rc = shim->base->xOpen(shim->base, opened, e->real, openFlags, outFlags);
    if (!e->real->pMethods)
        return rc;
    // A working file that the engine's file system could open only for
    // reading (it tries that when opening it for writing fails) is no file
    // to write the plan in.
    if (rc == SQLITE_OK && held && held->writable() && outFlags && (*outFlags & SQLITE_OPEN_READONLY)) {
        e->real->pMethods->xClose(e->real);
        e->real->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    e->base.pMethods = methodsFor(e->real->pMethods->iVersion);
    if (rc == SQLITE_OK && held) {
        e->held = new std::shared_ptr<HeldFile>(held);
        e->engineJournal = sqlite3_filename_journal(name);
        held->attach(f);
        registerHeld(e);
    }
    return rc;
}

// The rest of the file system is the one under it, called as itself.
sqlite3_vfs* baseOf(sqlite3_vfs* vfs)
{
    return static_cast<Shim*>(vfs->pAppData)->base;
}
int xDelete(sqlite3_vfs* vfs, const char* name, int sync)
{
    const QByteArray journal = name ? journalNow(name) : QByteArray();
    return baseOf(vfs)->xDelete(baseOf(vfs), journal.isEmpty() ? name : journal.constData(), sync);
}
int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    const QByteArray journal = name ? journalNow(name) : QByteArray();
    return baseOf(vfs)->xAccess(baseOf(vfs), journal.isEmpty() ? name : journal.constData(), flags, out);
}
int xFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out)
{
    return baseOf(vfs)->xFullPathname(baseOf(vfs), name, n, out);
}
int xRandomness(sqlite3_vfs* vfs, int n, char* out)
{
    return baseOf(vfs)->xRandomness(baseOf(vfs), n, out);
}
int xSleep(sqlite3_vfs* vfs, int micro)
{
    return baseOf(vfs)->xSleep(baseOf(vfs), micro);
}
int xCurrentTime(sqlite3_vfs* vfs, double* t)
{
    return baseOf(vfs)->xCurrentTime(baseOf(vfs), t);
}
int xGetLastError(sqlite3_vfs* vfs, int n, char* out)
{
    return baseOf(vfs)->xGetLastError ? baseOf(vfs)->xGetLastError(baseOf(vfs), n, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* t)
{
    return baseOf(vfs)->xCurrentTimeInt64(baseOf(vfs), t);
}

} // namespace

bool reopenEngineFile(sqlite3_file* f, const char* name)
{
    return reopen(f, name);
}

// ------------------------------------------------------------ registration

OpenAsHeld::OpenAsHeld(std::shared_ptr<HeldFile> held)
{
    t_nextHeld = std::move(held);
}

OpenAsHeld::~OpenAsHeld()
{
    t_nextHeld.reset();
}

const char* heldFilesVfs()
{
    static std::mutex mutex;
    static std::vector<std::unique_ptr<Shim>> shims;
    const std::lock_guard<std::mutex> lock(mutex);
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    for (const auto& s : shims)
        if (s->base == base || &s->vfs == base)
            return s->name.c_str();
    auto s = std::make_unique<Shim>();
    s->base = base;
    s->name = "bv-held-files-" + std::to_string(shims.size());
    s->vfs = *base;
    s->vfs.zName = s->name.c_str();
    s->vfs.szOsFile = static_cast<int>(sizeof(EngineFile)) + 2 * roundUp8(base->szOsFile);
    s->vfs.pAppData = s.get();
    s->vfs.xOpen = xOpen;
    s->vfs.xDelete = xDelete;
    s->vfs.xAccess = xAccess;
    s->vfs.xFullPathname = xFullPathname;
    s->vfs.xRandomness = xRandomness;
    s->vfs.xSleep = xSleep;
    s->vfs.xCurrentTime = xCurrentTime;
    s->vfs.xGetLastError = xGetLastError;
    if (base->iVersion >= 2 && base->xCurrentTimeInt64)
        s->vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    s->vfs.pNext = nullptr;
    sqlite3_vfs_register(&s->vfs, 0);
    shims.push_back(std::move(s));
    return shims.back()->name.c_str();
}

int takeFailedWrite()
{
    return std::exchange(t_failedWrite, 0);
}

} // namespace bv::db::detail
