// Training a layered perceptron on an SNNS pattern file, with a held-out
// quarter that decides when to stop.
//
//   classify [patterns.pat]
//
// Without an argument the program makes a data set of two interleaved
// spirals (inputs x, y; one output, 0 or 1 for the two arms) and writes it
// to spirals.pat with pat::save; either way the base is then read back from
// the file. Every fourth pattern is held out; a perceptron with one hidden
// layer learns the other three quarters. After every cycle the training
// run calls back: the program scores the held-out quarter with score(),
// keeps a copy of the network with the lowest held-out mean squared error
// so far, and ends the run
// once that score has not improved for `patience` cycles. The best
// network's held-out score is reported and the network is saved as the SNNS
// network file classify.net; the training and held-out mean absolute
// errors of every cycle are drawn in classify.svg. (The absolute error is
// what a training cycle measures; it goes on falling slowly while outputs
// saturate, so the stop watches the squared error, which turns up once the
// network fits the training points too closely.)
//
// A pattern counts as recognised when the output lies on the same side of
// 0.5 as its target (one output), or when the largest output is the one
// whose target is largest (several outputs). Exit status 0 when more than
// 90% of the held-out patterns are recognised: guessing gets about 50% on
// the spirals, and a network that has learnt their shape gets far more.
#include "svg.h"

#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/random.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const int hidden = 16;       // units of the hidden layer
const int max_cycles = 6000; // passes over the training patterns, at most
const int patience = 400;    // cycles without a better held-out error before stopping
const double rate = 0.3;     // learning rate
const double pass = 0.9;     // held-out rate the program must exceed

// Fixed seed for every reseeding in the library (random weights, the
// presentation orders of training, ran1), so that runs repeat exactly.
unsigned fixed_seed() { return 12345; }

// n points on two spiral arms, half a turn apart, with a little noise;
// the output is the arm, 0 or 1.
void write_spirals(const char* file, int n)
{
    const double pi = std::acos(-1.0);
    pat<double> base("spirals", 0, 2, 1);
    for (int i = 0; i < n; ++i) {
        double arm = i % 2;
        double t = ran1();                 // how far along the arm
        double a = 2 * pi * t + arm * pi;  // one turn per arm
        double r = 0.15 + 0.8 * t;
        double in[2] = {r * std::cos(a) + 0.03 * (ran1() - 0.5),
                        r * std::sin(a) + 0.03 * (ran1() - 0.5)};
        double out[1] = {arm};
        base.add(in, out);
    }
    base.save(file);
}

// The training and held-out mean absolute errors of every cycle.
void draw_curves(const char* file, const std::vector<double>& training,
                 const std::vector<double>& held_out, int best)
{
    std::vector<double> cycles(training.size());
    for (std::size_t c = 0; c < cycles.size(); ++c)
        cycles[c] = double(c + 1);
    const double top = std::max(*std::max_element(training.begin(), training.end()),
                                *std::max_element(held_out.begin(), held_out.end()));
    svg::Plot plot("Spirals: error per training cycle", "cycle", "mean |t - o|",
                   {0, double(cycles.size())}, {0, top * 1.05});
    plot.polyline(cycles, training, "#1f77b4");
    plot.polyline(cycles, held_out, "#d62728");
    plot.line(best + 1, 0, best + 1, top * 1.05, "#888");
    plot.legend("training quarters", "#1f77b4");
    plot.legend("held-out quarter", "#d62728");
    plot.legend("best held-out cycle", "#888");
    if (plot.save(file))
        std::printf("error curves written to %s\n", file);
}

}  // namespace

int main(int argc, char** argv)
{
    set_seed_source(fixed_seed);

    const char* file = "spirals.pat";
    if (argc >= 2)
        file = argv[1];
    else
        write_spirals(file, 400);

    pat<double> all(file);
    if (all.np() < 4 || all.ni() < 1 || all.no() < 1) {
        std::printf("%s: not a usable pattern file\n", file);
        return 1;
    }

    // Every fourth pattern is held out of training.
    pat<double> train("train", 0, all.ni(), all.no());
    pat<double> test("held-out", 0, all.ni(), all.no());
    for (int q = 0; q < all.np(); ++q)
        (q % 4 == 3 ? test : train).add(all.vi()[q], all.vo()[q]);
    std::printf("%d patterns for training, %d held out\n", train.np(), test.np());

    int sizes[] = {all.ni(), hidden, all.no()};
    mlp<double, double> net("classify", 3, sizes);
    net.rand_w(-0.5, 0.5);

    // After each cycle: the cycle's training error (summed |t - o| over its
    // presentations, made a mean) and the held-out one; the network of the
    // best held-out squared error so far is kept, and the run ends once it
    // is `patience` cycles old.
    std::vector<double> training_error, held_out_error;
    mlp<double, double> best_net(net);
    double best_error = HUGE_VAL;
    int best_cycle = -1;
    auto on_cycle = [&](int cycle, double cycle_error) {
        training_error.push_back(cycle_error / (double(train.np()) * train.no()));
        net_score<double> s;
        if (net.score(test, s) != 0)
            return false;
        held_out_error.push_back(s.mae);
        if (s.mse < best_error) {
            best_error = s.mse;
            best_cycle = cycle;
            best_net = net;
        }
        return cycle - best_cycle < patience;
    };
    double err = 0;
    if (net.backprop(train, max_cycles, rate, 0, &err, on_cycle) != 0 || best_cycle < 0)
        return 1;
    const int cycles = int(training_error.size());
    if (cycles < max_cycles)
        std::printf("stopped after %d cycles: no better held-out error for %d cycles\n", cycles,
                    patience);
    else
        std::printf("ran all %d cycles\n", cycles);

    net_score<double> s;
    if (best_net.score(test, s) != 0)
        return 1;
    std::printf("held-out quarter, network of cycle %d: mean absolute error %.4f, "
                "mean squared error %.4f, recognised %.1f%% (must exceed %.0f%%)\n",
                best_cycle + 1, s.mae, s.mse, 100 * s.rate, 100 * pass);

    draw_curves("classify.svg", training_error, held_out_error, best_cycle);
    if (best_net.save("classify.net") == 0)
        std::printf("network written to classify.net\n");
    return s.rate > pass ? 0 : 1;
}
