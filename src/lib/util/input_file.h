// Reading a file by name through a stream that never throws: the file
// streams of the standard library throw std::ios_base::failure out of their
// buffer when the system refuses a read (a folder opened as a file, an I/O
// error), and the readers take characters straight from the buffer.
#ifndef RUZODUVUZ_UTIL_INPUT_FILE_H
#define RUZODUVUZ_UTIL_INPUT_FILE_H

#include <istream>
#include <memory>
#include <string>

namespace ruzoduvuz {

// One file opened for reading. A folder is refused at the opening, as the
// system refuses to read one; a read that fails later ends the stream as the
// end of the file would, and read_error() then tells it. The stream reads in
// the classic "C" locale, can seek when the file can, and has exceptions()
// off. Every opening sets the calling thread's last_load_error() (messages.h):
// the reason of a failed opening, 0 otherwise, then the reason of a failed
// read.
class input_file {
public:
    explicit input_file(const char* path);
    ~input_file();
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;

    // False when the file could not be opened; reason() then tells why.
    bool is_open() const { return buffer_ != nullptr; }
    // The system's error number for the failed opening, or for the first
    // failed read; 0 while there is none.
    int error() const;
    // strerror's text for error(), empty while there is none.
    std::string reason() const;
    // True when a read failed after the opening.
    bool read_error() const;

    std::istream& stream() { return stream_; }

private:
    class fd_reader;

    int open_error_ = 0;
    std::unique_ptr<fd_reader> buffer_;
    std::istream stream_;
};

}  // namespace ruzoduvuz

#endif
