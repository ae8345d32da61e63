// Recovering the layers of a random layered graph of 3,000 units stored in a
// random order: ten layers of 300 units, each unit past the first layer fed
// by 8 units of the layer before it and 2 of any earlier layer.
#include "names.h"

#include <benchmark/benchmark.h>
#include <ruzoduvuz/mlp.h>

#include <algorithm>
#include <random>
#include <vector>

namespace bench {

namespace {

constexpr int n_layers = 10;
constexpr int layer_size = 300;
constexpr int n_units = n_layers * layer_size;
constexpr int from_previous = 8;
constexpr int from_earlier = 2;

ruzoduvuz::mlp<double, double> make_graph()
{
    std::mt19937 gen(31337);
    // number[l * layer_size + a]: where unit a of layer l is stored.
    std::vector<int> number(n_units);
    for (int k = 0; k < n_units; ++k) number[k] = k;
    std::shuffle(number.begin(), number.end(), gen);

    std::vector<int> targets, counts;
    std::vector<std::vector<int>> origins;
    for (int l = 1; l < n_layers; ++l) {
        std::uniform_int_distribution<int> previous(0, layer_size - 1);
        std::uniform_int_distribution<int> earlier(0, (l - 1) * layer_size - 1);
        for (int a = 0; a < layer_size; ++a) {
            std::vector<int> from;
            while (static_cast<int>(from.size()) < from_previous + (l > 1 ? from_earlier : 0)) {
                const bool near = static_cast<int>(from.size()) < from_previous || l == 1;
                const int o = near ? number[(l - 1) * layer_size + previous(gen)]
                                   : number[earlier(gen)];
                if (std::find(from.begin(), from.end(), o) == from.end()) from.push_back(o);
            }
            targets.push_back(number[l * layer_size + a]);
            counts.push_back(static_cast<int>(from.size()));
            origins.push_back(std::move(from));
        }
    }
    std::vector<int*> origin_rows;
    int links = 0;
    for (auto& row : origins) {
        origin_rows.push_back(row.data());
        links += static_cast<int>(row.size());
    }

    ruzoduvuz::mlp<double, double> graph;
    graph.init("graph", n_units, links, static_cast<int>(targets.size()), layer_size, layer_size,
               0, targets.data(), counts.data(), origin_rows.data());
    for (int l = 0; l < n_layers; ++l)
        for (int a = 0; a < layer_size; ++a)
            graph.u()[number[l * layer_size + a]].set_t(l == 0 ? 0 : l == n_layers - 1 ? 2 : 1);
    return graph;
}

void sort_layers(benchmark::State& state)
{
    const ruzoduvuz::mlp<double, double> graph = make_graph();
    ruzoduvuz::mlp<double, double> work;
    for (auto _ : state) {
        state.PauseTiming();
        work = graph;
        state.ResumeTiming();
        if (work.trie() != 0 || work.nc() != n_layers) {
            state.SkipWithError("trie did not find the ten layers");
            break;
        }
    }
}

BENCHMARK(sort_layers)->Name(names::trie)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
