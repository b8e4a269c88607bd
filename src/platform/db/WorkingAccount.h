#pragma once
// What a connection wrote into its working file, as the engine's writes
// tell it: the account the working file must match, page for page, when
// it is put at the held file's name, and the pages written since the last
// publish, kept as written to bring the file that publish displaces up to
// date without reading the file at the name.
//
// Internal to platform/db.
#include "platform/db/PageHashes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace bv::db::detail {

class WorkingAccount {
public:
    using Changes = std::map<std::int64_t, std::vector<unsigned char>>;

    // The working file's pages as written. Not known (`stale()`) once a
    // write was not a whole page (a new page size): the file itself is
    // read then.
    const Account& pages() const { return pages_; }
    bool stale() const { return stale_; }
    // The working file read or copied whole: what it holds now.
    void reset(Account read)
    {
        pages_ = std::move(read);
        stale_ = false;
    }
    // Written by other means than the engine's writes (the engine's own
    // repair of it): read it before it is published.
    void writtenElsewhere();

    // The pages written since the last publish, by page number; none kept
    // (`changesKept()` false) when the writes were not whole pages or too
    // many to keep.
    bool changesKept() const { return changesKept_; }
    const Changes& changes() const { return changes_; }
    // Published: none written since.
    void forgetChanges();

    void wrote(const void* data, int n, std::int64_t offset);
    void truncated(std::int64_t size);

private:
    void dropChanges();

    Account pages_;
    bool stale_ = false;
    Changes changes_;
    std::size_t changedBytes_ = 0;
    bool changesKept_ = true;
};

} // namespace bv::db::detail
