#pragma once
// The engine's rollback journals beside a held file: which kind a journal
// is, and whether an engine's journal was written for a given file.
//
// A working file's journal keeps the engine's usual name beside the held
// file, but its first header carries a mark of its own in place of the
// engine's: no engine, this one or another, ever rolls it into the file at
// the name.
//
// Internal to platform/db.
#include <QByteArray>
#include <QString>

namespace bv::db::detail {

inline constexpr unsigned char EngineJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
inline constexpr unsigned char OwnJournalMark[8] = {'B', 'r', 'a', 'v', 'e', 'n', 't', 'o'};

enum class JournalKind {
    None,   // none, or none that can be read
    Spent,  // one the engine never rolls back: empty, or its first byte zero (the
            // engine zeroes the header of the journal it keeps between writes)
    Own,    // a working file's, with our mark
    Engine, // an engine's, to be rolled back
    Other,  // something else under that name
};
JournalKind journalKind(const QString& journal);

// Whether the engine's journal `journal` was written for the file whose
// first page is `first`: the journal keeps that page as it was when the
// interrupted write began. The file's page is still that page (the write
// had not reached it), or the same page one write later (its change
// counter one up). A journal that never kept the first page (a write that
// had not reached it) cannot be told apart that way: rolled back in a copy
// first, its result decides.
enum class JournalOwner { This, Other, Unknown };
JournalOwner journalWrittenFor(const QString& journal, const QByteArray& first);

} // namespace bv::db::detail
