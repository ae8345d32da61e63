// Training a layered perceptron on an SNNS pattern file.
//
//   classify [patterns.pat]
//
// Without an argument the program makes a data set of two interleaved
// spirals (inputs x, y; one output, 0 or 1 for the two arms) and writes it
// to spirals.pat with pat::save; either way the base is then read back from
// the file. Every fourth pattern is held out; a perceptron with one hidden
// layer learns the others with the library's progress output, and its
// classification rate on the held-out patterns is reported. The trained
// network is saved as the SNNS network file classify.net.
//
// A pattern counts as recognised when every output lies on the same side of
// 0.5 as its target (one output), or when the largest output is the one
// whose target is largest (several outputs). Exit status 0 when more than
// 90% of the held-out patterns are recognised: guessing gets about 50% on
// the spirals, and a network that has learnt their shape gets far more.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/random.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const int hidden = 16;      // units of the hidden layer
const int cycles = 2000;    // passes over the training patterns
const double rate = 0.3;    // learning rate
const double pass = 0.9;    // held-out rate the program must exceed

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

bool recognised(const mlp<double, double>& net, const double* target)
{
    const unit<double>* out = net.u() + net.fo();
    const int no = net.no();
    if (no == 1)
        return (out[0].o() > 0.5) == (target[0] > 0.5);
    int best_out = 0, best_target = 0;
    for (int k = 1; k < no; ++k) {
        if (out[k].o() > out[best_out].o())
            best_out = k;
        if (target[k] > target[best_target])
            best_target = k;
    }
    return best_out == best_target;
}

// Fraction of the patterns of base that the network recognises.
double hit_rate(mlp<double, double>& net, const pat<double>& base)
{
    int hits = 0;
    for (int q = 0; q < base.np(); ++q) {
        net.prop(base, q);
        hits += recognised(net, base.vo()[q]);
    }
    return base.np() > 0 ? double(hits) / base.np() : 0.0;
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

    double err = 0;
    if (net.backprop(train, cycles, rate, 1, &err) != 0)
        return 1;
    std::printf("summed error over the run: %g\n", err);

    const double train_rate = hit_rate(net, train);
    const double test_rate = hit_rate(net, test);
    std::printf("recognised: %.1f%% of the training patterns, %.1f%% of the held-out ones"
                " (must exceed %.0f%%)\n",
                100 * train_rate, 100 * test_rate, 100 * pass);

    if (net.save("classify.net") == 0)
        std::printf("network written to classify.net\n");
    return test_rate > pass ? 0 : 1;
}
