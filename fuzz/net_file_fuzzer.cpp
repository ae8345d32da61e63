// The SNNS network file reader, net::load(istream&), on arbitrary text. After
// it returns, the network must refer only to units it holds (and count what it
// holds, when the load succeeded); writing it out walks every unit and list it
// claims to have.
#include "discard.h"
#include "network_checks.h"

#include <ruzoduvuz/net.h>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cout.rdbuf(discard());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    net<double, double> network;
    const int status = network.load(file);
    check_references(network);
    if (status == 0) check_counts(network);
    std::ostream out(discard());
    network.save(out);
    return 0;
}
