#include "util/atomic_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <streambuf>

namespace ruzoduvuz {

namespace {

const int max_link_hops = 40;  // as the kernel's own limit on symbolic links

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool on_proc(const std::string& path)
{
    struct statfs fs;
    return statfs(path.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// Where a save to path should go. Follows symbolic links one by one to the
// file they name; a link kept in /proc (the links of /dev/stdout and
// /proc/self/fd) names an open file rather than a place, so it is written in
// place, as is anything that is not a regular file.
struct destination {
    enum { replace, in_place, error } how;
    std::string file;        // replace: the name to rename over
    struct stat existing{};  // replace: the file's status, when it exists
    bool exists = false;
    int error_number = 0;
};

destination find_destination(const char* path)
{
    destination d;
    std::string p = path;
    if (p.empty()) {
        d.how = destination::error;
        d.error_number = ENOENT;
        return d;
    }
    for (int hop = 0; hop < max_link_hops; ++hop) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                d.how = destination::error;
                d.error_number = errno;
                return d;
            }
            d.how = destination::replace;  // a new file, or a dangling link's target
            d.file = p;
            return d;
        }
        if (!S_ISLNK(st.st_mode)) {
            // A file that may not be written is not replaced either.
            if (S_ISREG(st.st_mode) && faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0) {
                d.how = destination::error;
                d.error_number = errno;
                return d;
            }
            d.how = S_ISREG(st.st_mode) ? destination::replace : destination::in_place;
            d.file = p;
            d.existing = st;
            d.exists = true;
            return d;
        }
        const std::string folder = folder_of(p);
        if (on_proc(folder)) {
            d.how = destination::in_place;
            return d;
        }
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(p.c_str(), &link[0], link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            d.how = destination::error;
            d.error_number = n < 0 ? errno : ENAMETOOLONG;
            return d;
        }
        link.resize(static_cast<std::size_t>(n));
        p = link[0] == '/' ? link : folder + "/" + link;
    }
    d.how = destination::error;
    d.error_number = ELOOP;
    return d;
}

// A name beside target that nothing else uses yet: hidden, with the target's
// name (cut to leave room) and a suffix made of the process, a counter and
// the clock, so that it draws nothing from the library's generators.
std::string temporary_name(const std::string& target, unsigned attempt)
{
    static std::atomic<unsigned> counter{0};
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.%lx.%u.tmp", static_cast<long>(getpid()),
                  counter++, static_cast<unsigned long>(now.tv_nsec), attempt);
    const std::string base = base_of(target).substr(0, 160);
    return folder_of(target) + "/." + base + suffix;
}

bool write_all(int fd, const char* data, std::size_t size, int& error)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// A stream buffer over a file descriptor that keeps the first write error
// instead of failing the stream, and owns the descriptor.
class atomic_file::fd_buffer : public std::streambuf {
public:
    explicit fd_buffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~fd_buffer() override { close(); }

    int error() const { return error_; }

    // Writes what is buffered; false once a write has failed.
    bool drain()
    {
        const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
        setp(buffer_, buffer_ + sizeof buffer_);
        if (error_ == 0 && size > 0)
            write_all(fd_, buffer_, size, error_);
        return error_ == 0;
    }

    // Closes the descriptor once; false when the system reports an error.
    bool close()
    {
        if (fd_ < 0)
            return true;
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && error_ == 0 && errno != EINTR)
            error_ = errno;
        return error_ == 0;
    }

    bool sync_to_disk()
    {
        if (error_ == 0 && fsync(fd_) != 0)
            error_ = errno;
        return error_ == 0;
    }

    bool set_owner_and_mode(const struct stat& st)
    {
        // The owner goes first, as changing it may clear the set-id bits.
        // Only a privileged process may give a file away (EPERM otherwise):
        // then the new file is ours.
        const bool owner_kept = fchown(fd_, st.st_uid, st.st_gid) == 0;
        if (!owner_kept && errno != EPERM)
            error_ = errno;
        if (error_ == 0 && fchmod(fd_, st.st_mode & 07777) != 0)
            error_ = errno;
        // Writing clears the set-id bits of a file unless the writer is
        // privileged: they are set again after the last write, on a file
        // that has kept the old owner and group.
        if (owner_kept && (st.st_mode & 06000) != 0)
            set_id_mode_ = st.st_mode & 07777;
        return error_ == 0;
    }

    // After the last write: the set-id bits that writing cleared, if any.
    bool restore_set_id_bits()
    {
        if (error_ == 0 && set_id_mode_ != 0 && fchmod(fd_, set_id_mode_) != 0)
            error_ = errno;
        return error_ == 0;
    }

protected:
    int_type overflow(int_type c) override
    {
        drain();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (n <= epptr() - pptr()) {
            std::memcpy(pptr(), s, static_cast<std::size_t>(n));
            pbump(static_cast<int>(n));
            return n;
        }
        drain();
        if (error_ == 0)
            write_all(fd_, s, static_cast<std::size_t>(n), error_);
        return n;
    }

    int sync() override
    {
        drain();
        return 0;
    }

private:
    int fd_;
    int error_ = 0;
    mode_t set_id_mode_ = 0;  // the mode to set after the last write, 0 for none
    char buffer_[1 << 16];
};

atomic_file::atomic_file(const char* path) : stream_(nullptr)
{
    const destination d = find_destination(path);
    if (d.how == destination::error) {
        fail(d.error_number);
        return;
    }

    int fd = -1;
    if (d.how == destination::in_place) {
        fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else {
        for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
            temporary_ = temporary_name(d.file, attempt);
            // 0666 under the umask, as a new file gets; a replaced file's own
            // mode is set below.
            fd = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd >= 0)
            target_ = d.file;
        else
            temporary_.clear();
    }
    if (fd < 0) {
        fail(errno);
        return;
    }

    buffer_ = std::make_unique<fd_buffer>(fd);
    stream_.rdbuf(buffer_.get());
    if (d.exists && d.how == destination::replace && !buffer_->set_owner_and_mode(d.existing)) {
        fail(buffer_->error());
        discard_temporary();
    }
}

atomic_file::~atomic_file()
{
    discard_temporary();
}

bool atomic_file::is_open() const
{
    return buffer_ != nullptr && reason_.empty();
}

std::ostream& atomic_file::stream()
{
    return stream_;
}

bool atomic_file::commit()
{
    if (!is_open())
        return false;
    const bool replacing = !temporary_.empty();
    if (!buffer_->drain() || !buffer_->restore_set_id_bits() ||
        (replacing && !buffer_->sync_to_disk()) || !buffer_->close()) {
        fail(buffer_->error());
        discard_temporary();
        return false;
    }
    if (!replacing)
        return true;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(errno);
        discard_temporary();
        return false;
    }
    temporary_.clear();

    // Make the rename itself durable; a folder that cannot be synced (some
    // file systems refuse) does not undo a save that has taken place.
    const int folder = open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
    return true;
}

void atomic_file::fail(int error)
{
    if (reason_.empty())
        reason_ = std::strerror(error);
}

void atomic_file::discard_temporary()
{
    if (buffer_)
        buffer_->close();
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace ruzoduvuz
