// On-line training and forward propagation of the 203-120-26 perceptron, by
// the layered perceptron and by the generic network on the same weights and
// patterns.
#include "level.h"
#include "misaligned.h"
#include "names.h"
#include "perceptron_case.h"
#include "rate.h"
#include "sized.h"

#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include <vector>

namespace bench {

namespace {

// The units' functions of a benchmark's network: the default logistic, or
// tanh hidden units with identity outputs.
enum class functions { logistic, tanh_identity };

void give(ruzoduvuz::net<double, double>& n, functions f)
{
    if (f == functions::logistic)
        return;
    for (int u = n_inputs; u < n.nu(); ++u)
        n.u()[u].set_act_func(u < n_inputs + n_hidden ? ruzoduvuz::act_function::tanh
                                                      : ruzoduvuz::act_function::identity);
}

// One training cycle over the 200 patterns of c per iteration.
template <class Network, functions f = functions::logistic>
void train_on(benchmark::State& state, const perceptron_case& c)
{
    Network n("bench", 3, c.sizes);
    set_weights(n, c);
    give(n, f);
    const ruzoduvuz::pat<double> base = make_base(c);
    double err = 0;
    for (auto _ : state) {
        if (n.backprop(base, 1, learning_rate, 0, &err) != 0) {
            state.SkipWithError("backprop refused the base");
            break;
        }
        benchmark::DoNotOptimize(err);
    }
    set_rate(state, names::updates, 1e-6 * double(c.links()) * n_patterns);
}

// prop(base, i) for every pattern of c per iteration.
template <class Network, functions f = functions::logistic>
void forward_on(benchmark::State& state, const perceptron_case& c)
{
    Network n("bench", 3, c.sizes);
    set_weights(n, c);
    give(n, f);
    const ruzoduvuz::pat<double> base = make_base(c);
    for (auto _ : state) {
        for (int p = 0; p < n_patterns; ++p) n.prop(base, p);
        benchmark::DoNotOptimize(n.u()[n.nu() - 1].o());
    }
    set_rate(state, names::evaluations, 1e-6 * double(c.links()) * n_patterns);
}

template <class Network, functions f = functions::logistic>
void train(benchmark::State& state)
{
    train_on<Network, f>(state, shared_case());
}

template <class Network, functions f = functions::logistic>
void forward(benchmark::State& state)
{
    forward_on<Network, f>(state, shared_case());
}

// The same on the case whose layer sizes are the benchmark's arguments.
void train_sized(benchmark::State& state)
{
    train_on<ruzoduvuz::mlp<double, double>>(state, sized_case(state));
}

void forward_sized(benchmark::State& state)
{
    forward_on<ruzoduvuz::mlp<double, double>>(state, sized_case(state));
}

// prop_all over the first `patterns` patterns per iteration, on `threads`
// threads.
void evaluate(benchmark::State& state, int threads, int patterns,
              functions f = functions::logistic)
{
    const perceptron_case& c = shared_case();
    ruzoduvuz::mlp<double, double> n("bench", 3, layer_sizes());
    set_weights(n, c);
    give(n, f);
    const ruzoduvuz::pat<double> base = make_base(c, patterns);
    std::vector<double> out(std::size_t(patterns) * n_outputs);
    for (auto _ : state) {
        if (n.prop_all(base, out.data(), threads) != 0) {
            state.SkipWithError("prop_all refused the base");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    set_rate(state, names::evaluations, 1e-6 * n_links * patterns);
}

void evaluate_on_one_thread(benchmark::State& state)
{
    evaluate(state, 1, n_patterns);
}

using perceptron = ruzoduvuz::mlp<double, double>;
using network = ruzoduvuz::net<double, double>;

BENCHMARK(train<perceptron>)->Name(names::mlp_train)->Unit(benchmark::kMillisecond);
BENCHMARK(train<network>)->Name(names::net_train)->Unit(benchmark::kMillisecond);
BENCHMARK(forward<perceptron>)->Name(names::mlp_forward)->Unit(benchmark::kMillisecond);
BENCHMARK(at_baseline_level<train<perceptron>>)
    ->Name(names::mlp_train_baseline)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(at_baseline_level<forward<perceptron>>)
    ->Name(names::mlp_forward_baseline)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(forward<network>)->Name(names::net_forward)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(evaluate, one, 1, n_patterns)
    ->Name(names::mlp_batch)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(at_baseline_level<evaluate_on_one_thread>)
    ->Name(names::mlp_batch_baseline)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(train<perceptron, functions::tanh_identity>)
    ->Name(names::mlp_train_tanh)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(forward<perceptron, functions::tanh_identity>)
    ->Name(names::mlp_forward_tanh)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(evaluate, tanh_identity, 1, n_patterns, functions::tanh_identity)
    ->Name(names::mlp_batch_tanh)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(evaluate, four, 4, n_patterns)
    ->Name(names::mlp_batch_4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(evaluate, few, 1, 32)->Name(names::mlp_batch_32)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(evaluate, few_on_four, 4, 32)
    ->Name(names::mlp_batch_32_4)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(train_sized)
    ->Name(names::mlp_train_sized)
    ->Apply(sized_networks)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(forward_sized)
    ->Name(names::mlp_forward_sized)
    ->Apply(sized_networks)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(with_misaligned_arrays<train<perceptron>>)
    ->Name(names::mlp_train_misaligned)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(with_misaligned_arrays<evaluate_on_one_thread>)
    ->Name(names::mlp_batch_misaligned)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
