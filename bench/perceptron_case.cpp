#include "perceptron_case.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <random>

namespace bench {

namespace {

perceptron_case build_case(int inputs, int hidden, int outputs, int inputs_set)
{
    std::mt19937 gen(20240611);
    std::uniform_real_distribution<double> weight(-0.3, 0.3);
    perceptron_case c{{inputs, hidden, outputs}, {}, {}, {}, {}, {}, {}};
    auto draw = [&](std::vector<double>& v, int n) {
        v.resize(n);
        for (double& x : v) x = weight(gen);
    };
    draw(c.hidden_w, inputs * hidden);
    draw(c.hidden_b, hidden);
    draw(c.output_w, hidden * outputs);
    draw(c.output_b, outputs);

    c.inputs.assign(std::size_t(n_patterns) * inputs, 0.0);
    c.targets.assign(std::size_t(n_patterns) * outputs, 0.0);
    std::vector<int> positions(inputs);
    for (int p = 0; p < n_patterns; ++p) {
        for (int i = 0; i < inputs; ++i) positions[i] = i;
        std::shuffle(positions.begin(), positions.end(), gen);
        for (int k = 0; k < inputs_set; ++k) c.inputs[std::size_t(p) * inputs + positions[k]] = 1.0;
        c.targets[std::size_t(p) * outputs + p % outputs] = 1.0;
    }
    return c;
}

}  // namespace

long perceptron_case::links() const
{
    return long(sizes[1]) * (sizes[0] + 1) + long(sizes[2]) * (sizes[1] + 1);
}

const perceptron_case& shared_case()
{
    static const perceptron_case c = build_case(n_inputs, n_hidden, n_outputs, n_inputs_set);
    return c;
}

const perceptron_case& sized_case(int inputs, int hidden, int outputs)
{
    static std::map<std::array<int, 3>, perceptron_case> cases;
    const std::array<int, 3> key{inputs, hidden, outputs};
    auto found = cases.find(key);
    if (found == cases.end()) {
        const int set = std::max(1, inputs * n_inputs_set / n_inputs);
        found = cases.emplace(key, build_case(inputs, hidden, outputs, set)).first;
    }
    return found->second;
}

int* layer_sizes()
{
    static int sizes[] = {n_inputs, n_hidden, n_outputs};
    return sizes;
}

ruzoduvuz::pat<double> make_base(const perceptron_case& c, int patterns)
{
    const int inputs = c.sizes[0], outputs = c.sizes[2];
    ruzoduvuz::pat<double> base("bench", patterns, inputs, outputs);
    for (int p = 0; p < patterns; ++p) {
        std::copy_n(&c.inputs[std::size_t(p) * inputs], inputs, base.vi()[p]);
        std::copy_n(&c.targets[std::size_t(p) * outputs], outputs, base.vo()[p]);
    }
    return base;
}

void set_weights(ruzoduvuz::net<double, double>& n, const perceptron_case& c)
{
    // pmc() makes one list per hidden unit, then one per output unit, each
    // with the whole previous layer as origins in ascending order.
    const int inputs = c.sizes[0], hidden = c.sizes[1], outputs = c.sizes[2];
    ruzoduvuz::neur_link<double>* lists = n.l();
    ruzoduvuz::unit<double>* units = n.u();
    for (int h = 0; h < hidden; ++h) {
        ruzoduvuz::lelm<double>* e = lists[h].le();
        for (int i = 0; i < inputs; ++i) e[i].set_w(c.hidden_w[std::size_t(h) * inputs + i]);
        units[lists[h].ta()].set_bi(c.hidden_b[h]);
    }
    for (int o = 0; o < outputs; ++o) {
        ruzoduvuz::neur_link<double>& list = lists[hidden + o];
        ruzoduvuz::lelm<double>* e = list.le();
        for (int h = 0; h < hidden; ++h) e[h].set_w(c.output_w[std::size_t(o) * hidden + h]);
        units[list.ta()].set_bi(c.output_b[o]);
    }
}

void draw_order(std::vector<int>& order)
{
    const int n = static_cast<int>(order.size());
    std::vector<std::pair<int, int>> keyed(n);
    for (int p = 0; p < n; ++p) keyed[p] = {std::rand(), p};
    // Pairs sort by key, then by index: keys 5, 2, 5 give the order 1, 0, 2.
    std::sort(keyed.begin(), keyed.end());
    for (int p = 0; p < n; ++p) order[p] = keyed[p].second;
}

}  // namespace bench
