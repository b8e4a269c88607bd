#pragma once
// A database file opened for one writer keeps its own account of its bytes:
// every write and truncation through the connection is followed by a hash
// of each page and mirrored into a private, unlinked copy. The connection
// can then tell a file that only had its time set (a backup or sync tool,
// touch) from one another program wrote into, even while it saves, and can
// hand back the file as it last left it after someone else spoiled it.
// Internal to platform/db.
#include <QString>
#include <cstdint>
#include <vector>

struct sqlite3_file;

namespace bv::db::detail {

class FileWatch {
public:
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Takes the file as it is now as this connection's own: hashes every
    // page and copies it into the mirror. False when it cannot be read.
    bool takeAsOwn();
    // Whether the file on disk is, byte for byte, what this connection last
    // wrote or took as its own. Reads and hashes the whole file.
    bool matchesDisk();
    // A page read back was not what this connection wrote.
    bool foreignSeen() const { return foreign_; }
    // The account is usable: taken once and every later write followed.
    bool tracking() const { return pageSize_ > 0 && !stale_; }
    // Writes the mirror to a file (created or truncated). False without one.
    bool copyTo(const QString& path) const;

    // Called by the file methods.
    void wrote(const void* data, int n, std::int64_t offset);
    void truncated(std::int64_t size);
    void read(const void* data, int n, std::int64_t offset);

    sqlite3_file* file = nullptr; // the engine's own file under the watch

private:
    bool readAll(std::vector<std::uint64_t>& hashes, std::int64_t& size, bool mirror);

    int pageSize_ = 0; // 0: nothing taken yet
    std::vector<std::uint64_t> pages_;
    std::int64_t size_ = 0;
    int mirror_ = -1;
    bool stale_ = false;
    bool foreign_ = false;
};

// The name of a file system that watches main database files, over the
// process's default one at the time of the call (registered once for each).
const char* watchingVfs();
// The watch of a connection's main file; null when it was not opened
// through watchingVfs().
FileWatch* watchOf(sqlite3_file* mainFile);

} // namespace bv::db::detail
