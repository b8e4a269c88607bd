// Calls that change files made outside the seam, beside forms that are no
// such call.
namespace bv::db::detail {

int unlink(const char* path);

int usa(const char* path, int fd, QFile& arquivo, std::vector<QString>& nomes, sqlite3_file* f)
{
    // ::unlink(path) in a comment is no call, nor is one in a literal.
    const char* texto = "::rename(path, path)";
    ::unlink(path);
    unlink(path);
    sys::unlink(path);
    std::remove(path);
    std::remove(nomes.begin(), nomes.end(), QString());
    QFile::remove(QString::fromUtf8(texto));
    QFile::exists(QString::fromUtf8(texto));
    sys::fsync(fd);
    ::fsync(fd);
    ::open(path, O_RDONLY | O_CLOEXEC);
    ::open(path, O_RDWR | O_CLOEXEC);
    ::open(path, O_RDWR | O_CREAT | O_TRUNC, 0600);
    sys::open(path, O_RDWR | O_CREAT, 0600);
    std::fopen(path, "rb");
    fopen(path, "a");
    QDir().mkpath(QString());
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write("x");
    f->pMethods->xWrite(f, texto, 1, 0);
    std::filesystem::rename(path, path);
    QTemporaryFile temporario;
    return pwrite(fd, texto, 1, 0);
}

} // namespace bv::db::detail
