#pragma once
// The file operations of an exclusive open (the engine's writes into its
// working file and journal; the working file's own making, flushing,
// exchange and renames; the folder's flush; the leftovers' removal) all
// pass through one counter, where a test makes them fail from the k-th
// call on, as a disk that fills up or fails, or a file system without an
// operation, would.
#include <functional>

namespace bv::db::faults {

enum Op : unsigned {
    Open = 1u << 0,     // a file created or opened for writing, or a folder made
    Write = 1u << 1,    // bytes written
    Truncate = 1u << 2, // a file's size set
    Sync = 1u << 3,     // a file or a folder flushed to the disk
    Exchange = 1u << 4, // two names exchanged in one step
    Rename = 1u << 5,   // a file renamed over another
    Unlink = 1u << 6,   // a name removed
    Link = 1u << 7,     // a second name given to a file
    DiskWrites = Write | Truncate | Sync,
    All = 0xffu,
};

// From the `from`-th call (1: the next) of any operation in `ops` on,
// `count` calls (every one when negative) fail with `error`.
void failFrom(unsigned ops, int from, int error, int count = -1);
// No operation fails any more; the counts start again.
void clear();
// Calls of the operations in `ops` since the last failFrom() or clear().
int calls(unsigned ops);
// Right after the `k`-th call (1: the next) of any operation in `ops` has
// been made, `action` runs once (another program acting at that moment).
void after(unsigned ops, int k, std::function<void()> action);

// Counts a call of `op`: 0, or the error it must fail with.
int injected(Op op);
// A call of `op` was made: runs the action set for it, if any.
void made(Op op);

} // namespace bv::db::faults
