#pragma once
// A folder with no room left, for this program: every write of it into a
// file in that folder or below it (named or without a name) fails with ENOSPC, as on a
// full disk. The copy a program keeps of an open database while it works
// is made in such a folder. The write functions of the C library are taken
// over for the whole test program (an executable's own definitions come
// first); any other file is written as usual, and other programs write as
// usual. Include this header in one source file per program.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

class CopiaSemEspaco {
public:
    // Files in `pasta` (its links resolved) get no more room.
    static void enche(const QString& pasta)
    {
        const std::lock_guard<std::mutex> trava(mutex());
        const QString real = QFileInfo(pasta).canonicalFilePath();
        cheias() << QFile::encodeName(real.isEmpty() ? pasta : real) + '/';
        s_ativo = true;
    }
    // The first `bytes` still go in, the rest finds the folders full: a
    // folder that fills up while a copy is written.
    static void depoisDe(std::int64_t bytes) { s_folga = bytes; }
    static void esvazia()
    {
        const std::lock_guard<std::mutex> trava(mutex());
        cheias().clear();
        s_ativo = false;
        s_folga = 0;
    }
    // How many writes found no room since the last esvazia().
    static int recusadas() { return s_recusadas; }

    // Whether a write of `n` bytes to `fd` finds no room.
    static bool semEspaco(int fd, std::size_t n)
    {
        if (!s_ativo)
            return false;
        char caminho[4096];
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
        const ssize_t t = ::readlink(proc.constData(), caminho, sizeof caminho - 1);
        if (t <= 0)
            return false;
        const QByteArray alvo(caminho, t);
        const std::lock_guard<std::mutex> trava(mutex());
        for (const QByteArray& c : cheias())
            if (alvo.startsWith(c)) {
                if (s_folga >= static_cast<std::int64_t>(n)) {
                    s_folga -= static_cast<std::int64_t>(n);
                    return false;
                }
                ++s_recusadas;
                return true;
            }
        return false;
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static QList<QByteArray>& cheias()
    {
        static QList<QByteArray> c;
        return c;
    }
    static inline std::atomic<bool> s_ativo{false};
    static inline std::atomic<std::int64_t> s_folga{0};
    static inline std::atomic<int> s_recusadas{0};
};

namespace copia_sem_espaco {
template <typename F> F real(const char* nome)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}
} // namespace copia_sem_espaco

extern "C" {

ssize_t pwrite(int fd, const void* dados, size_t n, off_t onde)
{
    static const auto f = copia_sem_espaco::real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (CopiaSemEspaco::semEspaco(fd, n)) {
        errno = ENOSPC;
        return -1;
    }
    return f(fd, dados, n, onde);
}

ssize_t pwrite64(int fd, const void* dados, size_t n, off64_t onde)
{
    static const auto f = copia_sem_espaco::real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (CopiaSemEspaco::semEspaco(fd, n)) {
        errno = ENOSPC;
        return -1;
    }
    return f(fd, dados, n, onde);
}

ssize_t write(int fd, const void* dados, size_t n)
{
    static const auto f = copia_sem_espaco::real<ssize_t (*)(int, const void*, size_t)>("write");
    if (CopiaSemEspaco::semEspaco(fd, n)) {
        errno = ENOSPC;
        return -1;
    }
    return f(fd, dados, n);
}

} // extern "C"
