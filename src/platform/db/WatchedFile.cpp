#include "platform/db/WatchedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace bv::db::detail {

namespace {

// A 64-bit hash of one page, four lanes of multiply-rotate rounds (the
// shape of xxHash64). Meant to tell pages apart, not to resist anyone.
constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t P2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t P3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t P4 = 0x85EBCA77C2B2AE63ULL;

inline std::uint64_t rotl(std::uint64_t x, int r)
{
    return (x << r) | (x >> (64 - r));
}
inline std::uint64_t round(std::uint64_t acc, std::uint64_t in)
{
    acc += in * P2;
    return rotl(acc, 31) * P1;
}
inline std::uint64_t load(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t pageHash(const unsigned char* p, std::size_t n)
{
    std::uint64_t a = P1 + P2, b = P2, c = 0, d = 0 - P1;
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        a = round(a, load(p + i));
        b = round(b, load(p + i + 8));
        c = round(c, load(p + i + 16));
        d = round(d, load(p + i + 24));
    }
    std::uint64_t h = rotl(a, 1) + rotl(b, 7) + rotl(c, 12) + rotl(d, 18) + n;
    for (; i < n; ++i)
        h = rotl(h ^ (p[i] * P3), 11) * P1;
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P4;
    return h ^ (h >> 32);
}

int pageSizeOf(const unsigned char* header)
{
    const int v = (header[16] << 8) | header[17];
    const int size = v == 1 ? 65536 : v;
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 ? size : 0;
}

// A file of the engine's own file system with the watch beside it.
struct WatchedFile {
    sqlite3_file base;
    sqlite3_file* real;
    FileWatch* watch;
};

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<WatchedFile*>(f)->real;
}
FileWatch* watch(sqlite3_file* f)
{
    return reinterpret_cast<WatchedFile*>(f)->watch;
}

int xClose(sqlite3_file* f)
{
    const int rc = real(f)->pMethods->xClose(real(f));
    delete watch(f);
    reinterpret_cast<WatchedFile*>(f)->watch = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off)
{
    const int rc = real(f)->pMethods->xRead(real(f), buf, n, off);
    if (rc == SQLITE_OK && watch(f))
        watch(f)->read(buf, n, off);
    return rc;
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off)
{
    if (FileWatch* w = watch(f)) {
        const int antes = w->beforeWrite(off, n);
        if (antes != SQLITE_OK)
            return antes;
    }
    const int rc = real(f)->pMethods->xWrite(real(f), buf, n, off);
    if (rc == SQLITE_OK && watch(f))
        watch(f)->wrote(buf, n, off);
    return rc;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (FileWatch* w = watch(f)) {
        const int antes = w->beforeTruncate();
        if (antes != SQLITE_OK)
            return antes;
    }
    const int rc = real(f)->pMethods->xTruncate(real(f), size);
    if (rc == SQLITE_OK && watch(f))
        watch(f)->truncated(size);
    return rc;
}
int xSync(sqlite3_file* f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int lock)
{
    return real(f)->pMethods->xLock(real(f), lock);
}
int xUnlock(sqlite3_file* f, int lock)
{
    return real(f)->pMethods->xUnlock(real(f), lock);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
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
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p)
{
    return real(f)->pMethods->xFetch(real(f), off, n, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p)
{
    return real(f)->pMethods->xUnfetch(real(f), off, p);
}

// One table for each version of the methods the engine's file offers: the
// watched file never claims what the file under it lacks.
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

bool isWatched(const sqlite3_file* f)
{
    for (int v = 1; v <= 3; ++v)
        if (f->pMethods == methodsFor(v))
            return true;
    return false;
}

struct Shim {
    sqlite3_vfs vfs{};
    sqlite3_vfs* base = nullptr;
    std::string name;
};

int xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* shim = static_cast<Shim*>(vfs->pAppData);
    auto* w = reinterpret_cast<WatchedFile*>(f);
    w->base.pMethods = nullptr;
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    w->watch = nullptr;
    const int rc = shim->base->xOpen(shim->base, name, w->real, flags, outFlags);
    if (!w->real->pMethods)
        return rc;
    w->base.pMethods = methodsFor(w->real->pMethods->iVersion);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && name) {
        w->watch = new FileWatch;
        w->watch->opened(w->real, name);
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
    return baseOf(vfs)->xDelete(baseOf(vfs), name, sync);
}
int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    return baseOf(vfs)->xAccess(baseOf(vfs), name, flags, out);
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

namespace {

// What a write may keep of the pages it replaces, to put them back when it
// is refused half-way; beyond it (a rewrite of a whole large file) the
// file is only left alone from the refused page on.
constexpr std::int64_t BeforeLimit = 64 << 20;

bool sameState(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A file without a name in `folder`, gone with its last descriptor: never
// seen by the user, a file manager or a sync tool. -1 when the folder
// cannot hold one.
int unnamedFileIn(const QString& folder)
{
    if (folder.isEmpty())
        return -1;
    const QByteArray pasta = QFile::encodeName(folder);
    const int fd = ::open(pasta.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    // A file system without unnamed files: named for an instant.
    QByteArray nome = pasta + "/.bv-copia-XXXXXX";
    const int named = ::mkostemp(nome.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(nome.constData());
    return named;
}

} // namespace

FileWatch::FileWatch() = default;

FileWatch::~FileWatch()
{
    if (mirror_ >= 0)
        ::close(mirror_);
    // Closed after the engine's own descriptor: closing a descriptor of a
    // file drops every lock the process holds on it.
    for (int fd : heldFds_)
        ::close(fd);
    if (pathFd_ >= 0)
        ::close(pathFd_);
}

void FileWatch::opened(sqlite3_file* engineFile, const char* name)
{
    file_ = engineFile;
    name_ = QFile::decodeName(name);
    // A path-only descriptor tells the open file's identity and state at
    // any time, and closing it drops no lock.
    pathFd_ = ::open(name, O_PATH | O_CLOEXEC);
    if (pathFd_ < 0)
        return;
    // It is the engine's file only if nothing took the name between the two
    // openings.
    int moved = 0;
    struct stat mine {};
    struct stat there {};
    if (file_->pMethods->xFileControl(file_, SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved != 0 ||
        ::fstat(pathFd_, &mine) != 0 || ::stat(name, &there) != 0 || mine.st_dev != there.st_dev ||
        mine.st_ino != there.st_ino) {
        ::close(pathFd_);
        pathFd_ = -1;
    }
}

bool FileWatch::openMirror(std::size_t firstPlace)
{
    // Where the copy can be kept: the user's cache folder, beside the file,
    // the temporary folder (often small, in memory), and last memory itself.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (firstPlace == 0 && !cache.isEmpty())
        QDir().mkpath(cache);
    const QString folders[] = {cache, QFileInfo(name_).absolutePath(), QDir::tempPath()};
    constexpr std::size_t places = std::size(folders) + 1;
    for (std::size_t p = firstPlace; p < places; ++p) {
        const int fd =
            p < std::size(folders) ? unnamedFileIn(folders[p]) : ::memfd_create("bv-copia", MFD_CLOEXEC);
        if (fd >= 0) {
            mirror_ = fd;
            mirrorPlace_ = p;
            mirrorSize_ = 0;
            return true;
        }
    }
    return false;
}

bool FileWatch::moveMirror()
{
    const int old = mirror_;
    const std::int64_t size = mirrorSize_;
    mirror_ = -1;
    std::vector<char> buf(1 << 20);
    for (std::size_t next = mirrorPlace_ + 1; openMirror(next); next = mirrorPlace_ + 1) {
        bool ok = true;
        for (std::int64_t off = 0; ok && off < size;) {
            const auto want =
                static_cast<std::size_t>(std::min<std::int64_t>(std::int64_t(buf.size()), size - off));
            const auto n = ::pread(old, buf.data(), want, off);
            ok = n > 0 && ::pwrite(mirror_, buf.data(), static_cast<std::size_t>(n), off) == n;
            off += n > 0 ? n : 0;
        }
        if (ok) {
            mirrorSize_ = size;
            ::close(old);
            return true;
        }
        ::close(mirror_);
        mirror_ = -1;
    }
    ::close(old);
    return false;
}

bool FileWatch::mirrorWrite(const void* data, std::size_t n, std::int64_t offset)
{
    while (mirror_ >= 0) {
        if (::pwrite(mirror_, data, n, offset) == static_cast<ssize_t>(n)) {
            mirrorSize_ = std::max<std::int64_t>(mirrorSize_, offset + static_cast<std::int64_t>(n));
            return true;
        }
        // A full folder (ENOSPC) or a failing disk: the copy goes on
        // elsewhere, whole.
        if (!moveMirror())
            return false;
    }
    return false;
}

bool FileWatch::mirrorTruncate(std::int64_t size)
{
    while (mirror_ >= 0) {
        if (::ftruncate(mirror_, size) == 0) {
            mirrorSize_ = size;
            return true;
        }
        if (!moveMirror())
            return false;
    }
    return false;
}

bool FileWatch::readAll(std::vector<std::uint64_t>& hashes, std::int64_t& size, bool mirror)
{
    sqlite3_int64 sz = 0;
    if (!file_ || file_->pMethods->xFileSize(file_, &sz) != SQLITE_OK)
        return false;
    const std::int64_t chunk = std::int64_t(pageSize_) * 64;
    std::vector<unsigned char> buf(static_cast<std::size_t>(chunk));
    hashes.clear();
    hashes.reserve(static_cast<std::size_t>((sz + pageSize_ - 1) / pageSize_));
    for (std::int64_t off = 0; off < sz; off += chunk) {
        const int n = static_cast<int>(std::min<std::int64_t>(chunk, sz - off));
        if (file_->pMethods->xRead(file_, buf.data(), n, off) != SQLITE_OK)
            return false;
        for (int p = 0; p < n; p += pageSize_)
            hashes.push_back(pageHash(buf.data() + p, static_cast<std::size_t>(std::min(pageSize_, n - p))));
        if (mirror)
            mirrorWrite(buf.data(), static_cast<std::size_t>(n), off);
    }
    if (mirror)
        mirrorTruncate(sz);
    size = sz;
    return true;
}

bool FileWatch::takeAsOwn()
{
    pageSize_ = 0;
    unsigned char header[100];
    if (!file_ || file_->pMethods->xRead(file_, header, sizeof header, 0) != SQLITE_OK)
        return false;
    const int ps = pageSizeOf(header);
    if (ps == 0)
        return false;
    // Again at each taking: a place that was full may have room now.
    if (mirror_ < 0)
        openMirror(0);
    pageSize_ = ps;
    stale_ = false;
    foreign_ = false;
    confirmedValid_ = pathFd_ >= 0 && ::fstat(pathFd_, &confirmed_) == 0;
    if (!readAll(pages_, size_, true)) {
        pageSize_ = 0;
        return false;
    }
    return true;
}

bool FileWatch::matchesDisk()
{
    if (!tracking() || foreign_)
        return false;
    std::vector<std::uint64_t> hashes;
    std::int64_t size = 0;
    return readAll(hashes, size, false) && size == size_ && hashes == pages_;
}

bool FileWatch::confirmOwnWrite()
{
    // The state is taken before the file is read: a write of another
    // program after it changes the state, and the next write reads the
    // file again.
    struct stat st {};
    const bool stated = pathFd_ >= 0 && ::fstat(pathFd_, &st) == 0;
    before_.clear();
    beforeBytes_ = 0;
    beforeComplete_ = true;
    sizeBefore_ = -1;
    armed_ = false;
    if (!tracking())
        return true;
    if (!matchesDisk())
        return false;
    confirmed_ = st;
    confirmedValid_ = stated;
    return true;
}

void FileWatch::arm()
{
    armed_ = true;
}

bool FileWatch::unchangedSinceConfirmed() const
{
    // Any write into the file, and any change of its times, moves its
    // change time, which no program can set back.
    struct stat st {};
    return confirmedValid_ && pathFd_ >= 0 && ::fstat(pathFd_, &st) == 0 && sameState(st, confirmed_);
}

int FileWatch::beforeWrite(std::int64_t offset, int n)
{
    if (refused_)
        return SQLITE_IOERR_WRITE;
    if (!tracking())
        return SQLITE_OK;
    if (armed_) {
        armed_ = false;
        if (!unchangedSinceConfirmed() && !matchesDisk()) {
            refuse();
            return SQLITE_IOERR_WRITE;
        }
    }
    if (sizeBefore_ < 0)
        sizeBefore_ = size_;
    if (n != pageSize_ || offset % pageSize_ != 0)
        return SQLITE_OK; // not a page: wrote() stops following the file
    const auto k = static_cast<std::size_t>(offset / pageSize_);
    if (k >= pages_.size())
        return SQLITE_OK; // a new page: nothing of anyone's there
    std::vector<unsigned char> page(static_cast<std::size_t>(pageSize_));
    const int rc = file_->pMethods->xRead(file_, page.data(), pageSize_, offset);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        return rc;
    if (pageHash(page.data(), page.size()) != pages_[k]) {
        refuse();
        return SQLITE_IOERR_WRITE;
    }
    if (!before_.count(offset)) {
        if (beforeBytes_ + pageSize_ <= BeforeLimit) {
            beforeBytes_ += pageSize_;
            before_.emplace(offset, std::move(page));
        } else {
            beforeComplete_ = false;
        }
    }
    return SQLITE_OK;
}

int FileWatch::beforeTruncate()
{
    if (refused_)
        return SQLITE_IOERR_TRUNCATE;
    if (tracking() && armed_) {
        armed_ = false;
        if (!unchangedSinceConfirmed() && !matchesDisk()) {
            refuse();
            return SQLITE_IOERR_TRUNCATE;
        }
    }
    if (tracking() && sizeBefore_ < 0)
        sizeBefore_ = size_;
    return SQLITE_OK;
}

void FileWatch::refuse()
{
    refused_ = true;
    // The account goes back to before this write, and so does the file
    // where it still holds what this write put there: the file is left as
    // the other program made it. A page the other program wrote since is
    // its own.
    std::vector<unsigned char> there(static_cast<std::size_t>(pageSize_));
    for (const auto& [offset, page] : before_) {
        const auto k = static_cast<std::size_t>(offset / pageSize_);
        const int rc = file_->pMethods->xRead(file_, there.data(), pageSize_, offset);
        if ((rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ) && k < pages_.size() &&
            pageHash(there.data(), there.size()) == pages_[k])
            file_->pMethods->xWrite(file_, page.data(), pageSize_, offset);
        wrote(page.data(), pageSize_, offset);
    }
    if (sizeBefore_ >= 0 && size_ > sizeBefore_) {
        sqlite3_int64 sz = 0;
        if (file_->pMethods->xFileSize(file_, &sz) == SQLITE_OK && sz == size_)
            file_->pMethods->xTruncate(file_, sizeBefore_);
        truncated(sizeBefore_);
    }
    // Past what could be kept of the pages it replaced, the copy would mix
    // two states of the file: none is better.
    if (!beforeComplete_ && mirror_ >= 0) {
        ::close(mirror_);
        mirror_ = -1;
    }
    before_.clear();
    beforeBytes_ = 0;
    // The engine's journal holds this connection's pages: rolled back into
    // the file, by the engine now or by whoever opens it next, they would
    // go over the other program's.
    ::unlink(QFile::encodeName(name_ + QStringLiteral("-journal")).constData());
}

bool FileWatch::isAt(const QString& path) const
{
    struct stat mine {};
    struct stat there {};
    return pathFd_ >= 0 && ::fstat(pathFd_, &mine) == 0 &&
           ::stat(QFile::encodeName(path).constData(), &there) == 0 && mine.st_dev == there.st_dev &&
           mine.st_ino == there.st_ino;
}

bool FileWatch::sameBytesAt(const QString& path)
{
    if (!tracking() || foreign_)
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat there {};
    struct stat mine {};
    if (::fstat(fd, &there) != 0) {
        ::close(fd);
        return false;
    }
    if (pathFd_ >= 0 && ::fstat(pathFd_, &mine) == 0 && mine.st_dev == there.st_dev &&
        mine.st_ino == there.st_ino) {
        // The open file itself after all: its descriptor stays open.
        heldFds_.push_back(fd);
        return false;
    }
    bool same = there.st_size == size_;
    const std::int64_t chunk = std::int64_t(pageSize_) * 64;
    std::vector<unsigned char> buf(static_cast<std::size_t>(chunk));
    std::size_t k = 0;
    for (std::int64_t off = 0; same && off < size_; off += chunk) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(chunk, size_ - off));
        same = ::pread(fd, buf.data(), n, off) == static_cast<ssize_t>(n);
        for (std::size_t p = 0; same && p < n; p += static_cast<std::size_t>(pageSize_), ++k)
            same = k < pages_.size() && pageHash(buf.data() + p, std::min(static_cast<std::size_t>(pageSize_),
                                                                          n - p)) == pages_[k];
    }
    ::close(fd);
    return same && k == pages_.size();
}

bool FileWatch::sameAccount(const FileWatch& other) const
{
    return tracking() && other.tracking() && pageSize_ == other.pageSize_ && size_ == other.size_ &&
           pages_ == other.pages_;
}

bool FileWatch::copyTo(const QString& path) const
{
    if (mirror_ < 0 || pageSize_ == 0)
        return false;
    const int out =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0)
        return false;
    std::vector<char> buf(1 << 20);
    bool ok = true;
    for (std::int64_t off = 0; ok && off < size_;) {
        const auto n = ::pread(mirror_, buf.data(),
                               static_cast<std::size_t>(std::min<std::int64_t>(
                                   static_cast<std::int64_t>(buf.size()), size_ - off)),
                               off);
        ok = n > 0 && ::write(out, buf.data(), static_cast<std::size_t>(n)) == n;
        off += n > 0 ? n : 0;
    }
    ok = ::fsync(out) == 0 && ok;
    return ::close(out) == 0 && ok;
}

void FileWatch::wrote(const void* data, int n, std::int64_t offset)
{
    if (pageSize_ == 0)
        return;
    mirrorWrite(data, static_cast<std::size_t>(n), offset);
    size_ = std::max(size_, offset + n);
    const auto* p = static_cast<const unsigned char*>(data);
    // Whole pages only; anything else (a new page size) is taken from the
    // disk at the next stamp.
    if (n != pageSize_ || offset % pageSize_ != 0 || (offset == 0 && pageSizeOf(p) != pageSize_)) {
        stale_ = true;
        return;
    }
    const auto k = static_cast<std::size_t>(offset / pageSize_);
    if (pages_.size() <= k) {
        const std::vector<unsigned char> zeros(static_cast<std::size_t>(pageSize_), 0);
        pages_.resize(k + 1, pageHash(zeros.data(), zeros.size()));
    }
    pages_[k] = pageHash(p, static_cast<std::size_t>(n));
}

void FileWatch::truncated(std::int64_t size)
{
    if (pageSize_ == 0)
        return;
    mirrorTruncate(size);
    size_ = size;
    if (size % pageSize_ != 0)
        stale_ = true;
    else if (pages_.size() > static_cast<std::size_t>(size / pageSize_))
        pages_.resize(static_cast<std::size_t>(size / pageSize_));
}

void FileWatch::read(const void* data, int n, std::int64_t offset)
{
    if (!tracking() || n != pageSize_ || offset % pageSize_ != 0)
        return;
    const auto k = static_cast<std::size_t>(offset / pageSize_);
    if (k < pages_.size() &&
        pageHash(static_cast<const unsigned char*>(data), static_cast<std::size_t>(n)) != pages_[k])
        foreign_ = true;
}

const char* watchingVfs()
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
    s->name = "bv-vigiado-" + std::to_string(shims.size());
    s->vfs = *base;
    s->vfs.zName = s->name.c_str();
    s->vfs.szOsFile = static_cast<int>(sizeof(WatchedFile)) + base->szOsFile;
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

FileWatch* watchOf(sqlite3_file* mainFile)
{
    return mainFile && isWatched(mainFile) ? watch(mainFile) : nullptr;
}

} // namespace bv::db::detail
