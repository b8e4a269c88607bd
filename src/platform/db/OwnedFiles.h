#pragma once
// Small owners of what the file layer opens and makes: a descriptor, a file
// made under a name of its own (the name goes with it unless it is kept),
// and a file name as the engine's file system takes names. Each lets go of
// what it holds with its owner, on every way out, as the engine's C++
// wrappers own their handles.
//
// Internal to platform/db.
#include <QString>
#include <utility>

namespace bv::db::detail {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    Descriptor(Descriptor&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& o) noexcept
    {
        if (this != &o)
            reset(std::exchange(o.fd_, -1));
        return *this;
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    // Opens `path` to read it (not counted by the seam); none on failure.
    static Descriptor forReading(const QString& path, int flags = 0);

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes the one held and holds `fd`.
    void reset(int fd = -1) noexcept;
    // Closes it now: whether the system took everything written.
    bool close();
    void swap(Descriptor& o) noexcept { std::swap(fd_, o.fd_); }

private:
    int fd_ = -1;
};

// A file this process made under a name of its own. The name is removed
// with its owner, when it still names this very file (another file may have
// taken it since), unless the file was kept.
class NewFile {
public:
    NewFile() = default;
    NewFile(Descriptor fd, QString path) noexcept : fd_(std::move(fd)), path_(std::move(path)) {}
    NewFile(NewFile&& o) noexcept : fd_(std::move(o.fd_)), path_(std::move(o.path_)) {}
    NewFile& operator=(NewFile&& o) noexcept;
    ~NewFile() { discard(); }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int fd() const { return fd_.get(); }
    const QString& path() const { return path_; }
    explicit operator bool() const { return bool(fd_); }
    // The file open under the name: an exchange of two names may put
    // another file there.
    Descriptor& descriptor() { return fd_; }
    // The file stays under its name, no longer this owner's.
    void keep();
    // The name goes, when it still names this file; the file is closed.
    void discard() noexcept;

private:
    Descriptor fd_;
    QString path_;
};

// A file's name as the engine's file system takes names, with the names of
// its journal and log after it; freed with its owner.
class EngineName {
public:
    EngineName() = default;
    explicit EngineName(const QString& path);
    EngineName(EngineName&& o) noexcept : name_(std::exchange(o.name_, nullptr)) {}
    EngineName& operator=(EngineName&& o) noexcept;
    ~EngineName();
    EngineName(const EngineName&) = delete;
    EngineName& operator=(const EngineName&) = delete;

    const char* get() const { return name_; }

private:
    const char* name_ = nullptr;
};

} // namespace bv::db::detail
