// The SNNS result file reader, pat::load_results(const char*), which takes a
// file name: each input is written to an in-memory file (memfd) that the
// reader opens through /proc/self/fd, for the network's outputs or (inputs
// of odd length) the teaching outputs. The dump then reads every value.
#include "discard.h"
#include "memory_file.h"

#include <ruzoduvuz/pat.h>

#include <cstddef>
#include <cstdint>
#include <iostream>

namespace {

memory_file* file = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cout.rdbuf(discard());
    static memory_file made("results");
    file = &made;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    file->fill(data, size);
    pat<double> base("", 0, 0, 0);
    base.load_results(file->name(), size % 2 == 1);
    base.aff();
    return 0;
}
