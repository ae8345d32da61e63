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
#include <locale>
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

// The kernel's rule for links in sticky folders that every user may write
// (fs.protected_symlinks), applied whatever the system's setting: such a
// link is followed only when it belongs to the one who follows it or to the
// folder's owner, so that a link planted in /tmp by another user never
// leads a save to that user's choice of file.
bool may_follow(const std::string& folder, const struct stat& link)
{
    struct stat st;
    if (stat(folder.c_str(), &st) != 0)
        return false;
    const bool shared_sticky = (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH);
    return !shared_sticky || link.st_uid == geteuid() || link.st_uid == st.st_uid;
}

// Where a save to path should go. Follows symbolic links one by one to the
// file they name, where the kernel would follow them; a link kept in /proc
// (the links of /dev/stdout and /proc/self/fd) names an open file rather
// than a place, so it is written in place, as is anything that is not a
// regular file.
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
        if (!may_follow(folder, st)) {
            d.how = destination::error;
            d.error_number = EACCES;
            return d;
        }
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
        // then the new file is ours, in the file's group where we may set
        // it (a member of the group may), and without the set-id bits,
        // which belonged to the old owner.
        mode_t mode = st.st_mode & 07777;
        if (error_ == 0 && fchown(fd_, st.st_uid, st.st_gid) != 0) {
            if (errno != EPERM)
                error_ = errno;
            else if (fchown(fd_, static_cast<uid_t>(-1), st.st_gid) != 0 && errno != EPERM)
                error_ = errno;
            mode &= ~mode_t(06000);
        }
        // Called after the last write, which would clear the set-id bits
        // of a writer without privileges.
        if (error_ == 0 && fchmod(fd_, mode) != 0)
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
    char buffer_[1 << 16];
};

atomic_file::atomic_file(const char* path) : stream_(nullptr)
{
    stream_.imbue(std::locale::classic());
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
            // A new file gets 0666 under the umask, as with any new file. A
            // replaced file's content may be meant for fewer readers: its
            // temporary stays ours alone until written, then takes the
            // file's owner and mode (commit).
            const mode_t mode = d.exists ? 0600 : 0666;
            fd = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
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
    if (d.exists && d.how == destination::replace) {
        replaced_ = d.existing;
        keep_owner_and_mode_ = true;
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
    if (!buffer_->drain() ||
        (keep_owner_and_mode_ && !buffer_->set_owner_and_mode(replaced_)) ||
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
