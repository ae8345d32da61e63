#include "perceptron_case.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace bench {

namespace {

perceptron_case build_case()
{
    std::mt19937 gen(20240611);
    std::uniform_real_distribution<double> weight(-0.3, 0.3);
    perceptron_case c;
    auto draw = [&](std::vector<double>& v, int n) {
        v.resize(n);
        for (double& x : v) x = weight(gen);
    };
    draw(c.hidden_w, n_inputs * n_hidden);
    draw(c.hidden_b, n_hidden);
    draw(c.output_w, n_hidden * n_outputs);
    draw(c.output_b, n_outputs);

    c.inputs.assign(n_patterns * n_inputs, 0.0);
    c.targets.assign(n_patterns * n_outputs, 0.0);
    std::vector<int> positions(n_inputs);
    for (int p = 0; p < n_patterns; ++p) {
        for (int i = 0; i < n_inputs; ++i) positions[i] = i;
        std::shuffle(positions.begin(), positions.end(), gen);
        for (int k = 0; k < n_inputs_set; ++k) c.inputs[p * n_inputs + positions[k]] = 1.0;
        c.targets[p * n_outputs + p % n_outputs] = 1.0;
    }
    return c;
}

}  // namespace

const perceptron_case& shared_case()
{
    static const perceptron_case c = build_case();
    return c;
}

int* layer_sizes()
{
    static int sizes[] = {n_inputs, n_hidden, n_outputs};
    return sizes;
}

ruzoduvuz::pat<double> make_base(const perceptron_case& c, int patterns)
{
    ruzoduvuz::pat<double> base("bench", patterns, n_inputs, n_outputs);
    for (int p = 0; p < patterns; ++p) {
        std::copy_n(&c.inputs[p * n_inputs], n_inputs, base.vi()[p]);
        std::copy_n(&c.targets[p * n_outputs], n_outputs, base.vo()[p]);
    }
    return base;
}

void set_weights(ruzoduvuz::net<double, double>& n, const perceptron_case& c)
{
    // pmc() makes one list per hidden unit, then one per output unit, each
    // with the whole previous layer as origins in ascending order.
    ruzoduvuz::neur_link<double>* lists = n.l();
    ruzoduvuz::unit<double>* units = n.u();
    for (int h = 0; h < n_hidden; ++h) {
        ruzoduvuz::lelm<double>* e = lists[h].le();
        for (int i = 0; i < n_inputs; ++i) e[i].set_w(c.hidden_w[h * n_inputs + i]);
        units[lists[h].ta()].set_bi(c.hidden_b[h]);
    }
    for (int o = 0; o < n_outputs; ++o) {
        ruzoduvuz::neur_link<double>& list = lists[n_hidden + o];
        ruzoduvuz::lelm<double>* e = list.le();
        for (int h = 0; h < n_hidden; ++h) e[h].set_w(c.output_w[o * n_hidden + h]);
        units[list.ta()].set_bi(c.output_b[o]);
    }
}

void draw_order(std::vector<int>& order)
{
    const int n = static_cast<int>(order.size());
    std::vector<std::pair<int, int>> keyed(n);
    for (int p = 0; p < n; ++p) keyed[p] = {std::rand(), p};
    std::sort(keyed.begin(), keyed.end());
    for (int p = 0; p < n; ++p) order[p] = keyed[p].second;
}

}  // namespace bench
