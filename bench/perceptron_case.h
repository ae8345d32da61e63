// The network and data every perceptron benchmark shares: a fully connected
// 203-120-26 perceptron with fixed random weights, and 200 patterns whose
// inputs are 0/1 with 7 of 203 set and whose targets are one-hot. The same
// kind of case at other layer sizes serves the rows that show how the
// speed follows the size of the network.
#ifndef BENCH_PERCEPTRON_CASE_H
#define BENCH_PERCEPTRON_CASE_H

#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include <vector>

namespace bench {

constexpr int n_inputs = 203;
constexpr int n_hidden = 120;
constexpr int n_outputs = 26;
constexpr int n_patterns = 200;
constexpr int n_inputs_set = 7;
constexpr int n_weights = n_inputs * n_hidden + n_hidden * n_outputs;  // 27,480
// What the rates count: every weight and every bias, once per presentation.
constexpr int n_links = n_weights + n_hidden + n_outputs;             // 27,626
constexpr double learning_rate = 0.1;

struct perceptron_case {
    // Inputs, hidden units, outputs; what pmc() takes.
    int sizes[3];
    // Row-major: hidden_w[h * n_inputs + i] is the weight from input i into
    // hidden unit h; output_w[o * n_hidden + h] from hidden h into output o.
    std::vector<double> hidden_w, hidden_b, output_w, output_b;
    // Pattern p: inputs[p * n_inputs ...], targets[p * n_outputs ...].
    std::vector<double> inputs, targets;

    // Every weight and every bias: the links a presentation counts.
    long links() const;
};

// Built once, from a fixed seed, on first use.
const perceptron_case& shared_case();

// The same at other layer sizes (inputs set in the same proportion, 200
// patterns), each built once on first use.
const perceptron_case& sized_case(int inputs, int hidden, int outputs);

// The layer sizes, as pmc() takes them.
int* layer_sizes();

// The first `patterns` patterns as a pattern base.
ruzoduvuz::pat<double> make_base(const perceptron_case& c, int patterns = n_patterns);

// Copies the weights and biases of c into a network built by pmc() with
// c.sizes (a perceptron or a generic network).
void set_weights(ruzoduvuz::net<double, double>& n, const perceptron_case& c);

// A presentation order drawn as the library's training draws it: one rand()
// key per pattern, patterns by ascending key, ties in pattern order.
void draw_order(std::vector<int>& order);

}  // namespace bench

#endif
