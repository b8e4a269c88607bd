/*
 * Implements the owners declared beside it. Each releases a descriptor, a made file's name or an
 * engine file name once, and a move hands ownership over and leaves the source empty.
 */
#include "platform/db/OwnedFiles.h"

#include "platform/db/SystemCalls.h"

#include <QFile>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace bv::db::detail {

Descriptor Descriptor::forReading(const QString& path, int flags)
{
    return Descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags));
}

void Descriptor::reset(int fd) noexcept
{
    // Resetting to the descriptor already held does not close it.
    if (fd_ >= 0 && fd_ != fd)
        ::close(fd_);
    fd_ = fd;
}

bool Descriptor::close()
{
    const int fd = std::exchange(fd_, -1);
    // Holding nothing counts as a successful close.
    return fd < 0 || ::close(fd) == 0;
}

NewFile& NewFile::operator=(NewFile&& o) noexcept
{
    if (this != &o) {
        // The file this owner held loses its name first, as it would on destruction.
        discard();
        fd_ = std::move(o.fd_);
        path_ = std::move(o.path_);
    }
    return *this;
}

void NewFile::keep()
{
    // The path is cleared before the descriptor closes, so nothing afterwards removes the name.
    path_.clear();
    fd_.reset();
}

void NewFile::discard() noexcept
{
    // The name is unlinked only while it still leads to this file's device and inode.
    if (fd_ && !path_.isEmpty() && names(path_, fd_.get()))
        sys::unlink(QFile::encodeName(path_).constData());
    fd_.reset();
    path_.clear();
}

EngineName::EngineName(const QString& path)
{
    const QByteArray n = QFile::encodeName(path);
    // One name allocated by the engine, with the -journal and -wal names stored after it, as
    // sqlite3_create_filename lays them out.
    name_ = sqlite3_create_filename(n.constData(), (n + "-journal").constData(), (n + "-wal").constData(), 0,
                                    nullptr);
}

EngineName& EngineName::operator=(EngineName&& o) noexcept
{
    if (this != &o) {
        sqlite3_free_filename(name_);
        name_ = std::exchange(o.name_, nullptr);
    }
    return *this;
}

EngineName::~EngineName()
{
    sqlite3_free_filename(name_);
}

} // namespace bv::db::detail
