// The FANN library (double precision) on the same network, weights, patterns
// and presentation order: incremental training with the linear error
// function and no momentum, sigmoid of steepness 0.5 (the logistic), and
// fann_run for the forward pass.
#include "dense_perceptron.h"
#include "names.h"
#include "perceptron_case.h"
#include "rate.h"

#include <doublefann.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace bench {

namespace {

using fann_ptr = std::unique_ptr<fann, decltype(&fann_destroy)>;

// FANN numbers its neurons layer after layer, each layer followed by its bias
// neuron: inputs 0..202, bias 203, hidden 204..323, bias 324, outputs 325...
constexpr unsigned first_hidden = n_inputs + 1;
constexpr unsigned first_output = first_hidden + n_hidden + 1;

double weight_of(const fann_connection& link, const perceptron_case& c)
{
    const unsigned from = link.from_neuron;
    if (link.to_neuron < first_output) {
        const unsigned h = link.to_neuron - first_hidden;
        return from == n_inputs ? c.hidden_b[h] : c.hidden_w[h * n_inputs + from];
    }
    const unsigned o = link.to_neuron - first_output;
    return from == first_hidden + n_hidden ? c.output_b[o]
                                           : c.output_w[o * n_hidden + (from - first_hidden)];
}

fann_ptr make_network(const perceptron_case& c)
{
    fann_ptr ann(fann_create_standard(3, n_inputs, n_hidden, n_outputs), &fann_destroy);
    fann_set_activation_function_hidden(ann.get(), FANN_SIGMOID);
    fann_set_activation_function_output(ann.get(), FANN_SIGMOID);
    fann_set_activation_steepness_hidden(ann.get(), 0.5);
    fann_set_activation_steepness_output(ann.get(), 0.5);
    fann_set_training_algorithm(ann.get(), FANN_TRAIN_INCREMENTAL);
    fann_set_train_error_function(ann.get(), FANN_ERRORFUNC_LINEAR);
    fann_set_learning_momentum(ann.get(), 0);
    // The perceptron's error term is 2(t - o); FANN's is t - o.
    fann_set_learning_rate(ann.get(), static_cast<float>(2 * learning_rate));

    std::vector<fann_connection> links(fann_get_total_connections(ann.get()));
    fann_get_connection_array(ann.get(), links.data());
    for (fann_connection& link : links) link.weight = weight_of(link, c);
    fann_set_weight_array(ann.get(), links.data(), static_cast<unsigned>(links.size()));
    return ann;
}

// True when FANN computes what the reference computes on every pattern.
bool same_network(fann* ann, const perceptron_case& c, std::vector<double>& inputs)
{
    if (fann_get_total_connections(ann) != static_cast<unsigned>(n_links)) return false;
    dense_perceptron<flavour::baseline> reference(c);
    for (int p = 0; p < n_patterns; ++p) {
        reference.forward(&c.inputs[p * n_inputs]);
        const double* out = fann_run(ann, &inputs[p * n_inputs]);
        for (int o = 0; o < n_outputs; ++o)
            if (std::fabs(out[o] - reference.outputs()[o]) > 1e-9) return false;
    }
    return true;
}

template <bool training>
void run_fann(benchmark::State& state)
{
    const perceptron_case& c = shared_case();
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
                fann_train(ann.get(), &inputs[q * n_inputs], &targets[q * n_outputs]);
        } else {
            for (int p = 0; p < n_patterns; ++p)
                benchmark::DoNotOptimize(fann_run(ann.get(), &inputs[p * n_inputs]));
        }
    }
    set_rate(state, training ? names::updates : names::evaluations, 1e-6 * n_links * n_patterns);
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

}  // namespace

}  // namespace bench
