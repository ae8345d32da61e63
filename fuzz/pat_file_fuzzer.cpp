// The SNNS pattern file reader, pat::load(const char*), which takes a file
// name: each input is written to an in-memory file (memfd) that the reader
// opens through /proc/self/fd. After the load, the dump reads every value the
// base claims to hold.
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
    static memory_file made("patterns");
    file = &made;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    file->fill(data, size);
    pat<double> base("", 0, 0, 0);
    base.load(file->name());
    base.aff();
    return 0;
}
