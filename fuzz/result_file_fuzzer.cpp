// The SNNS result file reader, pat::load_results(const char*), which takes a
// file name: each input is written to an in-memory file (memfd) that the
// reader opens through /proc/self/fd, for the network's outputs or (inputs
// of odd length) the teaching outputs. The dump then reads every value.
#include "discard.h"

#include <ruzoduvuz/pat.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int file_descriptor = -1;
std::string file_name;

// Replaces the whole content of the memory file by the input.
void fill(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(file_descriptor, 0) != 0) std::abort();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(file_descriptor, data + done, size - done,
                                 static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cout.rdbuf(discard());
    file_descriptor = memfd_create("results", MFD_CLOEXEC);
    if (file_descriptor < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    file_name = "/proc/self/fd/" + std::to_string(file_descriptor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fill(data, size);
    pat<double> base("", 0, 0, 0);
    base.load_results(file_name.c_str(), size % 2 == 1);
    base.aff();
    return 0;
}
