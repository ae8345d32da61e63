// The network file of the 203-120-26 perceptron, read back by the generic
// network's reader.
#include "file_bench.h"
#include "perceptron_case.h"
#include "scratch.h"

#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>

#include <string>

namespace bench {

namespace {

struct network_file {
    static constexpr int precision = 5;  // what save() writes
    std::string path = scratch_file("network.net");
    std::string copy = scratch_file("copy.net");
    ruzoduvuz::mlp<double, double> network{"bench", 3, layer_sizes()};
    ruzoduvuz::net<double, double> loaded;

    network_file()
    {
        set_weights(network, shared_case());
        save(path);
    }
    void save(const std::string& file) const { network.save(file.c_str()); }
    void load()
    {
        quiet_stdout quiet;  // load() reports itself there
        loaded.load(path.c_str());
    }
};

const int registered = register_file_benchmarks<network_file>(
    names::network_load, names::network_parse, names::network_save, names::network_format);

}  // namespace

}  // namespace bench
