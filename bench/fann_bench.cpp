// The FANN library (double precision) on the same network, weights, patterns
// and presentation order: incremental training with the linear error
// function and no momentum, sigmoid of steepness 0.5 (the logistic), and
// fann_run for the forward pass.
#include "names.h"
#include "perceptron_case.h"
#include "rate.h"
#include "sized.h"

#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include <doublefann.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace bench {

namespace {

using fann_ptr = std::unique_ptr<fann, decltype(&fann_destroy)>;

// FANN numbers its neurons layer after layer, each layer followed by its bias
// neuron: for 203-120-26, inputs 0..202, bias 203, hidden 204..323, bias
// 324, outputs 325...
double weight_of(const fann_connection& link, const perceptron_case& c)
{
    const unsigned inputs = c.sizes[0], hidden = c.sizes[1];
    const unsigned first_hidden = inputs + 1, first_output = first_hidden + hidden + 1;
    const unsigned from = link.from_neuron;
    if (link.to_neuron < first_output) {
        const unsigned h = link.to_neuron - first_hidden;
        return from == inputs ? c.hidden_b[h] : c.hidden_w[h * inputs + from];
    }
    const unsigned o = link.to_neuron - first_output;
    return from == first_hidden + hidden ? c.output_b[o]
                                         : c.output_w[o * hidden + (from - first_hidden)];
}

fann_ptr make_network(const perceptron_case& c)
{
    fann_ptr ann(fann_create_standard(3, c.sizes[0], c.sizes[1], c.sizes[2]), &fann_destroy);
    fann_set_activation_function_hidden(ann.get(), FANN_SIGMOID);
    fann_set_activation_function_output(ann.get(), FANN_SIGMOID);
    fann_set_activation_steepness_hidden(ann.get(), 0.5);
    fann_set_activation_steepness_output(ann.get(), 0.5);
    fann_set_training_algorithm(ann.get(), FANN_TRAIN_INCREMENTAL);
    fann_set_train_error_function(ann.get(), FANN_ERRORFUNC_LINEAR);
    fann_set_learning_momentum(ann.get(), 0);
    // The perceptron's error term is 2(t - o); FANN's is t - o.
    fann_set_learning_rate(ann.get(), static_cast<float>(2 * learning_rate));

    // The connection array lists the links in the order of the weight array;
    // fann_set_weight_array would look each link up again, a time that grows
    // with the square of the links (a minute for 800-400-100).
    std::vector<fann_connection> links(fann_get_total_connections(ann.get()));
    fann_get_connection_array(ann.get(), links.data());
    for (std::size_t i = 0; i < links.size(); ++i) ann->weights[i] = weight_of(links[i], c);
    return ann;
}

// True when FANN computes what the library's perceptron computes on every
// pattern. The library's outputs come first, so that FANN's passes find
// only FANN's arrays in the caches, as in the timed loop.
bool same_network(fann* ann, const perceptron_case& c, std::vector<double>& inputs)
{
    if (fann_get_total_connections(ann) != static_cast<unsigned>(c.links())) return false;
    const int n_in = c.sizes[0], n_out = c.sizes[2];
    std::vector<double> expected(std::size_t(n_patterns) * n_out);
    {
        ruzoduvuz::mlp<double, double> reference("check", 3, c.sizes);
        set_weights(reference, c);
        const ruzoduvuz::pat<double> base = make_base(c);
        const ruzoduvuz::unit<double>* outputs = reference.u() + reference.nu() - n_out;
        for (int p = 0; p < n_patterns; ++p) {
            reference.prop(base, p);
            for (int o = 0; o < n_out; ++o) expected[std::size_t(p) * n_out + o] = outputs[o].o();
        }
    }
    for (int p = 0; p < n_patterns; ++p) {
        const double* out = fann_run(ann, &inputs[std::size_t(p) * n_in]);
        for (int o = 0; o < n_out; ++o)
            if (std::fabs(out[o] - expected[std::size_t(p) * n_out + o]) > 1e-9) return false;
    }
    return true;
}

template <bool training>
void run_fann_on(benchmark::State& state, const perceptron_case& c)
{
    const int n_in = c.sizes[0], n_out = c.sizes[2];
    std::vector<double> inputs = c.inputs;  // FANN takes non-const vectors
    std::vector<double> targets = c.targets;
    fann_ptr ann = make_network(c);
    if (!same_network(ann.get(), c, inputs)) {
        state.SkipWithError("the FANN network differs from the reference");
        return;
    }
    std::vector<int> order(n_patterns);
    for (auto _ : state) {
        if constexpr (training) {
            draw_order(order);
            for (int q : order)
                fann_train(ann.get(), &inputs[std::size_t(q) * n_in],
                           &targets[std::size_t(q) * n_out]);
        } else {
            for (int p = 0; p < n_patterns; ++p)
                benchmark::DoNotOptimize(fann_run(ann.get(), &inputs[std::size_t(p) * n_in]));
        }
    }
    set_rate(state, training ? names::updates : names::evaluations,
             1e-6 * double(c.links()) * n_patterns);
}

template <bool training>
void run_fann(benchmark::State& state)
{
    run_fann_on<training>(state, shared_case());
}

// The same on the case whose layer sizes are the benchmark's arguments.
template <bool training>
void run_fann_sized(benchmark::State& state)
{
    run_fann_on<training>(state, sized_case(state));
}

// One fann_train_epoch over the 200 patterns per iteration, with the given
// algorithm (its default parameters) on the same network.
void run_fann_epoch(benchmark::State& state, fann_train_enum algorithm)
{
    const perceptron_case& c = shared_case();
    fann_ptr ann = make_network(c);
    fann_set_training_algorithm(ann.get(), algorithm);
    using data_ptr = std::unique_ptr<fann_train_data, decltype(&fann_destroy_train)>;
    data_ptr data(fann_create_train(n_patterns, n_inputs, n_outputs), &fann_destroy_train);
    for (int p = 0; p < n_patterns; ++p) {
        std::copy_n(&c.inputs[p * n_inputs], n_inputs, data->input[p]);
        std::copy_n(&c.targets[p * n_outputs], n_outputs, data->output[p]);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(fann_train_epoch(ann.get(), data.get()));
    set_rate(state, names::updates, 1e-6 * n_links * n_patterns);
}

BENCHMARK_CAPTURE(run_fann_epoch, rprop, FANN_TRAIN_RPROP)
    ->Name(names::fann_rprop)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_fann_epoch, quickprop, FANN_TRAIN_QUICKPROP)
    ->Name(names::fann_quickprop)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_fann_epoch, batch, FANN_TRAIN_BATCH)
    ->Name(names::fann_batch)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(run_fann<true>)->Name(names::fann_train)->Unit(benchmark::kMillisecond);
BENCHMARK(run_fann<false>)->Name(names::fann_forward)->Unit(benchmark::kMillisecond);
BENCHMARK(run_fann_sized<true>)
    ->Name(names::fann_train_sized)
    ->Apply(sized_networks)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(run_fann_sized<false>)
    ->Name(names::fann_forward_sized)
    ->Apply(sized_networks)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
