// The seam itself makes the calls.
namespace bv::db::detail::sys {

int unlink(const char* path)
{
    return ::unlink(path);
}

int fsync(int fd)
{
    return ::fsync(fd);
}

} // namespace bv::db::detail::sys
