// Learning steps and winner searches of a 20 x 20 map of 16-component code
// vectors, beside the reference loops (in both flavours) on the same code
// vectors and inputs: one code vector after the other in rows, and side by
// side in a matrix stored by columns.
#include "kohonen_reference.h"
#include "level.h"
#include "names.h"
#include "rate.h"

#include <ruzoduvuz/kohonen.h>

#include <random>
#include <vector>

namespace bench {

namespace {

using ruzoduvuz::Kohonen;
using ruzoduvuz::VectCode;

// With two map dimensions this gives 20 x 20 = 400 code vectors.
constexpr int map_side = 20;
constexpr int components = 16;
constexpr int n_samples = 1024;  // a power of two, cycled through

std::vector<std::vector<double>> make_samples()
{
    // Every benchmark calls this with the same fixed seed, so the library and both reference
    // flavours see identical inputs in the same order.
    std::mt19937 gen(4711);
    std::uniform_real_distribution<double> value(0, 1);
    std::vector<std::vector<double>> samples(n_samples, std::vector<double>(components));
    for (auto& s : samples)
        for (double& x : s) x = value(gen);
    return samples;
}

Kohonen make_map()
{
    Kohonen map(2, components);
    map.CreateUniformVC(map_side, 0, 1);
    return map;
}

// A reference (Reference<F>) on copies of the map's coordinates and
// components, rows by code vector.
template <class Reference>
Reference reference_of(const Kohonen& map)
{
    std::vector<double> coords, vects;
    for (const VectCode* v : map.VectCodes) {
        coords.insert(coords.end(), v->Coord.begin(), v->Coord.end());
        vects.insert(vects.end(), v->Vect.begin(), v->Vect.end());
    }
    return Reference(static_cast<int>(map.NDim), static_cast<int>(map.NCDim), std::move(coords),
                     std::move(vects), map.LearnRay, map.LearnFactor);
}

void learn(benchmark::State& state)
{
    const auto samples = make_samples();
    Kohonen map = make_map();
    unsigned i = 0;
    // Learn takes a pointer to the whole vector, while the reference takes its raw data. The map
    // keeps its changes, so each step works on the code vectors left by the last one. The unsigned
    // counter may wrap: 1024 divides its range.
    for (auto _ : state) benchmark::DoNotOptimize(map.Learn(&samples[i++ % n_samples]));
    set_rate(state, names::steps, 1);
}

template <class Reference>
void learn_reference(benchmark::State& state)
{
    const auto samples = make_samples();
    Reference map = reference_of<Reference>(make_map());
    unsigned i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(map.learn(samples[i++ % n_samples].data()));
    set_rate(state, names::steps, 1);
}

void find_winner(benchmark::State& state)
{
    const auto samples = make_samples();
    Kohonen map = make_map();
    unsigned i = 0;
    // Only the search runs here, with no learning step between calls, so its cost is measured
    // apart from the update that learn() also pays for.
    for (auto _ : state) benchmark::DoNotOptimize(map.FindWinner(&samples[i++ % n_samples]));
    set_rate(state, names::steps, 1);
}

template <class Reference>
void find_winner_reference(benchmark::State& state)
{
    const auto samples = make_samples();
    const Reference map = reference_of<Reference>(make_map());
    unsigned i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(map.find_winner(samples[i++ % n_samples].data()));
    set_rate(state, names::steps, 1);
}

BENCHMARK(learn)->Name(names::kohonen_learn);
BENCHMARK(at_baseline_level<learn>)->Name(names::kohonen_learn_baseline);
using rows = kohonen_reference<flavour::baseline>;
using rows_native = kohonen_reference<flavour::native>;
using columns = kohonen_matrix_reference<flavour::baseline>;
using columns_native = kohonen_matrix_reference<flavour::native>;

BENCHMARK(learn_reference<rows>)->Name(names::kohonen_learn_ref);
BENCHMARK(learn_reference<rows_native>)->Name(names::kohonen_learn_native);
BENCHMARK(learn_reference<columns>)->Name(names::kohonen_learn_matrix);
BENCHMARK(learn_reference<columns_native>)->Name(names::kohonen_learn_matrix_native);
BENCHMARK(find_winner)->Name(names::kohonen_winner);
BENCHMARK(find_winner_reference<rows>)->Name(names::kohonen_winner_ref);
BENCHMARK(find_winner_reference<rows_native>)->Name(names::kohonen_winner_native);
BENCHMARK(find_winner_reference<columns_native>)->Name(names::kohonen_winner_matrix_native);

}  // namespace

}  // namespace bench
