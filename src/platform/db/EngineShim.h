#pragma once
// The engine's file system, over the process's default one, with what a
// held file needs (see HeldFile.h): the main database file of a held file
// is opened as its working file, which changes under the engine; the
// engine's locks on it are kept in the connection (the held file's own
// locks keep everyone else out); each write reaches the held file, which
// keeps the pages written; the journal goes wherever the held file's name
// is now, and carries a mark of its own in place of the engine's.
//
// Internal to platform/db.
#include <memory>

struct sqlite3_file;

namespace bv::db::detail {

class HeldFile;

// The name of that file system over the process's default one at the time
// of the call (registered once for each).
const char* heldFilesVfs();

// While one lives, the next main database the engine opens on this thread
// through heldFilesVfs() is `held`'s working file.
class OpenAsHeld {
public:
    explicit OpenAsHeld(std::shared_ptr<HeldFile> held);
    ~OpenAsHeld();
    OpenAsHeld(const OpenAsHeld&) = delete;
    OpenAsHeld& operator=(const OpenAsHeld&) = delete;
};

// The engine's file `f` opened again under `name` (the working file that
// took the place of the one it had): opened first beside the old one, and
// only then is the old one let go. False, with the old one kept, when it
// cannot be opened for what the engine opened it for.
bool reopenEngineFile(sqlite3_file* f, const char* name);

// The errno of the last write, flush or size change of an engine file that
// failed on this thread since the last call (0: none), which forgets it:
// what the engine reports as a bare I/O error may be a full or read-only
// disk.
int takeFailedWrite();

} // namespace bv::db::detail
