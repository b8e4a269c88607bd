#pragma once
// A database file opened for one writer keeps its own account of its bytes:
// every write and truncation through the connection is followed by a hash
// of each page and mirrored into a private, unnamed copy. The connection
// can then tell a file that only had its time set (a backup or sync tool,
// touch) from one another program wrote into, even while it saves, and can
// hand back the file as it last left it after someone else spoiled it.
// No page goes into a file whose page there is not what the connection last
// left: the first such write is refused, and so is every later one.
// Internal to platform/db.
#include <QString>
#include <cstdint>
#include <map>
#include <sys/stat.h>
#include <vector>

struct sqlite3_file;

namespace bv::db::detail {

class FileWatch {
public:
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Called once the engine opened the file under `name` (links resolved).
    void opened(sqlite3_file* engineFile, const char* name);

    // Takes the file as it is now as this connection's own: hashes every
    // page and copies it into the mirror. False when it cannot be read.
    bool takeAsOwn();
    // Whether the file on disk is, byte for byte, what this connection last
    // wrote or took as its own. Reads and hashes the whole file.
    bool matchesDisk();
    // After a write of this connection ended: the file must be exactly
    // what it wrote. It then is the reference the next write is checked
    // against. Reads and hashes the whole file.
    bool confirmOwnWrite();
    // A write begins: before its first page goes into the file, the file
    // is checked to be still as this connection left it.
    void arm();
    // A page read back was not what this connection wrote.
    bool foreignSeen() const { return foreign_; }
    // A write was refused because the file was no longer this
    // connection's own; nothing more is written into it.
    bool refused() const { return refused_; }
    // The account is usable: taken once and every later write followed.
    bool tracking() const { return pageSize_ > 0 && !stale_; }
    // Whether `path`, its links followed, names the very file the engine
    // has open.
    bool isAt(const QString& path) const;
    // Whether the file at `path` (another one than the open file) holds,
    // byte for byte, what this connection last left in its own.
    bool sameBytesAt(const QString& path);
    // Whether the pages of two accounts are the same.
    bool sameAccount(const FileWatch& other) const;
    // Whether the mirror exists: false when no place (a folder, memory)
    // had room for it.
    bool keepsCopy() const { return mirror_ >= 0; }
    // Writes the mirror to a file (created or truncated). False without one.
    bool copyTo(const QString& path) const;

    // Called by the file methods. The before* ones answer an engine result
    // code: SQLITE_OK, or the error that keeps the write from the file.
    int beforeWrite(std::int64_t offset, int n);
    int beforeTruncate();
    void wrote(const void* data, int n, std::int64_t offset);
    void truncated(std::int64_t size);
    void read(const void* data, int n, std::int64_t offset);

private:
    bool readAll(std::vector<std::uint64_t>& hashes, std::int64_t& size, bool mirror);
    bool unchangedSinceConfirmed() const;
    void refuse();
    // The mirror: each write goes on in the next place when one fails.
    bool openMirror(std::size_t firstPlace);
    bool mirrorWrite(const void* data, std::size_t n, std::int64_t offset);
    bool mirrorTruncate(std::int64_t size);
    bool moveMirror();

    sqlite3_file* file_ = nullptr; // the engine's own file under the watch
    QString name_;
    int pathFd_ = -1;          // the open file itself, for its identity
    std::vector<int> heldFds_; // read descriptors of the open file, closed last
    int pageSize_ = 0;         // 0: nothing taken yet
    std::vector<std::uint64_t> pages_;
    std::int64_t size_ = 0;
    int mirror_ = -1;
    std::size_t mirrorPlace_ = 0;
    std::int64_t mirrorSize_ = 0;
    bool stale_ = false;
    bool foreign_ = false;
    bool refused_ = false;
    bool armed_ = false;
    struct stat confirmed_ {}; // the file's state when last found as written
    bool confirmedValid_ = false;
    // The pages this write replaced, as they were, to put back when the
    // write is refused half-way; and the file's size before it.
    std::map<std::int64_t, std::vector<unsigned char>> before_;
    std::int64_t beforeBytes_ = 0;
    bool beforeComplete_ = true;
    std::int64_t sizeBefore_ = -1;
};

// The name of a file system that watches main database files, over the
// process's default one at the time of the call (registered once for each).
const char* watchingVfs();
// The watch of a connection's main file; null when it was not opened
// through watchingVfs().
FileWatch* watchOf(sqlite3_file* mainFile);

} // namespace bv::db::detail
