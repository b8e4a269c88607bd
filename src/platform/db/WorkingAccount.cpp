#include "platform/db/WorkingAccount.h"

#include <algorithm>

namespace bv::db::detail {

namespace {

// How many bytes of written pages are kept from one publish to the next:
// past that, the next working file is a copy made before the publish.
constexpr std::size_t KeptChanges = std::size_t(64) << 20;

} // namespace

void WorkingAccount::writtenElsewhere()
{
    stale_ = true;
    dropChanges();
}

void WorkingAccount::forgetChanges()
{
    changes_.clear();
    changedBytes_ = 0;
    changesKept_ = true;
}

void WorkingAccount::dropChanges()
{
    changes_.clear();
    changedBytes_ = 0;
    changesKept_ = false;
}

void WorkingAccount::wrote(const void* data, int n, std::int64_t offset)
{
    const int ps = pages_.pageSize;
    const auto* p = static_cast<const unsigned char*>(data);
    // Whole pages only; anything else (a new page size) is read from the
    // working file before it is put at the name.
    if (ps == 0 || n != ps || offset % ps != 0 || (offset == 0 && pageSizeOf(p) != ps)) {
        writtenElsewhere();
        return;
    }
    const auto k = static_cast<std::size_t>(offset / ps);
    if (pages_.pages.size() <= k) {
        const std::vector<unsigned char> zeros(static_cast<std::size_t>(ps), 0);
        pages_.pages.resize(k + 1, pageHash(zeros.data(), zeros.size()));
    }
    pages_.pages[k] = pageHash(p, static_cast<std::size_t>(n));
    pages_.size = std::max(pages_.size, offset + n);
    if (!changesKept_)
        return;
    auto& kept = changes_[std::int64_t(k)];
    if (kept.empty())
        changedBytes_ += std::size_t(n);
    kept.assign(p, p + n);
    if (changedBytes_ > KeptChanges)
        dropChanges();
}

void WorkingAccount::truncated(std::int64_t size)
{
    const int ps = pages_.pageSize;
    if (ps == 0 || size % ps != 0) {
        writtenElsewhere();
        return;
    }
    pages_.size = size;
    if (pages_.pages.size() > static_cast<std::size_t>(size / ps))
        pages_.pages.resize(static_cast<std::size_t>(size / ps));
    for (auto it = changes_.lower_bound(size / ps); it != changes_.end();) {
        changedBytes_ -= it->second.size();
        it = changes_.erase(it);
    }
}

} // namespace bv::db::detail
