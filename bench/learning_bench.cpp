// One cycle of the simulator's learning functions that step once per
// cycle (Rprop, Quickprop, BackpropBatch) on the 203-120-26 perceptron over
// its 200 patterns, and Rprop on four threads.
#include "names.h"
#include "perceptron_case.h"
#include "rate.h"

#include <ruzoduvuz/learning.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

namespace bench {

namespace {

void train_with(benchmark::State& state, const ruzoduvuz::learning_function& f, int threads)
{
    const perceptron_case& c = shared_case();
    ruzoduvuz::mlp<double, double> n("bench", 3, layer_sizes());
    set_weights(n, c);
    n.set_learning_function(f);
    const ruzoduvuz::pat<double> base = make_base(c);
    ruzoduvuz::training_options options;
    options.threads = threads;
    double err = 0;
    for (auto _ : state) {
        if (n.train(base, 1, 0, &err, {}, options) != 0) {
            state.SkipWithError("train refused the base");
            break;
        }
        benchmark::DoNotOptimize(err);
    }
    set_rate(state, names::updates, 1e-6 * n_links * n_patterns);
}

void rprop(benchmark::State& state)
{
    train_with(state, ruzoduvuz::learning_function("Rprop", {0.1, 50, 0}), 1);
}

void quickprop(benchmark::State& state)
{
    train_with(state, ruzoduvuz::learning_function("Quickprop", {0.1, 1.75, 0.0001, 0}), 1);
}

void batch(benchmark::State& state)
{
    train_with(state, ruzoduvuz::learning_function("BackpropBatch", {1, 0}), 1);
}

void rprop_on_four_threads(benchmark::State& state)
{
    train_with(state, ruzoduvuz::learning_function("Rprop", {0.1, 50, 0}), 4);
}

BENCHMARK(rprop)->Name(names::rprop_train)->Unit(benchmark::kMillisecond);
BENCHMARK(quickprop)->Name(names::quickprop_train)->Unit(benchmark::kMillisecond);
BENCHMARK(batch)->Name(names::batch_train)->Unit(benchmark::kMillisecond);
BENCHMARK(rprop_on_four_threads)
    ->Name(names::rprop_train_4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

}  // namespace bench
