// Separate objects trained in separate threads at once: with thread random on,
// each ends exactly as when it is trained alone.
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/random.h>

#include "fixed_seed.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

using Net = net<double, double>;
using Perceptron = mlp<double, double>;
using Result = std::vector<double>;

// The four patterns of exclusive or, outputs shifted by k / 10.
pat<double> xor_base(int k)
{
    pat<double> p("xor", 0, 2, 1);
    const double rows[4][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    for (const auto& row : rows) {
        double in[] = {row[0], row[1]};
        // Targets are 0 and 0.8 for k = 0, and 0.1 and 0.9 for k = 1, so the two variants train on
        // different data.
        double out[] = {row[2] * 0.8 + 0.1 * k};
        p.add(in, out);
    }
    return p;
}

// Every bias and every weight of a network.
template <class Network>
Result parameters(const Network& n)
{
    // The order is fixed, biases by unit and then weights by list, so two results can be compared
    // place by place.
    Result values;
    for (int i = 0; i < n.nu(); ++i)
        values.push_back(n.u()[i].bi());
    for (int i = 0; i < n.nac(); ++i)
        for (int e = 0; e < n.l()[i].nl(); ++e)
            values.push_back(n.l()[i].le()[e].w());
    return values;
}

template <class Network>
Result trained_network(int k)
{
    // The hidden layer has 2 or 3 units depending on k, so networks of different shapes train side
    // by side.
    int sizes[] = {2, 2 + k, 1};
    Network n("n", 3, sizes);
    // No seed is set here, so the starting weights depend on the random state the calling thread
    // begins with.
    n.rand_w(-0.5, 0.5);
    double err = 0;
    n.backprop(xor_base(k), 60, 0.5, 0, &err);
    Result values = parameters(n);
    // The error goes in too, so a difference in the reported value fails the comparison even when
    // the parameters agree.
    values.push_back(err);
    return values;
}

Result trained_map(int k)
{
    Kohonen map(2, 2);
    map.CreateUniformVC(4, -1, 1);
    map.LearnFactor = 0.2 + 0.1 * k;
    std::vector<double> x(2);
    for (int step = 0; step < 300; ++step) {
        // Each step draws from GaussRand and then from ran1, so the inputs depend on both and on
        // the order of the calls.
        x[0] = GaussRand(0, 1);
        x[1] = ran1();
        map.Learn(&x);
    }
    Result values;
    for (const VectCode* v : map.VectCodes)
        values.insert(values.end(), v->Vect.begin(), v->Vect.end());
    return values;
}

Result trained_gaussians(int k)
{
    // Seeds the calling thread alone, with 200 or 201; the other jobs rely on the state of a fresh
    // thread.
    thread_srand(200u + static_cast<unsigned>(k));
    GaussNet g;
    g.init(2, 3, k == 0);
    g.randInitAll(1, 0.5, 1.5, 0.5);
    std::vector<double> x(2);
    for (int step = 0; step < 300; ++step) {
        x[0] = GaussRand(0, 1);
        x[1] = GaussRand(0, 1);
        g.learnAll(x, x[0] * x[1], 0.05, 0.05, 0.05);
    }
    Result values;
    for (unsigned i = 0; i < g.nGauss(); ++i) {
        values.push_back(g.weight(i));
        const Gaussian& kernel = g.gauss(i);
        values.insert(values.end(), kernel.center, kernel.center + kernel.dim);
        // With singleSigma a single width is collected, otherwise one for each dimension.
        values.insert(values.end(), kernel.sigma, kernel.sigma + (kernel.singleSigma ? 1 : kernel.dim));
    }
    return values;
}

// Two variants of each kind of object, so the same training code runs in two threads at once on
// different data, and state shared between objects would show.
const std::vector<std::function<Result()>> jobs = {
    [] { return trained_network<Perceptron>(0); }, [] { return trained_network<Perceptron>(1); },
    [] { return trained_network<Net>(0); },        [] { return trained_network<Net>(1); },
    [] { return trained_map(0); },                 [] { return trained_map(1); },
    [] { return trained_gaussians(0); },           [] { return trained_gaussians(1); },
};

TEST(ConcurrentTraining, EachThreadGetsWhatItGetsAlone)
{
    fixed_seed_source seed;
    // Switched on before any thread starts, so that the reference runs and the concurrent ones
    // draw in the same way.
    set_thread_random(true);
    // Alone: one job at a time, each in a fresh thread as below.
    std::vector<Result> alone(jobs.size());
    // Joining at once keeps the jobs from overlapping. A fresh thread for each matters because a
    // reused one would carry its random state from one job into the next.
    for (std::size_t j = 0; j < jobs.size(); ++j)
        std::thread([&, j] { alone[j] = jobs[j](); }).join();

    // The interleaving differs from run to run, so repeated rounds give a rare clash more chances
    // to appear.
    for (int round = 0; round < 20; ++round) {
        std::vector<Result> together(jobs.size());
        std::vector<std::thread> threads;
        // j is captured by value because the loop moves on while the thread runs. Each thread
        // writes its own element of a vector sized beforehand, so the results need no lock.
        for (std::size_t j = 0; j < jobs.size(); ++j)
            threads.emplace_back([&, j] { together[j] = jobs[j](); });
        // All threads must have ended before the results are read and before the vectors they
        // write to go out of scope.
        for (std::thread& t : threads)
            t.join();
        for (std::size_t j = 0; j < jobs.size(); ++j)
            ASSERT_EQ(together[j], alone[j]) << "round " << round << ", job " << j;
    }
    set_thread_random(false);
}

}  // namespace
