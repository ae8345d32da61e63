// The reference kernel on the same weights, patterns and presentation order
// as the library's perceptron benchmarks.
#include "dense_perceptron.h"
#include "names.h"
#include "perceptron_case.h"
#include "rate.h"

namespace bench {

namespace {

void train_reference(benchmark::State& state)
{
    const perceptron_case& c = shared_case();
    dense_perceptron n(c);
    std::vector<int> order(n_patterns);
    double err = 0;
    for (auto _ : state) {
        draw_order(order);
        for (int q : order) {
            const double* x = &c.inputs[q * n_inputs];
            n.forward(x);
            err += n.step(x, &c.targets[q * n_outputs], learning_rate);
        }
        benchmark::DoNotOptimize(err);
    }
    set_rate(state, names::updates, 1e-6 * n_links * n_patterns);
}

void forward_reference(benchmark::State& state)
{
    const perceptron_case& c = shared_case();
    dense_perceptron n(c);
    for (auto _ : state) {
        for (int p = 0; p < n_patterns; ++p) n.forward(&c.inputs[p * n_inputs]);
        benchmark::DoNotOptimize(n.outputs().back());
    }
    set_rate(state, names::evaluations, 1e-6 * n_links * n_patterns);
}

BENCHMARK(train_reference)->Name(names::dense_train)->Unit(benchmark::kMillisecond);
BENCHMARK(forward_reference)->Name(names::dense_forward)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
