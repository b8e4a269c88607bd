#pragma once
// Where the working files of held files are made: the user's cache folder,
// beside the held file (a hidden name that sync tools leave alone), or, for
// a file only read, the temporary folder. A working file is locked from the
// first moment it exists; the files of a program no longer running are
// removed, whatever their age, by the next opening.
//
// Internal to platform/db.
#include "platform/db/OwnedFiles.h"

#include <QString>
#include <cstdint>
#include <random>
#include <sys/types.h>

namespace bv::db::detail {

std::mt19937_64& randomSource();
QString randomTag();

// The folder of this user's working files, in the cache folder; empty when
// it cannot be made.
QString cacheFolder();
dev_t deviceOf(const QString& folder);
// A working file's name in `folder` begins with this: in the cache folder
// any name; elsewhere one that begins with ".~" and the held file's name.
QString workingPrefix(const QString& folder, const QString& heldName);

// The working files of programs no longer running (no lock on them), and
// the journals and logs the engine made beside them, in every place a
// working file may be: the cache folder, `besideFolder` and the temporary
// folder.
void removeLeftovers(const QString& besideFolder);

// A new working file in `folder` named with `prefix`, with our own lock
// and the engine's; none, with errno set, when it cannot be made.
NewFile createWorking(const QString& folder, const QString& prefix);
// A new file at `path` (no file may be there), with this program's own
// lock from the first moment: a sweep of leftovers leaves it alone while
// this program lives. `mode` is taken as the user's mask allows. None, with
// errno set, when it cannot be made.
NewFile createLocked(const QString& path, mode_t mode = 0600);

} // namespace bv::db::detail
