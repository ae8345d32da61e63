// The cost of handing a whole-base evaluation to threads, timed call by call:
// prop_all of the bench's 203-120-26 perceptron over the first 8, 16, 32, 64
// and 200 patterns, on one thread, on four and with threads = 0, 2,001 calls
// per case, the cases taken in turn three times (667 calls in a row each
// time, so that the helpers settle into calls that follow one another, as
// in a training run that scores after every cycle) so that a burst of other
// work on the machine falls on all of them alike. Prints each case's median
// call and its ratio to one thread.
//
//   ruzoduvuz_handoff_probe [calls per case, 2001 by default]
#include "perceptron_case.h"

#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int pattern_counts[] = {8, 16, 32, 64, 200};
constexpr int thread_counts[] = {1, 4, 0};
constexpr int turns = 3;

struct probe_case {
    int patterns;
    int threads;
    ruzoduvuz::pat<double> base;
    std::vector<double> out;
    std::vector<double> ns;
};

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2001;
    const bench::perceptron_case& c = bench::shared_case();
    ruzoduvuz::mlp<double, double> n("bench", 3, bench::layer_sizes());
    bench::set_weights(n, c);

    std::vector<probe_case> cases;
    for (int patterns : pattern_counts)
        for (int threads : thread_counts)
            cases.push_back({patterns, threads, bench::make_base(c, patterns),
                             std::vector<double>(std::size_t(patterns) * bench::n_outputs),
                             {}});
    for (probe_case& p : cases)
        p.ns.reserve(std::size_t(calls));

    const int calls_in_a_row = (calls + turns - 1) / turns;
    for (int done = 0; done < calls; done += calls_in_a_row)
        for (probe_case& p : cases)
            for (int k = done; k < std::min(calls, done + calls_in_a_row); ++k) {
                const auto start = std::chrono::steady_clock::now();
                if (n.prop_all(p.base, p.out.data(), p.threads) != 0) {
                    std::fprintf(stderr, "prop_all refused the base\n");
                    return 1;
                }
                p.ns.push_back(std::chrono::duration<double, std::nano>(
                                   std::chrono::steady_clock::now() - start)
                                   .count());
            }

    std::printf("| patterns | 1 thread | 4 threads | threads = 0 |\n|---|---|---|---|\n");
    for (std::size_t k = 0; k < cases.size(); k += 3) {
        const double one = median(cases[k].ns);
        std::printf("| %d | %.1f us | %.2f x | %.2f x |\n", cases[k].patterns, one / 1000,
                    one / median(cases[k + 1].ns), one / median(cases[k + 2].ns));
    }
    return 0;
}
