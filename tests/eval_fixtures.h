// Networks and bases with random values for the tests that compare runs
// and evaluations bit for bit: a generic network that is not layered, a
// perceptron, random weights and random patterns, and the network's numbers
// as one vector.
#ifndef RUZODUVUZ_TESTS_EVAL_FIXTURES_H
#define RUZODUVUZ_TESTS_EVAL_FIXTURES_H

#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include <random>
#include <vector>

// Inputs 0-2, hidden 3-5, outputs 6 and 7; lists stored out of order so
// that prop needs three passes: 6 <- {5, 0, 3}, 5 <- {4, 1}, 3 <- {0, 1, 2},
// 4 <- {3, 2, 0, 1}, 7 <- {3, 4, 5, 6, 0, 1} (origins skip layers, one list
// is a run of consecutive units, two are longer than four elements).
inline net<double, double> generic_network()
{
    int targets[] = {6, 5, 3, 4, 7};
    int counts[] = {3, 2, 3, 4, 6};
    int to6[] = {5, 0, 3}, to5[] = {4, 1}, to3[] = {0, 1, 2}, to4[] = {3, 2, 0, 1},
        to7[] = {3, 4, 5, 6, 0, 1};
    int* origins[] = {to6, to5, to3, to4, to7};
    net<double, double> n;
    n.init("generic", 8, 18, 5, 3, 2, 6, targets, counts, origins);
    return n;
}

// Every weight, bias and unit output drawn in [-2, 2] from seed.
inline void random_values(net<double, double>& n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> value(-2, 2);
    for (int i = 0; i < n.nu(); ++i) {
        n.u()[i].set_bi(value(gen));
        n.u()[i].set_o(value(gen));
    }
    for (int k = 0; k < n.nac(); ++k)
        for (int j = 0; j < n.l()[k].nl(); ++j)
            n.l()[k].le()[j].set_w(value(gen));
}

// np patterns of random inputs in [-1, 1] and targets in [0, 1].
inline pat<double> random_base(int np, int ni, int no, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> input(-1, 1), target(0, 1);
    pat<double> p("random", 0, ni, no);
    std::vector<double> in(ni), out(no);
    for (int q = 0; q < np; ++q) {
        for (double& x : in)
            x = input(gen);
        for (double& t : out)
            t = target(gen);
        p.add(in.data(), out.data());
    }
    return p;
}

// Outputs, biases and weights, in unit then list order.
inline std::vector<double> numbers(const net<double, double>& n)
{
    std::vector<double> all;
    for (int i = 0; i < n.nu(); ++i) {
        all.push_back(n.u()[i].o());
        all.push_back(n.u()[i].bi());
    }
    for (int k = 0; k < n.nac(); ++k)
        for (int j = 0; j < n.l()[k].nl(); ++j)
            all.push_back(n.l()[k].le()[j].w());
    return all;
}

// The outputs of the output units after prop(p, q), in unit order.
template <class Network>
std::vector<double> outputs_after_prop(Network& n, const pat<double>& p, int q)
{
    std::vector<double> row;
    if (n.prop(p, q) != 0)
        return row;
    for (int i = 0; i < n.nu(); ++i)
        if (n.u()[i].t() == 2)
            row.push_back(n.u()[i].o());
    return row;
}

#endif
