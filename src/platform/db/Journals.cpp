/*
 * Reads the engine's rollback journals beside a held file and never changes them. journalKind
 * looks only at a journal's first eight bytes. journalWrittenFor walks each header segment of an
 * engine journal through keptFirstPage, which returns the first record for page 1 whose checksum
 * holds, and compares that page with the file's current first page. Every read goes through readAt
 * on a descriptor opened only for reading.
 */
#include "platform/db/Journals.h"

#include "platform/db/OwnedFiles.h"
#include "platform/db/SystemCalls.h"

#include <cstdint>
#include <cstring>
#include <sys/stat.h>

namespace bv::db::detail {

namespace {

// Big-endian 32-bit read, the byte order of every header field and record number used here; the
// bytes 00 00 02 00 give 512.
std::uint32_t be32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// True only for powers of two from low to high; n & (n - 1) is zero for a power of two and for
// zero, and the low bound rejects zero.
bool powerOfTwoIn(std::uint32_t n, std::uint32_t low, std::uint32_t high)
{
    return n >= low && n <= high && (n & (n - 1)) == 0;
}

// The first page the journal open as `fd` kept, checked as the engine
// checks a record; empty when it kept none. `pageSize` is the journal's.
QByteArray keptFirstPage(int fd, int firstSize, int& pageSize)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return QByteArray();
    const std::int64_t size = st.st_size;
    std::int64_t header = 0;
    std::uint32_t sector = 0;
    // Each pass reads one 28-byte segment header: magic at 0, record count at 8, checksum seed at
    // 12, sector size at 20 and page size at 24.
    while (header + 28 <= size) {
        unsigned char h[28];
        if (readAt(fd, h, sizeof h, header) != ssize_t(sizeof h) ||
            std::memcmp(h, EngineJournalMagic, 8) != 0)
            return QByteArray();
        // Sector and page size come from the first header only and hold for later segments.
        // pageSize goes back to the caller even when it fails these checks, so the caller can
        // still see whether the sizes matched.
        if (header == 0) {
            sector = be32(h + 20);
            pageSize = int(be32(h + 24));
            if (!powerOfTwoIn(sector, 512, 65536) || !powerOfTwoIn(std::uint32_t(pageSize), 512, 65536) ||
                pageSize != firstSize)
                return QByteArray();
        }
        const std::uint32_t seed = be32(h + 12);
        const std::int64_t record = pageSize + 8;
        // Records start one sector after their header. Each is a 4-byte page number, the page, and
        // a 4-byte checksum, so a record is 4104 bytes for 4096-byte pages.
        std::int64_t at = header + sector;
        std::int64_t records = be32(h + 8);
        // An all-ones count is read as "not written": every whole record up to the end of the file
        // is tried.
        if (records == 0xffffffffLL)
            records = (size - at) / record;
        for (std::int64_t k = 0; k < records && at + record <= size; ++k, at += record) {
            unsigned char number[4];
            if (readAt(fd, number, 4, at) != 4)
                break;
            // Only page 1 matters; records for other pages are stepped over.
            if (be32(number) != 1)
                continue;
            QByteArray r(int(record - 4), '\0');
            if (readAt(fd, r.data(), std::size_t(r.size()), at + 4) != ssize_t(r.size()))
                break;
            // The engine's own check of a record: a sum of every 200th
            // byte over the header's seed.
            std::uint32_t sum = seed;
            // For 4096-byte pages this adds bytes 3896, 3696, … 96, twenty in all. r starts after
            // the page number, so r[i] is byte i of the page.
            for (int i = pageSize - 200; i > 0; i -= 200)
                sum += static_cast<unsigned char>(r[i]);
            if (sum == be32(reinterpret_cast<const unsigned char*>(r.constData()) + pageSize))
                return r.left(pageSize);
            // A page 1 record whose checksum fails ends this segment, and no later record in it is
            // used.
            break;
        }
        // The next header starts at the sector boundary at or after where the records stopped.
        // With 512-byte sectors and at = 12824, next = (12824 + 511) / 512 * 512 = 13312.
        const std::int64_t next = (at + sector - 1) / sector * sector;
        header = next > header ? next : header + sector;
    }
    return QByteArray();
}

} // namespace

JournalKind journalKind(const QString& journal)
{
    const Descriptor fd = Descriptor::forReading(journal);
    if (!fd)
        return JournalKind::None;
    unsigned char m[8] = {};
    const ssize_t n = readAt(fd.get(), m, sizeof m, 0);
    // The engine takes a journal whose first byte is not zero as one to
    // roll back.
    if (n < 0)
        return JournalKind::None;
    if (n == 0 || m[0] == 0)
        return JournalKind::Spent;
    if (n == 8 && std::memcmp(m, OwnJournalMark, 8) == 0)
        return JournalKind::Own;
    if (n == 8 && std::memcmp(m, EngineJournalMagic, 8) == 0)
        return JournalKind::Engine;
    // A file shorter than eight bytes whose first byte is not zero matches neither mark and ends
    // up here.
    return JournalKind::Other;
}

JournalOwner journalWrittenFor(const QString& journal, const QByteArray& first)
{
    const Descriptor fd = Descriptor::forReading(journal);
    if (!fd)
        return JournalOwner::Other;
    int pageSize = 0;
    // The size of `first` is taken as the page size the journal must have.
    const QByteArray kept = keptFirstPage(fd.get(), int(first.size()), pageSize);
    // No page 1 was found. The result is Unknown when the journal's page size still matches,
    // because the interrupted write may not have reached page 1. It is Other when the header was
    // unreadable or its size differs.
    if (kept.isEmpty())
        return pageSize == first.size() ? JournalOwner::Unknown : JournalOwner::Other;
    if (kept == first)
        return JournalOwner::This;
    const auto* f = reinterpret_cast<const unsigned char*>(first.constData());
    const auto* k = reinterpret_cast<const unsigned char*>(kept.constData());
    // Otherwise the journal is this file's only when the first 24 bytes agree and the file's
    // change counter at offset 24 is exactly one above the kept one. Bytes past offset 28 are not
    // compared.
    return std::memcmp(f, k, 24) == 0 && be32(f + 24) == be32(k + 24) + 1 ? JournalOwner::This
                                                                          : JournalOwner::Other;
}

} // namespace bv::db::detail
