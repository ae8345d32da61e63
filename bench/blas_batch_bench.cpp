// The reference for evaluating a whole pattern base: the 203-120-26
// perceptron's forward pass over all 200 patterns at once, as two dense
// matrix products through a BLAS dgemm on one thread, each followed by the
// biases and the logistic.
#include "dense_perceptron.h"
#include "names.h"
#include "perceptron_case.h"
#include "rate.h"

#include <cblas.h>

#include <cmath>
#include <vector>

namespace bench {

namespace {

// out (rows x n_out) = logistic(in (rows x n_in) x w^T + b), w being
// n_out x n_in row-major.
void batch_layer(const double* in, int rows, int n_in, const std::vector<double>& w,
                 const std::vector<double>& b, double* out, int n_out)
{
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, rows, n_out, n_in, 1.0, in, n_in,
                w.data(), n_in, 0.0, out, n_out);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < n_out; ++k) {
            double x = -(out[r * n_out + k] + b[k]);
            if (x > 700) x = 700;
            out[r * n_out + k] = 1 / (std::exp(x) + 1);
        }
}

struct batch {
    std::vector<double> hidden = std::vector<double>(n_patterns * n_hidden);
    std::vector<double> output = std::vector<double>(n_patterns * n_outputs);

    void forward(const perceptron_case& c)
    {
        batch_layer(c.inputs.data(), n_patterns, n_inputs, c.hidden_w, c.hidden_b,
                    hidden.data(), n_hidden);
        batch_layer(hidden.data(), n_patterns, n_hidden, c.output_w, c.output_b, output.data(),
                    n_outputs);
    }
};

// True when the products give the reference's outputs, to rounding (the
// order of their sums is the library's own).
bool same_outputs(const perceptron_case& c, const batch& b)
{
    dense_perceptron<flavour::baseline> reference(c);
    for (int p = 0; p < n_patterns; ++p) {
        reference.forward(&c.inputs[p * n_inputs]);
        for (int o = 0; o < n_outputs; ++o)
            if (std::fabs(b.output[p * n_outputs + o] - reference.outputs()[o]) > 1e-9)
                return false;
    }
    return true;
}

void batch_dgemm(benchmark::State& state)
{
    openblas_set_num_threads(1);
    const perceptron_case& c = shared_case();
    batch b;
    b.forward(c);
    if (!same_outputs(c, b)) {
        state.SkipWithError("dgemm does not compute what the perceptron computes");
        return;
    }
    for (auto _ : state) {
        b.forward(c);
        benchmark::DoNotOptimize(b.output.back());
    }
    set_rate(state, names::evaluations, 1e-6 * n_links * n_patterns);
}

BENCHMARK(batch_dgemm)->Name(names::blas_batch)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
