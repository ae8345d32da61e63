// How many cycles, and how many seconds, each learning function takes to
// bring the mean squared error of a problem's training base down to a
// stated value, against FANN's RPROP and incremental training when FANN is
// there: medians over 10 seeds, one markdown row per problem and method.
// XOR on 2-2-1, the 4-2-4 encoder, the two spirals (200 points) on 2-16-1,
// and, when its pattern file is named, the handwritten digits on 64-32-10
// (bench/make_digits.py writes it).
//
//     ruzoduvuz_convergence [digits.pat]
#include <ruzoduvuz/learning.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/random.h>

#include "learning_problems.h"

#ifdef RUZODUVUZ_BENCH_FANN
#include <doublefann.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ruzoduvuz::learning_function;
using ruzoduvuz::pat;

struct problem {
    std::string name;
    std::vector<int> sizes;
    pat<double> base;
    double mse;  // the mean squared error to reach
    int most;    // cycles tried at most
};

problem xor_problem()
{
    return {"XOR 2-2-1", {2, 2, 1}, learning_problems::xor_base(), 0.01, 5000};
}

problem encoder_problem()
{
    return {"encoder 4-2-4", {4, 2, 4}, learning_problems::encoder_base(), 0.01, 5000};
}

problem spirals_problem()
{
    return {"spirals 2-16-1", {2, 16, 1}, learning_problems::spirals_base(), 0.02, 5000};
}

unsigned current_seed = 1;
unsigned seed_source()
{
    return current_seed;
}

// Cycles to reach the target (-1: not within the most) and the seconds taken.
struct outcome {
    int cycles;
    double seconds;
};

outcome ours(const problem& p, const learning_function& f, unsigned seed)
{
    current_seed = seed;
    ruzoduvuz::set_seed_source(seed_source);
    ruzoduvuz::mlp<double, double> n("n", static_cast<int>(p.sizes.size()), p.sizes.data());
    n.rand_w(-1, 1);
    n.set_learning_function(f);
    const double values = double(p.base.np()) * p.base.no();
    int reached = -1;
    const auto start = std::chrono::steady_clock::now();
    n.train(p.base, p.most, 0, nullptr, [&](int c, double e) {
        if (e / values > p.mse)
            return true;
        reached = c + 1;
        return false;
    });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {reached, took.count()};
}

#ifdef RUZODUVUZ_BENCH_FANN
outcome fann_run(const problem& p, fann_train_enum algorithm, unsigned seed)
{
    std::vector<unsigned> layers(p.sizes.begin(), p.sizes.end());
    std::unique_ptr<fann, decltype(&fann_destroy)> ann(
        fann_create_standard_array(static_cast<unsigned>(layers.size()), layers.data()),
        &fann_destroy);
    fann_set_activation_function_hidden(ann.get(), FANN_SIGMOID);
    fann_set_activation_function_output(ann.get(), FANN_SIGMOID);
    fann_set_training_algorithm(ann.get(), algorithm);
    fann_set_train_error_function(ann.get(), FANN_ERRORFUNC_LINEAR);
    std::srand(seed);
    fann_randomize_weights(ann.get(), -1, 1);
    const int np = p.base.np(), ni = p.base.ni(), no = p.base.no();
    std::unique_ptr<fann_train_data, decltype(&fann_destroy_train)> data(
        fann_create_train(np, ni, no), &fann_destroy_train);
    for (int q = 0; q < np; ++q) {
        std::copy_n(p.base.vi()[q], ni, data->input[q]);
        std::copy_n(p.base.vo()[q], no, data->output[q]);
    }
    const auto start = std::chrono::steady_clock::now();
    int reached = -1;
    for (int c = 0; c < p.most; ++c)
        if (fann_train_epoch(ann.get(), data.get()) <= p.mse) {
            reached = c + 1;
            break;
        }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {reached, took.count()};
}
#endif

// The median of the runs that reached the target; how many did.
void report(const problem& p, const std::string& method,
            const std::function<outcome(unsigned)>& run)
{
    std::vector<int> cycles;
    std::vector<double> seconds;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const outcome o = run(seed);
        if (o.cycles > 0) {
            cycles.push_back(o.cycles);
            seconds.push_back(o.seconds);
        }
    }
    auto median = [](auto v) {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? double(v[n / 2]) : (double(v[n / 2 - 1]) + double(v[n / 2])) / 2;
    };
    if (cycles.empty())
        std::printf("| %s | %s | - | - | 0/10 |\n", p.name.c_str(), method.c_str());
    else
        std::printf("| %s | %s | %.0f | %.4f | %zu/10 |\n", p.name.c_str(), method.c_str(),
                    median(cycles), median(seconds), cycles.size());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<problem> problems;
    problems.push_back(xor_problem());
    problems.push_back(encoder_problem());
    problems.push_back(spirals_problem());
    if (argc > 1) {
        problem digits{"digits 64-32-10", {64, 32, 10}, pat<double>(argv[1]), 0.002, 1000};
        if (digits.base.np() > 0)
            problems.push_back(std::move(digits));
    }
    const learning_function functions[] = {
        learning_function("Std_Backpropagation", {0.5, 0}),
        learning_function("BackpropMomentum", {0.2, 0.9, 0.1, 0}),
        learning_function("BackpropBatch", {8, 0}),
        learning_function("Rprop", {0.1, 50, 0}),
        learning_function("Quickprop", {0.1, 1.75, 0.0001, 0}),
        learning_function("SCG", {0, 0, 0, 0}),
    };
    std::printf("| problem (target mse) | method | cycles | seconds | reached |\n");
    std::printf("|---|---|---|---|---|\n");
    for (problem& p : problems) {
        char label[64];
        std::snprintf(label, sizeof label, "%s (%g)", p.name.c_str(), p.mse);
        p.name = label;
        for (const learning_function& f : functions) {
            char method[96];
            std::snprintf(method, sizeof method, "%s %g %g %g %g", f.name().c_str(),
                          f.parameter(0), f.parameter(1), f.parameter(2), f.parameter(3));
            report(p, method, [&](unsigned seed) { return ours(p, f, seed); });
        }
#ifdef RUZODUVUZ_BENCH_FANN
        report(p, "FANN RPROP", [&](unsigned seed) { return fann_run(p, FANN_TRAIN_RPROP, seed); });
        report(p, "FANN incremental 0.7",
               [&](unsigned seed) { return fann_run(p, FANN_TRAIN_INCREMENTAL, seed); });
#endif
    }
    return 0;
}
