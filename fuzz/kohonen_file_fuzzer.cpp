// The map reader, operator>>(istream&, Kohonen&). A malformed map ends the
// process with exit(1), so every input runs in a forked child first (see
// child_run.cpp): exit(1) there is a clean refusal, while a signal, a
// sanitizer report or a hang is a finding. A map read to the end of its
// values is written out again, which walks every code vector it holds.
#include "child_run.h"
#include "discard.h"

#include <ruzoduvuz/kohonen.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

void read_map(const std::string& text) {
    std::istringstream file(text);
    Kohonen map(1, 1);
    if (file >> map) {
        std::ostream out(discard());
        out << map;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cout.rdbuf(discard());
    std::cerr.rdbuf(discard());
    prepare_child_runs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    switch (run_in_child(read_map, text)) {
    case child_end::refused:
        break;
    case child_end::returned:
        read_map(text);
        break;
    case child_end::failed:
        read_map(text);  // reports the fault here, if it happens again
        std::fputs("the map reader failed in a child process only\n", stderr);
        std::abort();
    }
    return 0;
}
