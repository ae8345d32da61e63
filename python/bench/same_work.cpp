// The C++ half of the Python benchmark: times training and prediction of a
// perceptron read from an SNNS network file over an SNNS pattern file (from
// the pattern base, and from its inputs laid out row by row in one array),
// as a C++ program does them, and prints the best time of each in seconds.
//
//   same_work NETWORK PATTERNS CYCLES REPETITIONS
#include <ruzoduvuz/messages.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/random.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

unsigned fixed_seed() { return 1; }

template <class F>
double seconds(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: same_work NETWORK PATTERNS CYCLES REPETITIONS\n");
        return 2;
    }
    set_seed_source(fixed_seed);
    set_message_streams(&std::cerr, &std::cerr);  // standard output holds the times alone
    mlp<double, double> start;
    pat<double> base(argv[2]);
    if (start.load(argv[1]) != 0 || base.np() == 0)
        return 1;
    const int cycles = std::atoi(argv[3]);
    const int repetitions = std::atoi(argv[4]);

    std::vector<double> inputs;
    for (int q = 0; q < base.np(); ++q)
        inputs.insert(inputs.end(), base.vi()[q], base.vi()[q] + base.ni());

    double train = 1e300, predict = 1e300, predict_array = 1e300;
    std::vector<double> outputs(static_cast<std::size_t>(base.np()) * start.no());
    for (int r = 0; r < repetitions; ++r) {
        mlp<double, double> n(start);
        double err = 0;
        train = std::min(train, seconds([&] { n.backprop(base, cycles, 0.1, 0, &err); }));
        predict = std::min(predict, seconds([&] { n.prop_all(base, outputs.data()); }));
        predict_array = std::min(predict_array, seconds([&] {
            n.prop_all(inputs.data(), base.np(), base.ni(), outputs.data());
        }));
    }
    std::printf("train %.6f\npredict %.6f\npredict_array %.6f\n", train, predict,
                predict_array);
    return 0;
}
