// An in-memory file (memfd) for the fuzz targets of readers that take a file
// name: each input replaces its content, and the reader opens it through
// /proc/self/fd.
#ifndef RUZODUVUZ_FUZZ_MEMORY_FILE_H
#define RUZODUVUZ_FUZZ_MEMORY_FILE_H

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class memory_file {
public:
    explicit memory_file(const char* label) : fd_(memfd_create(label, MFD_CLOEXEC)) {
        if (fd_ < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        name_ = "/proc/self/fd/" + std::to_string(fd_);
    }

    // Replaces the whole content of the file by the input.
    void fill(const std::uint8_t* data, std::size_t size) const {
        if (ftruncate(fd_, 0) != 0) std::abort();
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) std::abort();
            done += static_cast<std::size_t>(n);
        }
    }

    const char* name() const { return name_.c_str(); }

private:
    int fd_;
    std::string name_;
};

#endif
