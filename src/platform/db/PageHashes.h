#pragma once
// What a file holds, told apart without keeping its bytes: a hash of each of
// its pages (of the page size its database header gives, or of pieces of
// 4 KiB for a file that holds no database).
//
// Internal to platform/db.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bv::db::detail {

struct Account {
    int pageSize = 0; // 0: no database header (an empty file)
    std::int64_t size = 0;
    std::vector<std::uint64_t> pages;
    bool operator==(const Account&) const = default;
};

// A 64-bit hash of one page: meant to tell pages apart, not to resist
// anyone.
std::uint64_t pageHash(const unsigned char* p, std::size_t n);
// The page size a database header gives; 0 for anything else.
int pageSizeOf(const unsigned char* header);
// The first 100 bytes of the file open as `fd` (fewer in a shorter file).
QByteArray headerOf(int fd);
// Hashes every page of the file open as `fd` into `a`, and writes each
// piece read to `copy` when it is not -1, giving the copy that size (false
// when a write fails, errno telling why). False when the file cannot be
// read.
bool account(int fd, Account& a, int copy = -1);

} // namespace bv::db::detail
