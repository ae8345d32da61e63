// learnAll on a network of 256 kernels of dimension 16 with one width per
// coordinate, beside the reference loop (in both flavours) on the same
// kernels and examples.
#include "gauss_reference.h"
#include "level.h"
#include "names.h"
#include "rate.h"

#include <ruzoduvuz/gaussian.h>
#include <ruzoduvuz/gaussnet.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace bench {

namespace {

using ruzoduvuz::Gaussian;
using ruzoduvuz::GaussNet;

constexpr unsigned dim = 16;
constexpr unsigned kernels = 256;
// The examples are cycled with i++ % 1024. As 1024 divides the range of unsigned, the cycle runs
// on unbroken when the counter wraps to 0.
constexpr int n_samples = 1024;
constexpr double eta = 0.01;

struct samples {
    std::vector<std::vector<double>> x;
    std::vector<double> t;
};

samples make_samples()
{
    std::mt19937 gen(1234);
    std::uniform_real_distribution<double> value(-1, 1);
    samples s{std::vector<std::vector<double>>(n_samples, std::vector<double>(dim)),
              std::vector<double>(n_samples)};
    for (int i = 0; i < n_samples; ++i) {
        double sum = 0;
        // Groups as sum += (v = value(gen)): each draw is stored as a coordinate and added to the
        // sum. The target is the sine of that sum, so it lies in [-1, 1].
        for (double& v : s.x[i]) sum += v = value(gen);
        s.t[i] = std::sin(sum);
    }
    return s;
}

void make_network(GaussNet& net)
{
    // std::rand is reseeded for every network, so whatever randInitAll draws from it repeats, and
    // the library and the reference start from the same kernels.
    std::srand(99);
    net.init(dim, kernels, false);
    net.randInitAll(1.0, 0.5, 1.5, 0.1);
}

void learn_all(benchmark::State& state)
{
    const samples s = make_samples();
    GaussNet net;
    make_network(net);
    unsigned i = 0;
    for (auto _ : state) {
        // The network is not reset between iterations: each example updates the kernels left by
        // the one before, here and in the reference alike.
        const unsigned k = i++ % n_samples;
        benchmark::DoNotOptimize(net.learnAll(s.x[k], s.t[k], eta, eta, eta));
    }
    set_rate(state, names::examples, 1);
}

template <flavour F>
void learn_all_reference(benchmark::State& state)
{
    const samples s = make_samples();
    GaussNet net;
    make_network(net);
    std::vector<double> centers, sigmas, weights;
    // Flattens the kernels into the layout the reference expects: coordinate k of kernel g lands
    // at g * 16 + k, so coordinate 5 of kernel 3 is at 53, and each array of coordinates holds 256
    // x 16 = 4,096 values.
    for (unsigned g = 0; g < net.nGauss(); ++g) {
        const Gaussian& kernel = net.gauss(g);
        centers.insert(centers.end(), kernel.center, kernel.center + dim);
        // Reading dim widths from each kernel relies on the network having one width per
        // coordinate.
        sigmas.insert(sigmas.end(), kernel.sigma, kernel.sigma + dim);
        weights.push_back(net.weight(g));
    }
    // The vectors are moved into the reference and must not be used after this.
    gauss_reference<F> reference(dim, std::move(centers), std::move(sigmas), std::move(weights));
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned k = i++ % n_samples;
        benchmark::DoNotOptimize(reference.learn_all(s.x[k].data(), s.t[k], eta, eta, eta));
    }
    set_rate(state, names::examples, 1);
}

BENCHMARK(learn_all)->Name(names::gauss_learn);
BENCHMARK(at_baseline_level<learn_all>)->Name(names::gauss_learn_baseline);
BENCHMARK(learn_all_reference<flavour::baseline>)->Name(names::gauss_learn_ref);
BENCHMARK(learn_all_reference<flavour::native>)->Name(names::gauss_learn_native);

}  // namespace

}  // namespace bench
