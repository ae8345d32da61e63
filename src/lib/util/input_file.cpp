#include "util/input_file.h"

#include <ruzoduvuz/messages.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <locale>
#include <streambuf>

namespace ruzoduvuz {

namespace {

// Why the calling thread's last file read by name could not be read.
thread_local int load_error = 0;

}  // namespace

int last_load_error()
{
    return load_error;
}

// A buffered reader over a file descriptor that it owns. Its failures are
// kept, never thrown: a failed read is the end of the stream. One character
// before the read position can always be put back.
class input_file::fd_reader : public std::streambuf {
public:
    fd_reader(int fd, bool seekable) : fd_(fd), seekable_(seekable)
    {
        setg(buffer_ + 1, buffer_ + 1, buffer_ + 1);
    }
    ~fd_reader() override { ::close(fd_); }
    fd_reader(const fd_reader&) = delete;
    fd_reader& operator=(const fd_reader&) = delete;

    int error() const { return error_; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        // The last character read stays in front, for a put-back.
        const bool keep = gptr() > eback();
        if (keep)
            buffer_[0] = gptr()[-1];
        ssize_t n;
        do
            n = ::read(fd_, buffer_ + 1, sizeof buffer_ - 1);
        while (n < 0 && errno == EINTR);
        if (n < 0 && error_ == 0)
            error_ = load_error = errno;
        if (n <= 0) {
            setg(buffer_ + (keep ? 0 : 1), buffer_ + 1, buffer_ + 1);
            return traits_type::eof();
        }
        end_offset_ += n;
        setg(buffer_ + (keep ? 0 : 1), buffer_ + 1, buffer_ + 1 + n);
        return traits_type::to_int_type(*gptr());
    }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override
    {
        const pos_type unknown(off_type(-1));
        if (!seekable_ || !(which & std::ios_base::in))
            return unknown;
        const off_type here = end_offset_ - (egptr() - gptr());
        off_type to = off;
        if (dir == std::ios_base::cur) {
            to += here;
        } else if (dir == std::ios_base::end) {
            struct stat st;
            if (fstat(fd_, &st) != 0)
                return unknown;
            to += st.st_size;
        }
        if (to < 0)
            return unknown;
        const off_type buffered_from = end_offset_ - (egptr() - eback());
        if (to >= buffered_from && to <= end_offset_) {
            setg(eback(), egptr() - (end_offset_ - to), egptr());
            return pos_type(to);
        }
        if (lseek(fd_, to, SEEK_SET) < 0)
            return unknown;
        end_offset_ = to;
        setg(buffer_ + 1, buffer_ + 1, buffer_ + 1);
        return pos_type(to);
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }

private:
    int fd_;
    bool seekable_;
    int error_ = 0;
    off_type end_offset_ = 0;  // the file offset just past the buffered text
    char buffer_[1 << 16];
};

input_file::input_file(const char* path) : stream_(nullptr)
{
    stream_.imbue(std::locale::classic());
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    load_error = 0;
    if (fd < 0) {
        open_error_ = load_error = errno;
        stream_.setstate(std::ios_base::badbit);
        return;
    }
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (!known || S_ISDIR(st.st_mode)) {
        open_error_ = load_error = known ? EISDIR : errno;
        ::close(fd);
        stream_.setstate(std::ios_base::badbit);
        return;
    }
    const bool seekable = S_ISREG(st.st_mode) && lseek(fd, 0, SEEK_CUR) == 0;
    buffer_ = std::make_unique<fd_reader>(fd, seekable);
    stream_.rdbuf(buffer_.get());
}

input_file::~input_file() = default;

int input_file::error() const
{
    if (open_error_ != 0)
        return open_error_;
    return buffer_ ? buffer_->error() : 0;
}

std::string input_file::reason() const
{
    const int e = error();
    return e == 0 ? std::string() : std::strerror(e);
}

bool input_file::read_error() const
{
    return buffer_ && buffer_->error() != 0;
}

}  // namespace ruzoduvuz
