/*
 * Builds an Account of a file by hashing it piece by piece with XXH3. In the same pass it can copy
 * each piece to another descriptor, so one read of the file both duplicates it and records what it
 * held.
 */
#include "platform/db/PageHashes.h"

#include "platform/db/SystemCalls.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <xxhash.h>

namespace bv::db::detail {

namespace {
// What is hashed of a file that holds no database: pieces of this size.
constexpr int PlainPiece = 4096;
} // namespace

std::uint64_t pageHash(const unsigned char* p, std::size_t n)
{
    return XXH3_64bits(p, n);
}

int pageSizeOf(const unsigned char* header)
{
    // Sixteen bytes: the literal's fifteen characters plus its terminating zero, as the database
    // header stores them.
    if (std::memcmp(header, "SQLite format 3", 16) != 0)
        return 0;
    const int v = (header[16] << 8) | header[17];
    // The stored value 1 stands for 65536, which does not fit in two bytes.
    const int size = v == 1 ? 65536 : v;
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 ? size : 0;
}

QByteArray headerOf(int fd)
{
    QByteArray h(100, '\0');
    const ssize_t n = readAt(fd, h.data(), std::size_t(h.size()), 0);
    // A read error leaves an empty header rather than a partial one.
    h.truncate(n > 0 ? int(n) : 0);
    return h;
}

bool account(int fd, Account& a, int copy)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    unsigned char header[100] = {};
    const ssize_t h = readAt(fd, header, sizeof header, 0);
    if (h < 0)
        return false;
    // A file shorter than 100 bytes, or one that is not a database, is hashed in plain 4096-byte
    // pieces.
    a.pageSize = h == ssize_t(sizeof header) ? pageSizeOf(header) : 0;
    const int piece = a.pageSize > 0 ? a.pageSize : PlainPiece;
    // About 1 MiB is read at a time, always in whole pieces: 256 pieces of 4096 bytes, or 16 of
    // 65536.
    const std::int64_t chunk = std::int64_t(piece) * std::max(1, (1 << 20) / piece);
    std::vector<unsigned char> buf(static_cast<std::size_t>(chunk));
    a.pages.clear();
    a.pages.reserve(static_cast<std::size_t>((st.st_size + piece - 1) / piece));
    std::int64_t off = 0;
    for (;;) {
        const ssize_t n = readAt(fd, buf.data(), buf.size(), off);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        for (ssize_t p = 0; p < n; p += piece)
            a.pages.push_back(pageHash(buf.data() + p, std::size_t(std::min<ssize_t>(piece, n - p))));
        if (copy >= 0 && !writeAt(copy, buf.data(), std::size_t(n), off))
            return false;
        off += n;
        // A short read is taken as the end of the file.
        if (n < ssize_t(buf.size()))
            break;
    }
    // size is what was read, which can differ from st_size if the file changed meanwhile. The copy
    // is cut to that size, so none of its older bytes remain past the end.
    a.size = off;
    return copy < 0 || sys::ftruncate(copy, off) == 0;
}

} // namespace bv::db::detail
