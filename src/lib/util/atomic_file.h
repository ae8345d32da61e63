// Writing a file by name so that it is either replaced whole or left as it
// was: the text goes to a temporary file in the same folder, which is
// flushed, synced and then renamed over the target.
#ifndef RUZODUVUZ_UTIL_ATOMIC_FILE_H
#define RUZODUVUZ_UTIL_ATOMIC_FILE_H

#include <sys/stat.h>

#include <memory>
#include <ostream>
#include <string>

namespace ruzoduvuz {

// One save to one file name. A regular file (or a file that does not exist
// yet) is written through a temporary file; through a symbolic link, the
// link's final target is replaced and the link kept, where the kernel's rule
// for links in shared sticky folders lets the link be followed (refused with
// EACCES otherwise); the replaced file keeps its permissions, and its owner
// and group where the system allows, and its temporary file stays readable
// by its writer alone until written. The stream writes in the classic "C"
// locale. Anything else (a
// device, a pipe, a terminal, or a name that reaches its file through /proc
// such as /dev/stdout) is written in place, as it must be.
//
// Usage: construct, test is_open(), write to stream(), then commit(). A
// writer that is destroyed without a successful commit() removes its
// temporary file, and the target stays as it was.
class atomic_file {
public:
    explicit atomic_file(const char* path);
    ~atomic_file();
    atomic_file(const atomic_file&) = delete;
    atomic_file& operator=(const atomic_file&) = delete;

    // False when the file (or its temporary file) could not be created;
    // reason() then tells why.
    bool is_open() const;

    // Where to write, in a fresh stream state. The stream never fails: the
    // first write error is kept, later writes are dropped, and commit()
    // reports it.
    std::ostream& stream();

    // Flushes, syncs and closes the file and renames the temporary file over
    // the target. True on success; false with reason() set otherwise, the
    // target then being as it was (a file written in place may be cut short).
    bool commit();

    // strerror's text for the first failure, empty while there is none.
    const std::string& reason() const { return reason_; }

private:
    class fd_buffer;

    void fail(int error);
    void discard_temporary();

    struct stat replaced_{};             // the replaced file's status
    bool keep_owner_and_mode_ = false;   // true when there is a file replaced
    std::string target_;     // the file renamed over, empty when writing in place
    std::string temporary_;  // the temporary file, empty when writing in place
    std::string reason_;
    std::unique_ptr<fd_buffer> buffer_;
    std::ostream stream_;
};

}  // namespace ruzoduvuz

#endif
