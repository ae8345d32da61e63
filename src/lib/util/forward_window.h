// Reading a stream that cannot seek (a pipe, standard input, a socket) as
// the readers read files: a stream buffer over it that consumes its
// characters one at a time, only as they are read, and keeps the last ones
// read, so that a reader may step back over them, tell its position and name
// the line it stands on.
#ifndef RUZODUVUZ_UTIL_FORWARD_WINDOW_H
#define RUZODUVUZ_UTIL_FORWARD_WINDOW_H

#include <streambuf>
#include <vector>

namespace ruzoduvuz {

class forward_window : public std::streambuf {
public:
    // How far back a reader may always step.
    static constexpr std::streamoff look_back = 32 * 1024;

    // Reads source from its current position on, which counts as offset 0.
    explicit forward_window(std::streambuf* source);
    // Gives characters stepped back over, but not read again, back to the
    // source where it takes them.
    ~forward_window() override;
    forward_window(const forward_window&) = delete;
    forward_window& operator=(const forward_window&) = delete;

    // The number (from 1) of the line that holds offset at, or 0 when at is
    // no longer (or not yet) in the window.
    long long line_at(std::streamoff at) const;

protected:
    int_type underflow() override;
    int_type uflow() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    // Offset of the read position.
    std::streamoff here() const;

    std::streambuf* source_;
    std::vector<char> kept_;       // the last characters taken from source
    std::streamoff kept_from_ = 0;  // offset of kept_[0]
    long long lines_before_ = 1;   // the line of kept_[0]
};

}  // namespace ruzoduvuz

#endif
