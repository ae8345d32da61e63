// The reference kernel on the same weights, patterns and presentation order
// as the library's perceptron benchmarks, in both flavours.
#include "dense_perceptron.h"
#include "names.h"
#include "perceptron_case.h"
#include "rate.h"

#include <ruzoduvuz/mlp.h>

#include <cmath>

namespace bench {

namespace {

// True when the reference and the layered perceptron agree, to rounding, on
// the outputs of every pattern and after one gradient step on each.
template <flavour F>
bool same_arithmetic(const perceptron_case& c)
{
    // The check builds its own reference and its own perceptron from c, so the gradient steps
    // taken here leave the shared case as it was.
    dense_perceptron<F> reference(c);
    ruzoduvuz::mlp<double, double> m("check", 3, layer_sizes());
    set_weights(m, c);
    const ruzoduvuz::pat<double> base = make_base(c);
    // The units are read as inputs, then hidden, then outputs, so the first output is unit 203 +
    // 120 = 323.
    const ruzoduvuz::unit<double>* outputs = m.u() + n_inputs + n_hidden;
    for (int p = 0; p < n_patterns; ++p) {
        const double* x = &c.inputs[p * n_inputs];
        reference.forward(x);
        m.prop(base, p);
        for (int o = 0; o < n_outputs; ++o)
            if (std::fabs(outputs[o].o() - reference.outputs()[o]) > 1e-12) return false;
        // Neither side is reset between patterns: from the second pattern on, the outputs compared
        // above also depend on the weights left by every earlier step. The step must follow the
        // forward pass of the same pattern, whose activations it uses.
        const double a = reference.step(x, &c.targets[p * n_outputs], learning_rate);
        const double b = m.backprop(base.vo()[p], learning_rate);
        // The tolerance is relative to the library's error sum, so it scales with the size of that
        // sum; if b is 0, only an exact match passes.
        if (std::fabs(a - b) > 1e-12 * std::fabs(b)) return false;
    }
    return true;
}

template <flavour F>
void train_reference(benchmark::State& state)
{
    const perceptron_case& c = shared_case();
    if (!same_arithmetic<F>(c)) {
        state.SkipWithError("the reference does not compute what the perceptron computes");
        return;
    }
    // A fresh copy of the weights, untouched by the check. It keeps learning through all
    // iterations, so later ones train an already trained network.
    dense_perceptron<F> n(c);
    std::vector<int> order(n_patterns);
    double err = 0;
    for (auto _ : state) {
        // The order is redrawn inside the timed loop, so its cost counts as part of the training
        // cycle.
        draw_order(order);
        for (int q : order) {
            const double* x = &c.inputs[q * n_inputs];
            n.forward(x);
            err += n.step(x, &c.targets[q * n_outputs], learning_rate);
        }
        benchmark::DoNotOptimize(err);
    }
    // One iteration visits each of the n_patterns patterns once and n_links links for each; 1e-6
    // turns the product into millions.
    set_rate(state, names::updates, 1e-6 * n_links * n_patterns);
}

template <flavour F>
void forward_reference(benchmark::State& state)
{
    // No step is taken in this benchmark, so the weights stay the same and each iteration repeats
    // identical work.
    const perceptron_case& c = shared_case();
    dense_perceptron<F> n(c);
    for (auto _ : state) {
        for (int p = 0; p < n_patterns; ++p) n.forward(&c.inputs[p * n_inputs]);
        benchmark::DoNotOptimize(n.outputs().back());
    }
    set_rate(state, names::evaluations, 1e-6 * n_links * n_patterns);
}

BENCHMARK(train_reference<flavour::baseline>)
    ->Name(names::dense_train)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(train_reference<flavour::native>)
    ->Name(names::dense_train_native)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(forward_reference<flavour::baseline>)
    ->Name(names::dense_forward)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(forward_reference<flavour::native>)
    ->Name(names::dense_forward_native)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
