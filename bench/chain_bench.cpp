// prop() and one training cycle of the generic network on a chain of 50,000
// units, its lists stored in the order the units are computed in and in the
// reverse order: both cost the same.
#include "names.h"
#include "rate.h"

#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

namespace {

constexpr int chain_units = 50000;

// Unit `input` feeds the chain, unit `output` ends it; each list takes the
// unit before its target in the chain, so the lists, in ascending order of
// target, come in the chain's order or in its reverse.
ruzoduvuz::net<double, double> make_chain(bool reversed)
{
    const int n = chain_units;
    std::vector<int> ta(n - 1), count(n - 1, 1), from(n - 1);
    std::vector<int*> org(n - 1);
    for (int k = 0; k < n - 1; ++k) {
        ta[k] = reversed ? k : k + 1;
        from[k] = reversed ? k + 1 : k;
        org[k] = &from[k];
    }
    // One input (unit 0), hidden units, one output (unit n - 1) ...
    ruzoduvuz::net<double, double> r("chain", n, n - 1, n - 1, 1, 1, n - 1, ta.data(),
                                     count.data(), org.data());
    // ... or the other way round.
    if (reversed) {
        r.u()[0].set_t(2);
        r.u()[n - 1].set_t(0);
    }
    for (int k = 0; k < n - 1; ++k) r.l()[k].le()[0].set_w(0.5);
    return r;
}

void chain_prop(benchmark::State& state, bool reversed)
{
    ruzoduvuz::net<double, double> r = make_chain(reversed);
    for (auto _ : state) {
        if (r.prop() != 0) {
            state.SkipWithError("prop() refused the chain");
            break;
        }
        benchmark::DoNotOptimize(r.u()[0].o());
    }
    set_rate(state, names::units, chain_units);
}

void chain_train(benchmark::State& state, bool reversed)
{
    ruzoduvuz::net<double, double> r = make_chain(reversed);
    ruzoduvuz::pat<double> base("one", 1, 1, 1);
    base.vi()[0][0] = 1;
    base.vo()[0][0] = 0.25;
    double err = 0;
    for (auto _ : state) {
        if (r.backprop(base, 1, 0.1, 0, &err) != 0) {
            state.SkipWithError("backprop refused the chain");
            break;
        }
        benchmark::DoNotOptimize(err);
    }
    set_rate(state, names::units, chain_units);
}

BENCHMARK_CAPTURE(chain_prop, ordered, false)->Name(names::chain_prop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chain_prop, reversed, true)->Name(names::chain_prop_reversed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chain_train, ordered, false)->Name(names::chain_train)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chain_train, reversed, true)->Name(names::chain_train_reversed)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
