// The perceptron's reader, mlp::load(istream&): the network file reader
// followed by the layer sort. A successful load must leave layers that cover
// every unit once, and links that only run from a unit to a later one, which
// is the order the one-pass propagation relies on.
#include "discard.h"
#include "network_checks.h"

#include <ruzoduvuz/mlp.h>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

namespace {

void check_layers(const mlp<double, double>& m) {
    if (m.nu() == 0) return;  // no units: no layer table either
    if (m.nc() <= 0 || m.couch() == nullptr) broken("units without layers");
    long covered = 0;
    for (int k = 0; k < m.nc(); ++k) {
        if (m.couch()[k] <= 0) broken("empty layer");
        covered += m.couch()[k];
    }
    if (covered != m.nu()) broken("layers do not cover the units");
    for (int k = 0; k < m.nac(); ++k) {
        const neur_link<double>& list = m.l()[k];
        for (int e = 0; e < list.nl(); ++e)
            if (list.le()[e].org() >= list.ta()) broken("link against the layer order");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cout.rdbuf(discard());
    std::cerr.rdbuf(discard());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    mlp<double, double> perceptron;
    const int status = perceptron.load(file);
    check_references(perceptron);
    if (status == 0) {
        check_counts(perceptron);
        check_layers(perceptron);
    }
    std::ostream out(discard());
    perceptron.save(out);
    return 0;
}
