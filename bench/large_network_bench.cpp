// A network file of 50,000 units in layers of 100, each unit past the first
// layer fed by 10 units of the layer before: read by the generic network
// beside a pattern file of the same size in bytes read by the pattern base,
// and read by the layered perceptron with its units numbered last layer
// first, so that the layer sort moves every unit.
#include "names.h"
#include "rate.h"
#include "scratch.h"

#include <benchmark/benchmark.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

namespace {

constexpr int layer_size = 100;
constexpr int n_layers = 500;
constexpr int n_units = layer_size * n_layers;
constexpr int fan_in = 10;

// The network, its units numbered layer after layer or last layer first.
ruzoduvuz::net<double, double> make_network(bool reversed)
{
    auto number = [reversed](int layer, int a) {
        return (reversed ? n_layers - 1 - layer : layer) * layer_size + a;
    };
    std::vector<int> ta, count;
    std::vector<std::vector<int>> origins;
    for (int l = 1; l < n_layers; ++l) {
        for (int a = 0; a < layer_size; ++a) {
            std::vector<int> from;
            for (int j = 0; j < fan_in; ++j) from.push_back(number(l - 1, (a + 7 * j) % layer_size));
            ta.push_back(number(l, a));
            count.push_back(fan_in);
            origins.push_back(std::move(from));
        }
    }
    std::vector<int*> org;
    for (auto& o : origins) org.push_back(o.data());
    const int links = static_cast<int>(ta.size()) * fan_in;
    ruzoduvuz::net<double, double> r("large", n_units, links, static_cast<int>(ta.size()),
                                     layer_size, layer_size, n_units - layer_size, ta.data(),
                                     count.data(), org.data());
    for (int l = 0; l < n_layers; ++l)
        for (int a = 0; a < layer_size; ++a)
            r.u()[number(l, a)].set_t(l == 0 ? 0 : l == n_layers - 1 ? 2 : 1);
    for (int k = 0; k < r.nac(); ++k)
        for (int j = 0; j < fan_in; ++j) r.l()[k].le()[j].set_w(0.001 * ((k * 31 + j * 17) % 2000) - 1);
    return r;
}

struct large_files {
    std::string network = scratch_file("large.net");
    std::string reversed = scratch_file("large_reversed.net");
    std::string patterns = scratch_file("large.pat");

    large_files()
    {
        quiet_stdout quiet;
        make_network(false).save(network.c_str());
        make_network(true).save(reversed.c_str());
        // Patterns of 110 values in [0, 1), as many as make the file as long
        // as the network's.
        const auto wanted = std::filesystem::file_size(network);
        ruzoduvuz::pat<double> sample("sample", 100, 100, 10);
        fill(sample);
        sample.save(patterns.c_str());
        const auto per_pattern = std::filesystem::file_size(patterns) / 100;
        ruzoduvuz::pat<double> base("large", static_cast<int>(wanted / per_pattern), 100, 10);
        fill(base);
        base.save(patterns.c_str());
    }

    static void fill(ruzoduvuz::pat<double>& p)
    {
        for (int q = 0; q < p.np(); ++q) {
            for (int i = 0; i < p.ni(); ++i) p.vi()[q][i] = ((q * 131 + i * 71) % 1000) / 1000.0;
            for (int o = 0; o < p.no(); ++o) p.vo()[q][o] = ((q * 37 + o * 11) % 1000) / 1000.0;
        }
    }
};

const large_files& files()
{
    static const large_files f;
    return f;
}

template <class Loaded>
void load(benchmark::State& state, const std::string& file)
{
    Loaded loaded;
    for (auto _ : state) {
        quiet_stdout quiet;
        if (loaded.load(file.c_str()) != 0) {
            state.SkipWithError("the file did not load");
            break;
        }
    }
    set_rate(state, names::megabytes, 1e-6 * static_cast<double>(std::filesystem::file_size(file)));
}

struct loaded_base : ruzoduvuz::pat<double> {
    loaded_base() : ruzoduvuz::pat<double>("loaded", 0, 0, 0) {}
};

void network_load(benchmark::State& state) { load<ruzoduvuz::net<double, double>>(state, files().network); }
void pattern_load(benchmark::State& state) { load<loaded_base>(state, files().patterns); }
void reversed_mlp_load(benchmark::State& state) { load<ruzoduvuz::mlp<double, double>>(state, files().reversed); }

BENCHMARK(network_load)->Name(names::large_network_load)->Unit(benchmark::kMillisecond);
BENCHMARK(pattern_load)->Name(names::large_pattern_load)->Unit(benchmark::kMillisecond);
BENCHMARK(reversed_mlp_load)->Name(names::large_mlp_load)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
